#include "link/ConferenceLink.h"

#include <QTimer>
#include <algorithm>
#include <cstring>

#include "core/ConfApp.h"
#include "link/LinkSerial.h"
#include "platform/serial/SerialPorts.h"

CConferenceLink::CConferenceLink(ILinkHost* host, QObject* parent) : QObject(parent), m_pHost(host) {}

CConferenceLink::~CConferenceLink() {
    KillAllTimers();
    if (g_hLinkWnd == this)
        g_hLinkWnd = nullptr;
}

void CConferenceLink::AttachBuffers() {
    g_nLinkBufLen = LINK_BUF_LEN;
    g_nLinkBaudCode = LINK_BAUD_CODE;
    std::memset(g_pLinkTxBuf, 0, LINK_BUF_LEN);
    std::memset(g_pLinkRxBuf, 0, LINK_BUF_LEN);
    g_hLinkWnd = this;
}

void CConferenceLink::Start() {
    theApp.m_nLinkMode = LINK_MODE_SCAN;
    theApp.m_bNewCommand = 1;
    SetTimer(TIMER_LINK_TICK, LINK_TICK_FAST_MS);
}

// ---- serial ----

int CConferenceLink::OpenPort() {
    serial::SetConfigFile(theApp.AppPath(QStringLiteral("/System/serial.ini")));
    const int port = g_nLinkPort;
    if (serial::Open(port) != serial::SIO_OK)
        return 0;
    if (serial::SetLine(port, g_nLinkBaudCode, serial::LINE_8N1) != serial::SIO_OK)
        return 0;
    if (serial::SetReceiveCallback(port, OnPortReceive, 1) != serial::SIO_OK)
        return 0;
    if (serial::SetTimeouts(port, 50, 0) != serial::SIO_OK)
        return 0;
    return 1;
}

void CConferenceLink::SendCommand(int word) {
    const LinkFrame frame = LinkFrame::FromCommand(word);
    std::copy(frame.b.begin(), frame.b.end(), g_pLinkTxBuf);
    // A poll counts toward a pass without replies whether or not it could be written.
    if ((word & 0xFFFF00) == LINK_CMD_POLL_UNIT)
        NotePolled(word & 0xFF);
    if (!m_bPortFailed) {
        const int written = serial::Write(g_nLinkPort, g_pLinkTxBuf, 4);
        if (written >= 0 || !m_bPortInUse)
            return;
        OnPortFailed();
    }
    // Nothing is written to a port that is being repaired. A poll is not repeated (its
    // pass goes on counting); any other word goes out once the port is back.
    if ((word & 0xFFFF00) == LINK_CMD_POLL_UNIT)
        return;
    // An operation that began and ended while the port was away is nothing the central
    // unit needs to hear of.
    if (word == LINK_CMD_END) {
        for (int i = m_nKeptWords - 1; i >= 0; --i)
            if (m_keptWords[i] == LINK_CMD_BEGIN) {
                m_nKeptWords = i;
                return;
            }
    }
    if (m_nKeptWords == kKeptWords) {
        std::memmove(m_keptWords, m_keptWords + 1, sizeof(int) * (kKeptWords - 1));
        --m_nKeptWords;
    }
    m_keptWords[m_nKeptWords++] = word;
}

void CConferenceLink::ReadPort(int port) {
    const int bufLen = std::clamp(g_nLinkBufLen, 4, LINK_BUF_LEN);
    // The bytes of a frame that the last read cut off come first. The rest of a frame
    // follows within milliseconds (on either side of a tick); bytes kept for longer
    // were no frame.
    if (m_nCarryLen && m_carryClock.elapsed() > LINK_CARRY_MS)
        m_nCarryLen = 0;
    const int carried = m_nCarryLen;
    std::memcpy(g_pLinkRxBuf, m_carry, static_cast<size_t>(carried));
    const int n = serial::Read(port, g_pLinkRxBuf + carried, bufLen - carried);
    if (n <= 0) {
        if (n < 0 && m_bPortInUse && port == g_nLinkPort)
            OnPortFailed();
        return;
    }
    ++m_nReads;
    m_nBytesReceived += static_cast<uint64_t>(n);
    const int total = carried + n;
    int frames = 0;
    const int rest = Scan(g_pLinkRxBuf, total, &frames);
    std::memcpy(m_carry, g_pLinkRxBuf + (total - rest), static_cast<size_t>(rest));
    // The kept bytes age from the read they came with; bytes kept from before that
    // are still among them when the tail is longer than this read.
    if (rest && rest <= n)
        m_carryClock.start();
    m_nCarryLen = rest;
}

