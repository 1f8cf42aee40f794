#pragma once
// A central unit of the conference system on a pseudo-terminal. The program opens the
// terminal's device as its serial port; the simulator answers unit polls from its table
// of units, raises microphone events and follows the command words. Tests script the
// delegates (sign in, press keys, ask for the floor, go offline) and read back every
// frame the program sent, with its time.
//
// The terminal is served from the Qt event loop of the thread that opened it.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

class QSocketNotifier;
class QTimer;

namespace unitsim {

constexpr int SIM_MAX_UNITS = 250;

struct SimUnit {
    bool online = false;
    bool enabled = true; // may speak
    bool signedIn = false;
    bool micOpen = false;
    uint8_t keys = 0; // 0x01..0x10: keys 1 to 5 held
};

struct ReceivedFrame {
    std::array<uint8_t, 4> bytes{};
    int word = 0;      // the three first bytes
    qint64 timeUs = 0; // microseconds since Open
};

enum class VoteLayout { None, ThreeKey, ThreeKeyMulti, FiveKey, FiveKeyMulti };

class CentralUnitSim : public QObject {
    Q_OBJECT
public:
    explicit CentralUnitSim(QObject* parent = nullptr);
    ~CentralUnitSim() override;

    // Opens a new pseudo-terminal; the program opens SlavePath() (or a link to it).
    bool Open(QString* error = nullptr);
    void Close();
    bool IsOpen() const { return m_masterFd >= 0; }
    QString SlavePath() const { return m_slavePath; }
    // Makes a symbolic link at path to the terminal's device (replacing an old link).
    bool MakeLink(const QString& path, QString* error = nullptr);

    // Units 1..n online and enabled, none signed in; the rest offline.
    void SetUnitCount(int n);
    int UnitCount() const { return m_nUnits; }
    // Units 1..n are chair units (their priority key closes the others' microphones);
    // n is held to 0..SIM_MAX_UNITS.
    void SetChairCount(int n) { m_nChairs = n < 0 ? 0 : (n > SIM_MAX_UNITS ? SIM_MAX_UNITS : n); }
    int ChairCount() const { return m_nChairs; }
    SimUnit& Unit(int k) { return m_units[static_cast<size_t>(k - 1)]; }
    const SimUnit& Unit(int k) const { return m_units[static_cast<size_t>(k - 1)]; }
    // false: silent. The terminal stays open and every word is read and followed, but
    // nothing is sent: no replies, no microphone events (no central unit on this port,
    // or a cable pulled behind it).
    void SetAnswering(bool on) { m_bAnswering = on; }

    // ---- delegates; each returns whether the unit took the action ----
    bool SignIn(int k);                  // while a sign-in runs
    bool PressKeys(int k, uint8_t keys); // while a vote runs, by its key layout
    bool RequestFloor(int k);            // opens the microphone when allowed and a place is free
    bool ReleaseFloor(int k);            // closes the microphone
    bool PressPriority(int k);           // a chair unit's priority key
    void GoOffline(int k);
    void GoOnline(int k);

    // ---- raw line ----
    // Takes what the program has written so far, now, rather than at the event loop's
    // next turn: a frame so taken carries the time it was written, however long the
    // rest of that turn takes (tests call it right after each write of the program).
    void ReadNow() { OnReadable(); }
    void SendFrame(uint8_t b0, uint8_t b1, uint8_t b2); // with its checksum
    void SendRaw(const QByteArray& bytes);
    // Bytes written to the program that it has not read yet.
    int PendingToProgram() const;

    // ---- faults on the line; n counts replies to polls from now, 1 being the next ----
    // The bytes go out just before the n-th reply, in the same write (a stray byte, a
    // burst of garbage).
    void StrayBeforeReply(int n, const QByteArray& bytes = QByteArray(1, char(0x5A)));
    // The n-th reply goes out in two writes: its first `at` bytes (1 to 3), then the
    // rest once the program has read them and gapMs more have passed. Whatever the
    // central unit sends meanwhile waits behind the rest.
    void CutReply(int n, int at, int gapMs = 0);
    // Replies sent to polls since Open.
    int RepliesSent() const { return m_nReplies; }
    // The device goes away: the terminal is closed (the program's side fails) and the
    // link made by MakeLink is removed. The units keep their state.
    void Unplug();
    // The device comes back: a new terminal, at the same link path when there was one.
    bool Plug(QString* error = nullptr);
    // The central unit restarts: no sign-in, vote or operation runs, and every unit has
    // forgotten its sign-in and its keys (units stay online, microphones closed).
    void Reset();
    // The device comes back after a restart: Reset, then Plug.
    bool PlugReset(QString* error = nullptr) {
        Reset();
        return Plug(error);
    }

    // ---- what the program sent ----
    const QList<ReceivedFrame>& Frames() const { return m_frames; }
    void ClearFrames() { m_frames.clear(); }
    QList<int> Words() const;
    int CountWord(int word) const;
    int DroppedBytes() const { return m_nDropped; }
    qint64 NowUs() const { return m_clock.nsecsElapsed() / 1000; }

    // ---- the unit's own state ----
    bool SignInRunning() const { return m_bSignIn; }
    VoteLayout Vote() const { return m_vote; }
    bool InOperation() const { return m_bOperation; }
    int SpeakModeByte() const { return m_nSpeakMode; }
    int MaxSpeakers() const { return m_nMaxSpeakers; }
    const QList<int>& CameraWords() const { return m_cameraWords; }
    int OpenMicCount() const;

signals:
    // Every valid frame the program sent, after the simulator has acted on it.
    void commandReceived(int word);

private:
    void OnReadable();
    void OnWritable();
    void HandleFrame(const std::array<uint8_t, 4>& b);
    void Reply(int unit);
    void MicEvent(uint8_t code, int unit);
    void Flush();
    void WaitForCutRest();
    bool OpenTerminal(QString* error);
    void CloseTerminal();
    bool ValidUnit(int k) const { return k >= 1 && k <= SIM_MAX_UNITS; }

    int m_masterFd = -1;
    int m_slaveFd = -1; // held open so the terminal never hangs up between program opens
    QString m_slavePath;
    QString m_linkPath;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_inbox;
    QByteArray m_outbox;
    QElapsedTimer m_clock;

    std::array<SimUnit, SIM_MAX_UNITS> m_units{};
    int m_nUnits = 0;
    int m_nChairs = 1;
    bool m_bAnswering = true;
    bool m_bSignIn = false;
    bool m_bOperation = false;
    VoteLayout m_vote = VoteLayout::None;
    int m_nSpeakMode = 0;
    int m_nMaxSpeakers = 4;
    QList<int> m_cameraWords;
    QList<ReceivedFrame> m_frames;
    int m_nDropped = 0;

    // Faults by the number of the reply they touch (1 = the first reply since Open).
    struct ReplyFault {
        QByteArray before;
        int cutAt = 0;
        int gapMs = 0;
    };
    QMap<int, ReplyFault> m_faults;
    int m_nReplies = 0;
    // While a cut reply waits for its rest: the bytes of the outbox that may still be
    // written before the cut (-1: no cut), and the wait after the program read them.
    qsizetype m_nHoldAt = -1;
    int m_nHoldGapMs = 0;
    bool m_bHoldReleasing = false;
    quint64 m_nHoldGeneration = 0;
    QTimer* m_holdTimer = nullptr;
    QString m_unpluggedLink; // the link path to make again on Plug
};

} // namespace unitsim
