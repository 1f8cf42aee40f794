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
    serial::Write(g_nLinkPort, g_pLinkTxBuf, 4);
}

void CConferenceLink::ReadPort(int port) {
    const int bufLen = std::clamp(g_nLinkBufLen, 4, LINK_BUF_LEN);
    // The bytes of a frame that the last read cut off come first.
    const int carried = m_nCarryLen;
    std::memcpy(g_pLinkRxBuf, m_carry, carried);
    const int n = serial::Read(port, g_pLinkRxBuf + carried, bufLen - carried);
    if (n <= 0)
        return;
    ++m_nReads;
    m_nBytesReceived += static_cast<uint64_t>(n);
    const int total = carried + n;
    m_nCarryLen = 0;
    OnLinkFrames(static_cast<unsigned>(total));
    const int rest = total % 4;
    std::memcpy(m_carry, g_pLinkRxBuf + (total - rest), rest);
    m_nCarryLen = rest;
    m_nCarryTick = m_nTicksRun;
}

int CConferenceLink::OnLinkFrames(unsigned count) {
    count = std::min(count, static_cast<unsigned>(LINK_BUF_LEN));
    const unsigned groups = count / 4;
    for (unsigned i = 0; i < groups; ++i) {
        const LinkFrame f = LinkFrame::FromBytes(g_pLinkRxBuf + 4 * i);
        if (!f.IsValid())
            continue;
        if (f.b[0] == LINK_FRAME_REPLY)
            ApplyReply(f.b[1], f.b[2]);
        else if (f.b[0] == LINK_FRAME_MIC_EVENT)
            ApplyMicEvent(f.b[1], f.b[2]);
    }
    return static_cast<int>(groups);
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
        u.signedIn = (status & LINK_STATUS_SIGNED_IN) ? 1 : 0;
        u.micOpen = mic;
        break;
    case LINK_MODE_VOTE_POLL:
    case LINK_MODE_VOTE_END:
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
        m_bScanning = 1;
        // An answer left over from an earlier search must not end this one at once.
        m_bScanAnswered = 0;
        g_nLinkPort = m_nComLow < 1 ? 0 : m_nComLow - 1;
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
    // A remainder waits for the rest of its frame through the next tick (a frame may
    // arrive in two reads on either side of a tick); one that is older is dropped, so
    // a stray byte cannot shift the stream for longer than that.
    if (m_nCarryLen && m_nTicksRun - m_nCarryTick >= 2)
        m_nCarryLen = 0;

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
                m_nPendingWord = LINK_CMD_BEGIN;
                theApp.m_nLinkMode = LINK_MODE_IDLE;
                m_bSendPending = 1;
                SetTimer(TIMER_FIRST_POLL, LINK_ONE_SHOT_MS);
            } else if (g_nLinkPort < m_nComHigh) {
                ++g_nLinkPort;
                OpenPort();
                QueueWord(LinkUnitWord(LINK_CMD_POLL_UNIT, 1));
            } else {
                m_bScanning = 0;
                theApp.m_bScanFailed = 1;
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
        m_bPollB = 1;
        m_nPollBUnit = 0;
        break;
    case TIMER_VOTE_POLL:
        KillTimer(id);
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