// ---- a failed port ----

void CConferenceLink::OnPortFailed() {
    if (m_bPortFailed)
        return;
    m_bPortFailed = 1;
    m_nCarryLen = 0;
    serial::Close(g_nLinkPort);
    SetTimer(TIMER_PORT_REOPEN, LINK_REOPEN_MS);
    LinkLost(true);
}

void CConferenceLink::LinkLost(bool tellHost) {
    // What the units entered before stays entered, whatever a central unit that comes
    // back reset may say.
    theApp.m_bKeepSignIns = 1;
    theApp.m_bKeepKeys = 1;
    m_silenceClock.invalidate();
    // A link that was down already (a port that failed again right after it opened, a
    // silent line whose port then fails) was never back: told once.
    if (theApp.m_bLinkDown)
        return;
    theApp.m_bLinkDown = 1;
    ++theApp.m_nLinkLosses;
    if (tellHost && m_pHost)
        m_pHost->LinkStateChanged(true);
}

void CConferenceLink::NoteAnswer() {
    m_polledSinceAnswer.reset();
    m_silenceClock.invalidate();
    if (!theApp.m_bLinkDown || m_bPortFailed)
        return;
    theApp.m_bLinkDown = 0;
    if (m_pHost)
        m_pHost->LinkStateChanged(false);
}

void CConferenceLink::NotePolled(int unit) {
    if (unit >= 1 && unit <= MAX_UNITS)
        m_polledSinceAnswer.set(size_t(unit - 1));
}

void CConferenceLink::CheckSilence() {
    // The search judges its own probes; a link that is down waits for an answer.
    if (theApp.m_bLinkDown || m_bScanning) {
        m_silenceClock.invalidate();
        return;
    }
    const int units = std::clamp(static_cast<int>(theApp.m_nUnitCount), 0, MAX_UNITS);
    bool all = units > 0 && static_cast<int>(m_polledSinceAnswer.count()) >= units;
    for (int i = 0; all && i < units; ++i)
        all = m_polledSinceAnswer.test(size_t(i));
    if (!all) {
        m_silenceClock.invalidate();
        return;
    }
    // The reply to the last poll of the pass may still be on its way.
    if (!m_silenceClock.isValid())
        m_silenceClock.start();
    else if (m_silenceClock.elapsed() >= kSilenceMs)
        LinkLost(true);
}

void CConferenceLink::ReopenPort() {
    KillTimer(TIMER_PORT_REOPEN);
    if (!m_bPortFailed)
        return;
    serial::Close(g_nLinkPort); // what an earlier try left half set up
    if (OpenPort()) {
        // Written to again from now on; the link is back only when a unit answers (a
        // terminal whose other side is gone opens, then fails, or answers nothing).
        m_bPortFailed = 0;
    } else {
        serial::Close(g_nLinkPort);
        SetTimer(TIMER_PORT_REOPEN, LINK_REOPEN_MS);
    }
}

void CConferenceLink::EndPortRepair() {
    m_bPortInUse = 0;
    m_bPortFailed = 0;
    m_nKeptWords = 0;
    m_polledSinceAnswer.reset();
    m_silenceClock.invalidate();
    theApp.m_bLinkDown = 0;
    KillTimer(TIMER_PORT_REOPEN);
}

int CConferenceLink::OnLinkFrames(unsigned count) {
    count = std::min(count, static_cast<unsigned>(LINK_BUF_LEN));
    int frames = 0;
    Scan(g_pLinkRxBuf, static_cast<int>(count), &frames);
    return frames;
}

