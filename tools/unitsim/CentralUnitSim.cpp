#include "unitsim/CentralUnitSim.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace unitsim {
namespace {

// The complement of the low byte of the sum. For F0 01 0F the sum is 0x100, its low byte 0, and
// the checksum FF.
uint8_t Checksum(uint8_t b0, uint8_t b1, uint8_t b2) {
    return static_cast<uint8_t>(~(b0 + b1 + b2) & 0xFF);
}

// Words of the central unit's command set (high byte, then the rest).
constexpr int W_BEGIN = 0xF0010F;
constexpr int W_END = 0xF00120;
constexpr int W_SIGNIN_START = 0xF40102;
constexpr int W_SIGNIN_SUPPLEMENT = 0xF40104;
constexpr int W_SIGNIN_STOP = 0xF40105;
constexpr int W_VOTE_3KEY = 0xF75501;
constexpr int W_VOTE_3KEY_MULTI = 0xF75507;
constexpr int W_VOTE_5KEY = 0xF75503;
constexpr int W_VOTE_5KEY_MULTI = 0xF75505;
constexpr int W_VOTE_STOP = 0xF75508;
constexpr int W_MIC_CLOSE_ALL = 0xFBFFFF;

// REPLY and EVENT are the first byte of a frame sent to the program. The EV_ codes are the second
// byte of an EVENT frame, and the third is the unit.
constexpr uint8_t REPLY = 0xF9;
constexpr uint8_t EVENT = 0xE0;
constexpr uint8_t EV_CLOSED = 0x00;
constexpr uint8_t EV_OPENED = 0x01;
constexpr uint8_t EV_PRIORITY = 0x08;

// Reads errno, so it has to be called before another system call can change it; that is why the
// error paths build the text first and close the descriptor afterwards.
QString ErrnoText(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

CentralUnitSim::CentralUnitSim(QObject* parent) : QObject(parent) {}

CentralUnitSim::~CentralUnitSim() {
    Close();
}

// Starts a new session: an open terminal is closed first, and the clock, planned faults and reply
// count begin again. The unit table and the recorded frames are kept.
bool CentralUnitSim::Open(QString* error) {
    Close();
    if (!OpenTerminal(error))
        return false;
    m_clock.start();
    m_faults.clear();
    m_nReplies = 0;
    return true;
}

// The members are set only after each step that can fail has succeeded, so a failure closes what
// was opened here and leaves the object closed.
bool CentralUnitSim::OpenTerminal(QString* error) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0) {
        if (error)
            *error = ErrnoText("posix_openpt");
        return false;
    }
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        if (error)
            *error = ErrnoText("grantpt/unlockpt");
        ::close(master);
        return false;
    }
    char name[128] = {};
    if (::ptsname_r(master, name, sizeof name) != 0) {
        if (error)
            *error = ErrnoText("ptsname");
        ::close(master);
        return false;
    }
    // The simulator keeps the slave side open itself. The line then survives while no program is
    // attached, and the descriptor also serves to ask how many bytes the program has not read yet.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave < 0) {
        if (error)
            *error = ErrnoText("open slave");
        ::close(master);
        return false;
    }
    // A raw line: no echo, no line editing, no translation of bytes.
    termios tio{};
    if (::tcgetattr(slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, B9600);
        ::cfsetospeed(&tio, B9600);
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    m_masterFd = master;
    m_slaveFd = slave;
    m_slavePath = QString::fromLocal8Bit(name);
    m_readNotifier = new QSocketNotifier(master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &CentralUnitSim::OnReadable);
    m_writeNotifier = new QSocketNotifier(master, QSocketNotifier::Write, this);
    // A terminal is writable nearly all the time, so an enabled notifier would fire without end.
    // Flush switches it on only while output is waiting.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &CentralUnitSim::OnWritable);
    return true;
}

// The notifiers go before the descriptors are closed, so none watches a closed or reused number.
// Each step tolerates a terminal that was never opened.
void CentralUnitSim::CloseTerminal() {
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    if (m_holdTimer)
        m_holdTimer->stop();
    m_nHoldAt = -1;
    m_bHoldReleasing = false;
    // A single-shot timer already started by WaitForCutRest cannot be stopped here; the new number
    // makes it do nothing when it fires.
    ++m_nHoldGeneration;
    if (m_masterFd >= 0)
        ::close(m_masterFd);
    if (m_slaveFd >= 0)
        ::close(m_slaveFd);
    m_masterFd = m_slaveFd = -1;
    if (!m_linkPath.isEmpty()) {
        const QByteArray link = QFile::encodeName(m_linkPath);
        char target[256] = {};
        // readlink adds no terminating zero, so the length comes from its result.
        const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
        if (n > 0 && QString::fromLocal8Bit(target, int(n)) == m_slavePath)
            ::unlink(link.constData()); // only our own link
        m_linkPath.clear();
    }
    // Half a frame or unsent bytes must not run into the next terminal.
    m_inbox.clear();
    m_outbox.clear();
}

