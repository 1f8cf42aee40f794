#pragma once
// The button of one seat on the seat map and the seat layout: it shows one of the seat
// pictures (the unit's state) over its whole rectangle and nothing else; its caption,
// kept as the window text, is not drawn (the label under it shows the seat's text).
// Assistive technology finds it by the text of its label (SetSeatText in
// SeatWindows.h keeps the two together).
#include <QAbstractButton>
#include <QImage>

// The seat pictures by resource id.
enum : int {
    SEAT_PIC_MIC_OPEN = 281,   // online, allowed, microphone open
    SEAT_PIC_MIC_CLOSED = 282, // online, allowed, microphone closed (a new seat)
    SEAT_PIC_FORBIDDEN = 284,  // online and forbidden
    SEAT_PIC_OFFLINE = 285,    // offline
};

class CSeatButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CSeatButton(QWidget* parent = nullptr);

    // Shows the picture with that resource id (decoded once per process and shared).
    void SetPicture(int id);
    int Picture() const { return m_nPicture; }

    QSize sizeHint() const override;

    // The picture of a resource id, decoded on first use.
    static QImage SharedPicture(int id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nPicture = 0;
    QImage m_image;
};