int CConferenceLink::Scan(const uint8_t* p, int n, int* frames) {
    int i = 0;
    while (i + 4 <= n) {
        const LinkFrame f = LinkFrame::FromBytes(p + i);
        // Four bytes add up to 0xFF in any order, so a frame is also known by its type.
        if (!f.IsValid() || (f.b[0] != LINK_FRAME_REPLY && f.b[0] != LINK_FRAME_MIC_EVENT)) {
            ++i;
            continue;
        }
        // A valid frame from a unit shows that the central unit answers.
        if (f.b[2] >= 1 && f.b[2] <= MAX_UNITS)
            NoteAnswer();
        if (f.b[0] == LINK_FRAME_REPLY)
            ApplyReply(f.b[1], f.b[2]);
        else
            ApplyMicEvent(f.b[1], f.b[2]);
        ++*frames;
        i += 4;
    }
    return n - i;
}

void CConferenceLink::ApplyReply(uint8_t status, int unit) {
    const int mode = theApp.m_nLinkMode;
    if (mode == LINK_MODE_SCAN) {
        if (unit == 1)
            m_bScanAnswered = 1;
        return;
    }
    if (unit < 1 || unit > MAX_UNITS)
        return;
    UnitState& u = theApp.m_units[unit - 1];
    ++theApp.m_unitReplies[unit - 1];
    const int mic = (status & LINK_STATUS_MIC_OPEN) ? 1 : 0;
    switch (mode) {
    case LINK_MODE_FIRST_POLL:
    case LINK_MODE_CHECK_POLL:
    case LINK_MODE_UNIT_POLL:
        u.forbidden = (status & LINK_STATUS_ENABLED) ? 0 : 1;
        u.micOpen = mic;
        u.online = 1;
        break;
    case LINK_MODE_SIGNIN_END:
    case LINK_MODE_SIGNIN_POLL:
        // After a failure, "not signed in" does not undo a sign-in made before it.
        if ((status & LINK_STATUS_SIGNED_IN) || !theApp.m_bKeepSignIns)
            u.signedIn = (status & LINK_STATUS_SIGNED_IN) ? 1 : 0;
        u.micOpen = mic;
        break;
    case LINK_MODE_VOTE_POLL:
    case LINK_MODE_VOTE_END:
        // After a failure, "no key" does not undo a key pressed before it; another key does.
        if ((status & LINK_STATUS_KEYS) || !theApp.m_bKeepKeys)
            u.keys = status & LINK_STATUS_KEYS;
        u.micOpen = mic;
        break;
    default:
        break; // replies are not read in the other modes
    }
}

void CConferenceLink::ApplyMicEvent(uint8_t code, int unit) {
    if (unit < 1 || unit > MAX_UNITS)
        return;
    UnitState& u = theApp.m_units[unit - 1];
    switch (code) {
    case LINK_MIC_CLOSED:
    case LINK_MIC_CLOSED_4:
    case LINK_MIC_CLOSED_30:
        u.micOpen = 0;
        break;
    case LINK_MIC_OPENED:
    case LINK_MIC_OPENED_2:
        u.micOpen = 1;
        break;
    case LINK_MIC_PRIORITY: {
        const int first = std::max(theApp.m_nChairCount, 0);
        const int last = std::min(theApp.m_nUnitCount, MAX_UNITS);
        for (int i = first; i < last; ++i)
            theApp.m_units[i].micOpen = 0;
        u.micOpen = 1;
        break;
    }
    default:
        break;
    }
}

// ---- the tick ----

void CConferenceLink::QueueWord(int word) {
    m_bSendPending = 1;
    m_nPendingWord = word;
}

