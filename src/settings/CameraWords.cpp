#include "settings/CameraWords.h"

#include "core/ConfApp.h"
#include "link/LinkMailbox.h"
#include "link/LinkProtocol.h"

CCameraWords::CCameraWords(QObject* parent) : QObject(parent) {
    m_wait.setInterval(kPollMs);
    connect(&m_wait, &QTimer::timeout, this, [this] {
        m_nWaited += kPollMs;
        if (!MoveWaiting() || m_nWaited >= kMaxWaitMs)
            PostStop();
    });
}

CCameraWords::~CCameraWords() {
    if (StopWaiting())
        PostStop();
}

bool CCameraWords::MoveWaiting() const {
    return m_nMove != 0 && theApp.m_bNewCommand && theApp.m_nLinkMode == LINK_MODE_CAMERA &&
           theApp.m_nCommand == m_nMove;
}

void CCameraWords::Move(int word) {
    m_wait.stop();
    m_nMove = word;
    PostLinkCommand(word);
}

void CCameraWords::Stop() {
    if (MoveWaiting()) {
        m_nWaited = 0;
        m_wait.start();
        return;
    }
    PostStop();
}

void CCameraWords::PostStop() {
    m_wait.stop();
    m_nMove = 0;
    PostLinkCommand(LINK_CMD_CAM_STOP);
}
