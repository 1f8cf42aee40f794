#pragma once
// The conference link: the only writer to the serial line. Its tick takes one mailbox
// request of theApp per tick (m_nCommand, m_nLinkMode, m_bNewCommand), searches the
// serial ports for the central unit, runs the three unit polls, sends at most one frame
// per tick, and carries out the requests to hide and show the main window through its
// host. Replies and microphone events are parsed into theApp.m_units.
//
// The main window owns one and drives it:
//
//     CConferenceLink m_link{this};         // this: the ILinkHost
//     // OnInitDialog, serial buffers:       m_link.AttachBuffers();
//     // after loading the settings row:     m_link.m_nComLow = ..., m_link.m_nComHigh = ...;
//     // after showing the connect dialog:   m_link.Start();  (search request, 30 ms tick)
//     // the line check:                     m_link.SetTickPeriod(1) / SetTickPeriod(0)
//
// The link's state (theApp.m_bLinkDown, one state for the whole program) comes from
// the replies. The link is down when the port in use fails (a read or write error, the
// device gone), when every unit has been polled once since the last valid frame from a
// unit (a reply or a microphone event) and kSilenceMs more have passed without one, or
// when a search ends without an answer. It is back on the first valid frame from a
// unit after that; a port that merely opens again proves nothing. The host is told
// when the link goes and when it is back, except for a search that fails: the connect
// dialog tells of that, and a new search starts from a link that is up.
//
// A failed port is closed and opened again once a second. Meanwhile the tick goes on as
// usual: it takes requests, the polls count their passes one unit per tick and report
// their ends, only no frame is written; units that do not answer keep what they last
// reported, so a final pass ends in its normal time. The words other than polls that
// could not be written (at most kKeptWords, the latest) go out first, one per tick,
// once the port is open again; an operation whose begin and end words both fell into
// that time is dropped whole. On a port that is open but silent every frame is written
// as usual, so the central unit is found again with its first reply. From the loss on,
// replies of "not signed in" and "no key" do not clear what a unit had entered before
// (theApp.m_bKeepSignIns, m_bKeepKeys). A new search (LINK_MODE_SCAN) ends all of that.
//
// As a final pass of a sign-in or a vote begins, the replies read from each unit so far
// are noted (theApp.m_repliesAtSignInFinal, m_repliesAtVoteFinal): a unit whose count
// has not grown by the pass's end gave no reply to the pass itself.
//
// Received bytes are a stream of four-byte frames without a framing byte: the parser
// takes a frame where four bytes add up to 0xFF and the first is a frame type it knows,
// and otherwise moves on by one byte, so a stray byte costs no frame. The one to three
// bytes at the end of a read that start no complete frame yet are kept for the next read.
//
// Everything runs on the user-interface thread; nothing here is locked.
#include <QElapsedTimer>
#include <QObject>
#include <bitset>
#include <cstdint>
#include <map>

#include "core/AppState.h"
#include "link/LinkHost.h"
#include "link/LinkProtocol.h"

class QTimer;

class CConferenceLink : public QObject {
    Q_OBJECT
public:
    explicit CConferenceLink(ILinkHost* host = nullptr, QObject* parent = nullptr);
    ~CConferenceLink() override;

    void SetHost(ILinkHost* host) { m_pHost = host; }
    ILinkHost* Host() const { return m_pHost; }

    // The serial buffers: lengths and baud code set, both buffers zero-filled, and this
    // link made the one that parses received bytes (g_hLinkWnd).
    void AttachBuffers();
    // Posts the first request (LINK_MODE_SCAN) and starts TIMER_LINK_TICK at 30 ms.
    void Start();

    // Opens and sets up port g_nLinkPort: 1 when every step succeeded, 0 at the first
    // that failed (nothing is undone).
    int OpenPort();
    // Writes the frame of the word to port g_nLinkPort. A write that fails on the port in
    // use marks it failed. While the port is failed nothing is written; a word other than
    // a poll is kept and goes out once the port is back.
    void SendCommand(int word);
    // Parses count bytes of g_pLinkRxBuf, resynchronising byte by byte; returns the
    // number of frames taken.
    int OnLinkFrames(unsigned count);
    // Reads what waits on the port into g_pLinkRxBuf and parses it (OnPortReceive's body).
    // The bytes kept from the last read come first, when they are no older than
    // LINK_CARRY_MS (the rest of a frame follows within milliseconds).
    void ReadPort(int port);