void CConferenceLink::TakeRequest() {
    theApp.m_bNewCommand = 0;
    switch (theApp.m_nLinkMode) {
    case LINK_MODE_SCAN:
        EndPortRepair();
        m_bScanning = 1;
        // An answer left over from an earlier search must not end this one at once.
        m_bScanAnswered = 0;
        // Ports beyond the serial layer's last port cannot exist: the range ends there.
        g_nLinkPort = std::clamp(m_nComLow, 1, serial::MAX_PORT + 1) - 1;
        break;
    case LINK_MODE_CHECK_POLL:
        m_bPollA = 1;
        m_nPollAUnit = 0;
        break;
    case LINK_MODE_CAMERA:
    case LINK_MODE_MIC:
    case LINK_MODE_VOTE_DONE:
        QueueWord(theApp.m_nCommand);
        break;
    case LINK_MODE_COMMAND:
        // A command ends a running poll A, whose replies are not read from now on and
        // whose frames would take every tick from the word (the line check closed in
        // the middle of its pass sends its end word so).
        m_bPollA = 0;
        m_nPollAUnit = 0;
        m_bPollBFinal = 0;
        QueueWord(theApp.m_nCommand);
        break;
    case LINK_MODE_UNIT_POLL:
        m_bPollBFinal = 0;
        QueueWord(theApp.m_nCommand);
        break;
    case LINK_MODE_SIGNIN_END:
        m_bPollBFinal = 1;
        m_bPollB = 0;
        m_nPollBUnit = 0;
        QueueWord(theApp.m_nCommand);
        SetTimer(TIMER_SIGNIN_POLL, LINK_ONE_SHOT_MS);
        break;
    case LINK_MODE_SIGNIN_POLL:
        m_bPollB = 1;
        m_nPollBUnit = 0;
        break;
    case LINK_MODE_VOTE_COMMAND:
        m_bPollCFinal = 0;
        QueueWord(theApp.m_nCommand);
        break;
    case LINK_MODE_VOTE_POLL:
        m_bPollC = 1;
        m_nPollCUnit = 0;
        break;
    case LINK_MODE_VOTE_END:
        m_bPollCFinal = 1;
        m_bPollC = 0;
        m_nPollCUnit = 0;
        QueueWord(theApp.m_nCommand);
        SetTimer(TIMER_VOTE_POLL, LINK_ONE_SHOT_MS);
        break;
    default:
        break; // 2, 9, 14: only the reading of replies changes
    }
}

void CConferenceLink::LinkTick() {
    ++m_nTicksRun;

    // The port in use went away (the serial layer closes a port whose device failed).
    if (m_bPortInUse && !m_bPortFailed && !serial::IsOpen(g_nLinkPort))
        OnPortFailed();
    // Back again: the words that could not be written go out first, one per tick.
    // A word whose write fails again stays first (it is not kept anew behind the
    // words that followed it).
    if (m_nKeptWords && !m_bPortFailed) {
        const LinkFrame frame = LinkFrame::FromCommand(m_keptWords[0]);
        std::copy(frame.b.begin(), frame.b.end(), g_pLinkTxBuf);
        if (serial::Write(g_nLinkPort, g_pLinkTxBuf, 4) >= 0) {
            std::memmove(m_keptWords, m_keptWords + 1, sizeof(int) * size_t(m_nKeptWords - 1));
            --m_nKeptWords;
        } else {
            OnPortFailed();
        }
        CarryOutWindowRequests();
        return;
    }

    // 1. Request.
    if (theApp.m_bNewCommand)
        TakeRequest();

    // 2. Search step.
    if (m_bScanTick) {
        m_bScanTick = 0;
        if (m_bScanning) {
            if (m_bScanAnswered) {
                m_bScanAnswered = 0;
                m_bScanning = 0;
                m_bPortInUse = 1;
                m_nPendingWord = LINK_CMD_BEGIN;
                theApp.m_nLinkMode = LINK_MODE_IDLE;
                m_bSendPending = 1;
                SetTimer(TIMER_FIRST_POLL, LINK_ONE_SHOT_MS);
            } else if (g_nLinkPort < std::min(m_nComHigh, serial::MAX_PORT)) {
                ++g_nLinkPort;
                OpenPort();
                QueueWord(LinkUnitWord(LINK_CMD_POLL_UNIT, 1));
            } else {
                m_bScanning = 0;
                theApp.m_bScanFailed = 1;
                // The search's probes brought no answer: down, as the connect dialog says.
                LinkLost(false);
            }
        }
    }

    // 3. Poll A.
    if (m_bPollA) {
        if (m_nPollAUnit < theApp.m_nUnitCount) {
            ++m_nPollAUnit;
            QueueWord(LinkUnitWord(LINK_CMD_POLL_UNIT, m_nPollAUnit));
        } else {
            m_bPollA = 0;
            if (theApp.m_nLinkMode == LINK_MODE_FIRST_POLL) {
                if (m_pHost)
                    m_pHost->HideConnectDialog();
                theApp.m_bLinkReady = 1;
                theApp.m_bShowMain = 1;
                SetTimer(TIMER_LINK_IDLE, LINK_ONE_SHOT_MS);
            } else if (theApp.m_nLinkMode == LINK_MODE_CHECK_POLL) {
                theApp.m_bCheckPollDone = 1;
            }
        }
    }

    // 4. Poll B.
    if (m_bPollB) {
        if (m_nPollBUnit < theApp.m_nUnitCount) {
            ++m_nPollBUnit;
            QueueWord(LinkUnitWord(LINK_CMD_POLL_UNIT, m_nPollBUnit));
        } else {
            if (m_bPollBFinal) {
                theApp.m_bSignInPollDone = 1;
                m_bPollB = 0;
            }
            m_nPollBUnit = 0;
        }
    }

    // 5. Poll C.
    if (m_bPollC) {
        if (m_nPollCUnit < theApp.m_nUnitCount) {
            ++m_nPollCUnit;
            QueueWord(LinkUnitWord(LINK_CMD_POLL_UNIT, m_nPollCUnit));
        } else {
            if (m_bPollCFinal) {
                theApp.m_bVotePollDone = 1;
                m_bPollC = 0;
            }
            m_nPollCUnit = 0;
        }
    }

    // 6. Send.
    if (m_bSendPending) {
        m_bSendPending = 0;
        SendCommand(m_nPendingWord);
    }

    CheckSilence();
    CarryOutWindowRequests();
}

