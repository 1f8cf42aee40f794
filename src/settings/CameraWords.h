#pragma once
// The camera words of a page's hold buttons, through the link mailbox: the move word
// when a button goes down, LINK_CMD_CAM_STOP when it goes up.
//
//     CCameraWords m_camera{this};
//     m_camera.Move(LINK_CMD_CAM_UP);   // HOLDBTN_DOWN
//     m_camera.Stop();                  // HOLDBTN_UP
//
// The mailbox holds one request, and a press shorter than a link tick would have its
// move word replaced by the stop word before any tick sent it, so the camera would not
// move at all. The stop word therefore waits while the move word is still in the
// mailbox and is posted as soon as a tick has taken it (at the latest after
// kMaxWaitMs, when no tick comes). A new press cancels a stop that waits: its own
// move word follows the first one, and its own release stops the camera.
#include <QObject>
#include <QTimer>

class CCameraWords : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 5;
    static constexpr int kMaxWaitMs = 1000;

    explicit CCameraWords(QObject* parent = nullptr);
    // A stop that still waits is posted now.
    ~CCameraWords() override;

    void Move(int word);
    void Stop();
    bool StopWaiting() const { return m_wait.isActive(); }

private:
    bool MoveWaiting() const;
    void PostStop();

    QTimer m_wait;
    int m_nMove = 0;
    int m_nWaited = 0;
};