void CentralUnitSim::Close() {
    CloseTerminal();
    m_unpluggedLink.clear();
}

void CentralUnitSim::Unplug() {
    // Copied first, because CloseTerminal clears m_linkPath. Plug uses the copy to put the link
    // back.
    const QString link = m_linkPath;
    CloseTerminal();
    m_unpluggedLink = link;
}

// Unlike Open it keeps the clock, reply count and planned faults, as the session goes on. The new
// terminal may have another path, so the link is made anew. If only that fails, the result is
// false although the terminal is open.
bool CentralUnitSim::Plug(QString* error) {
    if (IsOpen())
        return true;
    if (!OpenTerminal(error))
        return false;
    const QString link = m_unpluggedLink;
    m_unpluggedLink.clear();
    return link.isEmpty() || MakeLink(link, error);
}

void CentralUnitSim::Reset() {
    for (SimUnit& u : m_units) {
        u.signedIn = false;
        u.keys = 0;
        u.micOpen = false;
        u.enabled = true;
    }
    m_bSignIn = false;
    m_bOperation = false;
    m_vote = VoteLayout::None;
    m_nSpeakMode = 0;
    m_nMaxSpeakers = 4;
}

bool CentralUnitSim::MakeLink(const QString& path, QString* error) {
    if (!IsOpen()) {
        if (error)
            *error = QStringLiteral("the terminal is not open");
        return false;
    }
    const QByteArray link = QFile::encodeName(path);
    struct stat st {};
    // lstat looks at the link itself, so a link left by an earlier run is found and replaced even
    // when its target is gone. Anything that is not a link is refused.
    if (::lstat(link.constData(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            if (error)
                *error = QStringLiteral("%1 exists and is not a symbolic link").arg(path);
            return false;
        }
        ::unlink(link.constData());
    }
    if (::symlink(QFile::encodeName(m_slavePath).constData(), link.constData()) != 0) {
        if (error)
            *error = ErrnoText("symlink");
        return false;
    }
    m_linkPath = path;
    return true;
}

// Clamps the count to 0 to SIM_MAX_UNITS and resets the whole table, also above the count. With
// 40, units 1 to 40 come online and the rest are offline. No events are sent for microphones this
// closes.
void CentralUnitSim::SetUnitCount(int n) {
    m_nUnits = std::max(0, std::min(n, SIM_MAX_UNITS));
    for (int k = 1; k <= SIM_MAX_UNITS; ++k) {
        SimUnit& u = Unit(k);
        u = SimUnit{};
        u.online = k <= m_nUnits;
    }
}

// ---- delegates ----

bool CentralUnitSim::SignIn(int k) {
    // Works only while the program has sign-in open. The 0xF3 command marks a unit without that
    // condition.
    if (!ValidUnit(k) || !Unit(k).online || !m_bSignIn)
        return false;
    Unit(k).signedIn = true;
    return true;
}

bool CentralUnitSim::PressKeys(int k, uint8_t keys) {
    if (!ValidUnit(k) || !Unit(k).online || m_vote == VoteLayout::None)
        return false;
    const bool three = m_vote == VoteLayout::ThreeKey || m_vote == VoteLayout::ThreeKeyMulti;
    const bool multi = m_vote == VoteLayout::ThreeKeyMulti || m_vote == VoteLayout::FiveKeyMulti;
    // Keys the layout lacks are ignored. With three keys, 0x18 becomes 0 and the press is refused.
    keys &= three ? 0x07 : 0x1F;
    if (!keys)
        return false;
    SimUnit& u = Unit(k);
    // With several choices allowed, presses add up; otherwise the new press replaces the old. The
    // expression keeps the lowest set bit: 0x06 & 0xFA gives 0x02.
    if (multi)
        u.keys |= keys;
    else
        u.keys = keys & static_cast<uint8_t>(-keys); // one choice: the lowest key pressed
    return true;
}

int CentralUnitSim::OpenMicCount() const {
    int n = 0;
    for (const SimUnit& u : m_units)
        n += u.micOpen ? 1 : 0;
    return n;
}

bool CentralUnitSim::RequestFloor(int k) {
    if (!ValidUnit(k) || !Unit(k).online || !Unit(k).enabled || Unit(k).micOpen)
        return false;
    // Units 1 to m_nChairs are chairs, who neither count toward the speaker limit nor are held by
    // it. With a limit of 2 and two delegates speaking, a third is refused but a chair still gets
    // the floor.
    if (k > m_nChairs) {
        int speakers = 0;
        for (int i = m_nChairs + 1; i <= SIM_MAX_UNITS; ++i)
            speakers += Unit(i).micOpen ? 1 : 0;
        if (speakers >= m_nMaxSpeakers)
            return false;
    }
    Unit(k).micOpen = true;
    MicEvent(EV_OPENED, k);
    return true;
}

bool CentralUnitSim::ReleaseFloor(int k) {
    if (!ValidUnit(k) || !Unit(k).micOpen)
        return false;
    Unit(k).micOpen = false;
    MicEvent(EV_CLOSED, k);
    return true;
}

bool CentralUnitSim::PressPriority(int k) {
    if (!ValidUnit(k) || !Unit(k).online || k > m_nChairs)
        return false;
    // The delegates' microphones close without an event of their own; the program is told only by
    // the one priority event. Other chairs keep theirs open.
    for (int i = m_nChairs + 1; i <= SIM_MAX_UNITS; ++i)
        Unit(i).micOpen = false;
    Unit(k).micOpen = true;
    MicEvent(EV_PRIORITY, k);
    return true;
}

// Only the flag changes. Keys, sign-in and microphone stay as they were and are there again after
// GoOnline.
void CentralUnitSim::GoOffline(int k) {
    if (ValidUnit(k))
        Unit(k).online = false;
}

void CentralUnitSim::GoOnline(int k) {
    if (ValidUnit(k))
        Unit(k).online = true;
}

// ---- line ----

void CentralUnitSim::SendFrame(uint8_t b0, uint8_t b1, uint8_t b2) {
    const char bytes[4] = {char(b0), char(b1), char(b2), char(Checksum(b0, b1, b2))};
    SendRaw(QByteArray(bytes, 4));
}

// Adds no checksum, so broken frames and noise can be sent too. The bytes queue behind what is
// already waiting.
void CentralUnitSim::SendRaw(const QByteArray& bytes) {
    m_outbox += bytes;
    Flush();
}

// m_nHoldAt is the number of queued bytes that may still go before a cut, or -1 for no cut. With
// an empty queue and a reply cut at 2, two bytes are written, the number falls to 0 and the loop
// stops with two bytes left.
void CentralUnitSim::Flush() {
    while (m_masterFd >= 0 && !m_outbox.isEmpty()) {
        qsizetype len = m_outbox.size();
        if (m_nHoldAt >= 0)
            len = std::min(len, m_nHoldAt);
        if (len == 0)
            break; // the rest of a cut reply waits
        const ssize_t n = ::write(m_masterFd, m_outbox.constData(), size_t(len));
        if (n > 0) {
            m_outbox.remove(0, int(n));
            if (m_nHoldAt >= 0)
                m_nHoldAt -= n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // full: go on when the terminal can take more
    }
    // The flag lets the wait start once, although Flush may be called again while the rest is
    // held.
    if (m_nHoldAt == 0 && !m_bHoldReleasing)
        WaitForCutRest();
    // Off during a hold as well, or the notifier would keep firing with nothing it may send.
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_outbox.isEmpty() && m_nHoldAt != 0);
}

// The first part of a cut reply is out: once the program has read it, and the gap has
// passed, the rest follows.
void CentralUnitSim::WaitForCutRest() {
    m_bHoldReleasing = true;
    if (!m_holdTimer) {
        m_holdTimer = new QTimer(this);
        m_holdTimer->setInterval(1);
        connect(m_holdTimer, &QTimer::timeout, this, [this] {
            int queued = 0;
            // Asks on the slave side how many bytes the program has still to read. The gap starts
            // only at zero, so the two parts cannot be picked up in one read.
            if (m_slaveFd >= 0 && ::ioctl(m_slaveFd, FIONREAD, &queued) == 0 && queued > 0)
                return;
            m_holdTimer->stop();
            const quint64 generation = m_nHoldGeneration;
            QTimer::singleShot(m_nHoldGapMs, this, [this, generation] {
                if (generation != m_nHoldGeneration)
                    return; // the terminal went meanwhile
                // Both are reset before Flush, which would otherwise hold the rest back again.
                m_bHoldReleasing = false;
                m_nHoldAt = -1;
                Flush();
            });
        });
    }
    m_holdTimer->start();
}

void CentralUnitSim::OnWritable() {
    Flush();
}

// Counts bytes unread in the terminal and those still queued here, including the held part of a
// cut reply.
int CentralUnitSim::PendingToProgram() const {
    int queued = 0;
    if (m_slaveFd >= 0 && ::ioctl(m_slaveFd, FIONREAD, &queued) != 0)
        queued = 0;
    return queued + int(m_outbox.size());
}

void CentralUnitSim::OnReadable() {
    char buf[1024];
    for (;;) {
        // The descriptor does not block, so the loop empties the terminal and ends when nothing is
        // left. Fewer than four bytes stay in m_inbox for the next call.
        const ssize_t n = ::read(m_masterFd, buf, sizeof buf);
        if (n > 0) {
            m_inbox.append(buf, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    // Frames of four bytes; a byte that starts no valid frame is dropped, so the
    // simulator finds the frames again after noise.
    while (m_inbox.size() >= 4) {
        std::array<uint8_t, 4> b{};
        for (int i = 0; i < 4; ++i)
            b[size_t(i)] = static_cast<uint8_t>(m_inbox[i]);
        // Only one byte is dropped at a time. For 12 F0 01 0F FF the first four need FC as
        // checksum, so 12 goes, and F0 01 0F FF is then accepted.
        if (Checksum(b[0], b[1], b[2]) != b[3]) {
            m_inbox.remove(0, 1);
            ++m_nDropped;
            continue;
        }
        m_inbox.remove(0, 4);
        HandleFrame(b);
    }
}

QList<int> CentralUnitSim::Words() const {
    QList<int> out;
    for (const ReceivedFrame& f : m_frames)
        out << f.word;
    return out;
}

int CentralUnitSim::CountWord(int word) const {
    int n = 0;
    for (const ReceivedFrame& f : m_frames)
        n += f.word == word ? 1 : 0;
    return n;
}

void CentralUnitSim::Reply(int unit) {
    // An offline unit is silent, as is the whole simulator while m_bAnswering is off. Such polls
    // do not advance the reply count, so planned faults wait for a reply that is really sent.
    if (!m_bAnswering || !ValidUnit(unit) || !Unit(unit).online)
        return;
    const SimUnit& u = Unit(unit);
    // The top three bits are enabled, signed in and microphone open, the low five the keys. Unit
    // 5, enabled, signed in and holding key 0x01, has status C1 and sends F9 C1 05 40.
    const uint8_t status = static_cast<uint8_t>((u.enabled ? 0x80 : 0) | (u.signedIn ? 0x40 : 0) |
                                                (u.micOpen ? 0x20 : 0) | (u.keys & 0x1F));
    const uint8_t b2 = static_cast<uint8_t>(unit);
    const char frame[4] = {char(REPLY), char(status), char(b2), char(Checksum(REPLY, status, b2))};
    ++m_nReplies;
    // take removes the entry, so a planned fault strikes once.
    const ReplyFault fault = m_faults.take(m_nReplies);
    m_outbox += fault.before;
    // Only cuts at 1 to 3 leave bytes on both sides, and a cut already pending is not disturbed.
    // The position counts from the start of the queue: with four bytes waiting, a cut at 2 holds
    // at 6.
    if (fault.cutAt >= 1 && fault.cutAt <= 3 && m_nHoldAt < 0) {
        m_nHoldAt = m_outbox.size() + fault.cutAt;
        m_nHoldGapMs = fault.gapMs;
    }
    m_outbox += QByteArray(frame, 4);
    Flush();
}

void CentralUnitSim::StrayBeforeReply(int n, const QByteArray& bytes) {
    // n counts from the next reply, which is 1. After ten replies it is stored under 11, the
    // number Reply reaches before looking. Repeated calls add their bytes.
    if (n >= 1)
        m_faults[m_nReplies + n].before += bytes;
}

void CentralUnitSim::CutReply(int n, int at, int gapMs) {
    if (n < 1)
        return;
    ReplyFault& f = m_faults[m_nReplies + n];
    f.cutAt = at;
    f.gapMs = std::max(0, gapMs);
}

void CentralUnitSim::MicEvent(uint8_t code, int unit) {
    if (m_bAnswering)
        SendFrame(EVENT, code, static_cast<uint8_t>(unit));
}

void CentralUnitSim::HandleFrame(const std::array<uint8_t, 4>& b) {
    ReceivedFrame f;
    f.bytes = b;
    f.word = (b[0] << 16) | (b[1] << 8) | b[2];
    f.timeUs = NowUs();
    // Each frame with a right checksum is recorded, also one with an unknown command that changes
    // nothing.
    m_frames.push_back(f);

    const int word = f.word;
    const int code = b[0];
    const int unit = b[2];
    switch (code) {
    case 0xFA: // poll
        if (b[1] == 0x00)
            Reply(unit);
        break;
    case 0xF0:
        if (word == W_BEGIN)
            m_bOperation = true;
        else if (word == W_END)
            m_bOperation = false;
        break;
    case 0xF4:
        // A start clears earlier sign-ins, a supplement keeps them and lets latecomers join.
        if (word == W_SIGNIN_START) {
            for (SimUnit& u : m_units)
                u.signedIn = false;
            m_bSignIn = true;
        } else if (word == W_SIGNIN_SUPPLEMENT) {
            m_bSignIn = true;
        } else if (word == W_SIGNIN_STOP) {
            m_bSignIn = false;
        }
        break;
    case 0xF3: // mark one unit signed in
        if (b[1] == 0x00 && ValidUnit(unit))
            Unit(unit).signedIn = true;
        break;
    case 0xF7: {
        VoteLayout layout = VoteLayout::None;
        if (word == W_VOTE_3KEY)
            layout = VoteLayout::ThreeKey;
        else if (word == W_VOTE_3KEY_MULTI)
            layout = VoteLayout::ThreeKeyMulti;
        else if (word == W_VOTE_5KEY)
            layout = VoteLayout::FiveKey;
        else if (word == W_VOTE_5KEY_MULTI)
            layout = VoteLayout::FiveKeyMulti;
        // Only a known layout starts a vote and clears the keys; an unknown word leaves a running
        // vote alone.
        if (layout != VoteLayout::None) {
            for (SimUnit& u : m_units)
                u.keys = 0;
            m_vote = layout;
        } else if (word == W_VOTE_STOP) {
            m_vote = VoteLayout::None; // the keys held are kept for the final poll
        }
        break;
    }
    case 0xFB:
        if (word == W_MIC_CLOSE_ALL) {
            // Here each open microphone gets its own closed event, unlike in PressPriority.
            for (int k = 1; k <= SIM_MAX_UNITS; ++k)
                if (Unit(k).micOpen) {
                    Unit(k).micOpen = false;
                    MicEvent(EV_CLOSED, k);
                }
        } else if (b[1] == 0x00 && ValidUnit(unit) && Unit(unit).micOpen) {
            Unit(unit).micOpen = false;
            MicEvent(EV_CLOSED, unit);
        }
        break;
    case 0xFC:
        // When the program opens a microphone, neither the speaker limit nor the enabled flag is
        // consulted, as they are in RequestFloor.
        if (b[1] == 0x00 && ValidUnit(unit) && Unit(unit).online && !Unit(unit).micOpen) {
            Unit(unit).micOpen = true;
            MicEvent(EV_OPENED, unit);
        }
        break;
    case 0xF2:
        if (!ValidUnit(unit))
            break;
        // Disabling a unit also takes the floor from it, with an event. Enabling it again does not
        // reopen the microphone.
        if (b[1] == 0x00) {
            Unit(unit).enabled = false;
            if (Unit(unit).micOpen) {
                Unit(unit).micOpen = false;
                MicEvent(EV_CLOSED, unit);
            }
        } else if (b[1] == 0x08) {
            Unit(unit).enabled = true;
        }
        break;
    case 0xFE:
        m_nSpeakMode = b[1];
        // A count outside 1 to 8 leaves the old limit in force, though the mode is taken over in
        // either case.
        if (b[2] >= 1 && b[2] <= 8)
            m_nMaxSpeakers = b[2];
        break;
    case 0xE6:
        m_cameraWords.push_back(word);
        break;
    default:
        break;
    }
    // Sent after the command has taken effect, so a slot sees the new state.
    emit commandReceived(word);
}

} // namespace unitsim
