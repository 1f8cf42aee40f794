#include "controls/LinkDownMark.h"

#include <QTimer>

#include "core/ConfApp.h"
#include "core/UiText.h"
#include "platform/ui/Font.h"

CLinkDownMark::CLinkDownMark(QWidget* parent) : QLabel(parent), m_pTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("LinkDownMark"));
    setText(ReadUiText("LinkState", "MarkLinkDown"));
    setAccessibleName(text());
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setFont(ui::MakeFont(QStringLiteral("微软雅黑"), 11, true));
    setStyleSheet(QStringLiteral("QLabel { color: white; background: #C8102E; border: 2px solid #7A0A1C; "
                                 "border-radius: 6px; padding: 2px; }"));
    connect(m_pTimer, &QTimer::timeout, this, &CLinkDownMark::Follow);
    m_pTimer->start(kPeriodMs);
    Follow();
}

void CLinkDownMark::Follow() {
    const bool down = theApp.m_bLinkDown != 0;
    if (down != isVisibleTo(parentWidget())) {
        setVisible(down);
        if (down)
            raise();
    }
}