    // The port in use failed and is being opened again.
    bool PortFailed() const { return m_bPortFailed != 0; }

    // One tick of the state machine.
    void LinkTick();
    // The five timers: TIMER_LINK_TICK counts ticks and runs LinkTick; the others are
    // one-shot and are stopped first. May be called directly (tests drive ticks so).
    void OnTimer(int id);
    // TIMER_LINK_TICK again at 200 ms when flag is nonzero, else at 30 ms.
    void SetTickPeriod(int flag);

    bool IsTimerActive(int id) const;
    int TimerInterval(int id) const; // 0 when the timer is not running
    void KillTimer(int id);
    void KillAllTimers();

    // Counts since construction, for measuring the link's pace and for tests that wait
    // until the bytes they sent have been taken: ticks run, reads of the port that
    // brought bytes, and the bytes they brought.
    uint64_t TicksRun() const { return m_nTicksRun; }
    uint64_t ReadsDone() const { return m_nReads; }
    uint64_t BytesReceived() const { return m_nBytesReceived; }

    // Link state; all 0 after construction.
    int m_bScanning = 0;
    int m_bScanAnswered = 0;
    int m_bSendPending = 0;
    int m_nPendingWord = 0;
    int m_bPollA = 0;
    int m_nPollAUnit = 0;
    int m_bPollB = 0;
    int m_nPollBUnit = 0;
    int m_bPollBFinal = 0;
    int m_bPollC = 0;
    int m_nPollCUnit = 0;
    int m_bPollCFinal = 0;
    int m_nTickCount = 0;
    int m_bScanTick = 0;
    int m_nComLow = 0;
    int m_nComHigh = 0;
    // The central unit answered on g_nLinkPort (set by the search step that found it,
    // cleared by a new search): from then on a failure of that port is repaired.
    int m_bPortInUse = 0;
    int m_bPortFailed = 0;

    // The most words kept for a port that is being repaired.
    static constexpr int kKeptWords = 8;
    // How long after the poll that completed a pass without replies the link waits for
    // a late reply before it counts as down.
    static constexpr int kSilenceMs = 300;

private:
    // Parses n bytes at p; returns the number of bytes at the end that start no
    // complete frame (0 to 3); *frames is the number of frames taken.
    int Scan(const uint8_t* p, int n, int* frames);
    void SetTimer(int id, int ms);
    void TakeRequest();
    void QueueWord(int word);
    void ApplyReply(uint8_t status, int unit);
    void ApplyMicEvent(uint8_t code, int unit);
    void CarryOutWindowRequests();
    void OnPortFailed();
    void ReopenPort();
    void EndPortRepair();
    // A valid frame from a unit arrived: the link is up (back, when it was down).
    void NoteAnswer();
    // A poll frame was written to unit `unit`.
    void NotePolled(int unit);
    // Every unit polled since the last answer, and the grace over: down.
    void CheckSilence();
    // The link goes down: what the units entered is kept; the host is told once.
    void LinkLost(bool tellHost);

    ILinkHost* m_pHost = nullptr;
    std::map<int, QTimer*> m_timers;
    uint64_t m_nTicksRun = 0;
    uint64_t m_nReads = 0;
    uint64_t m_nBytesReceived = 0;
    // Bytes of a frame cut by the end of a read, kept for the next read.
    uint8_t m_carry[3] = {};
    int m_nCarryLen = 0;
    QElapsedTimer m_carryClock; // since the bytes were kept
    // Words that could not be written while the port was failed, oldest first.
    int m_keptWords[kKeptWords] = {};
    int m_nKeptWords = 0;
    // Units polled since the last valid frame from a unit (index: unit number minus one),
    // and since when every unit of m_nUnitCount has been among them.
    std::bitset<MAX_UNITS> m_polledSinceAnswer;
    QElapsedTimer m_silenceClock;
};