void CConferenceLink::CarryOutWindowRequests() {
    // 7. Hide.
    if (theApp.m_bHideMain) {
        theApp.m_bHideMain = 0;
        if (m_pHost)
            m_pHost->HideMain();
    }

    // 8. Show.
    if (theApp.m_bShowMain) {
        theApp.m_bShowMain = 0;
        if (m_pHost)
            m_pHost->ShowMainCentered();
    }
}

// ---- timers ----

void CConferenceLink::OnTimer(int id) {
    switch (id) {
    case TIMER_LINK_TICK:
        if (++m_nTickCount >= 3) {
            m_nTickCount = 0;
            m_bScanTick = 1;
        }
        LinkTick();
        break;
    case TIMER_SIGNIN_POLL:
        KillTimer(id);
        // Only replies read from here on answer the final pass.
        theApp.m_repliesAtSignInFinal = theApp.m_unitReplies;
        m_bPollB = 1;
        m_nPollBUnit = 0;
        break;
    case TIMER_VOTE_POLL:
        KillTimer(id);
        theApp.m_repliesAtVoteFinal = theApp.m_unitReplies;
        m_bPollC = 1;
        m_nPollCUnit = 0;
        break;
    case TIMER_FIRST_POLL:
        KillTimer(id);
        theApp.m_nLinkMode = LINK_MODE_FIRST_POLL;
        m_bPollA = 1;
        m_nPollAUnit = 0;
        break;
    case TIMER_LINK_IDLE:
        KillTimer(id);
        m_nPendingWord = LINK_CMD_END;
        m_bSendPending = 1;
        theApp.m_nLinkMode = LINK_MODE_IDLE;
        break;
    case TIMER_PORT_REOPEN:
        ReopenPort();
        break;
    default:
        break;
    }
}

void CConferenceLink::SetTickPeriod(int flag) {
    KillTimer(TIMER_LINK_TICK);
    SetTimer(TIMER_LINK_TICK, flag ? LINK_TICK_SLOW_MS : LINK_TICK_FAST_MS);
}

void CConferenceLink::SetTimer(int id, int ms) {
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    timer->start(ms);
}

void CConferenceLink::KillTimer(int id) {
    const auto it = m_timers.find(id);
    if (it != m_timers.end() && it->second)
        it->second->stop();
}

void CConferenceLink::KillAllTimers() {
    for (auto& [id, timer] : m_timers)
        if (timer)
            timer->stop();
}

bool CConferenceLink::IsTimerActive(int id) const {
    const auto it = m_timers.find(id);
    return it != m_timers.end() && it->second && it->second->isActive();
}

int CConferenceLink::TimerInterval(int id) const {
    return IsTimerActive(id) ? m_timers.at(id)->interval() : 0;
}
