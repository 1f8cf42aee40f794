#include "support/RealMessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

namespace testsupport {
namespace {

QString Size(const QSize& s) {
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// The widget's rectangle in the box's coordinates.
QRect InBox(const QWidget* w, const QWidget* box) {
    return QRect(w->mapTo(box, QPoint(0, 0)), w->size());
}

} // namespace

QStringList MessageBoxTextProblems(const QMessageBox* box) {
    QStringList problems;
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return {QStringLiteral("the box has no text label")};
    const QString text = label->text();
    if (text != box->text())
        problems << QStringLiteral("the label shows \"%1\" of \"%2\"").arg(text, box->text());
    if (!label->isVisible())
        problems << QStringLiteral("the text label is hidden");
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich)
        problems << QStringLiteral("the text is read as rich text, not shown as it stands");

    // The room QLabel draws the text in: its contents rectangle less its margin and indent.
    QRect room = label->contentsRect();
    const int m = label->margin();
    room.adjust(m, m, -m, -m);
    if (label->indent() > 0) {
        if (label->alignment() & Qt::AlignLeft)
            room.setLeft(room.left() + label->indent());
        else if (label->alignment() & Qt::AlignRight)
            room.setRight(room.right() - label->indent());
    }
    // What the text needs there, measured with the label's own font, as QLabel lays out
    // plain text (word wrap included).
    const QFontMetrics fm(label->font());
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    QSize need = fm.boundingRect(QRect(0, 0, room.width(), 100000), flags, text).size();
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setHtml(text);
        doc.setDocumentMargin(0);
        doc.setTextWidth(label->wordWrap() ? room.width() : -1);
        need = doc.size().toSize();
    }
    if (need.width() > room.width() || need.height() > room.height())
        problems << QStringLiteral("the text needs %1 in font \"%2\" %3 px, its label has %4 (word wrap %5)")
                        .arg(Size(need), label->font().families().join(u','))
                        .arg(QFontInfo(label->font()).pixelSize())
                        .arg(Size(room.size()))
                        .arg(label->wordWrap() ? QStringLiteral("on") : QStringLiteral("off"));
    // QLabel's own view of it.
    if (label->wordWrap()
            ? label->heightForWidth(label->width()) > label->height()
            : label->sizeHint().width() > label->width() || label->sizeHint().height() > label->height())
        problems << QStringLiteral("the label's size hint %1 (height %2 at its width) exceeds its size %3")
                        .arg(Size(label->sizeHint()))
                        .arg(label->heightForWidth(label->width()))
                        .arg(Size(label->size()));

    // The label inside the box, clear of the icon and the buttons; the box on the screen.
    const QRect labelRect = InBox(label, box);
    if (!box->rect().contains(labelRect))
        problems << QStringLiteral("the label (%1 at %2,%3) leaves the box (%4)")
                        .arg(Size(labelRect.size()))
                        .arg(labelRect.x())
                        .arg(labelRect.y())
                        .arg(Size(box->size()));
    if (const auto* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        icon && icon->isVisible() && InBox(icon, box).intersects(labelRect))
        problems << QStringLiteral("the text overlaps the icon");
    if (const auto* buttons = box->findChild<QDialogButtonBox*>();
        buttons && buttons->isVisible() && InBox(buttons, box).intersects(labelRect))
        problems << QStringLiteral("the text overlaps the buttons");
    if (const QScreen* screen = box->screen();
        screen && !screen->availableGeometry().contains(box->frameGeometry()))
        problems << QStringLiteral("the box (%1) leaves the screen (%2)")
                        .arg(Size(box->frameGeometry().size()), Size(screen->availableGeometry().size()));
    return problems;
}

RealMessageBoxes::RealMessageBoxes() {
    m_previous = ui::SetMessageBoxHandler({});
    qApp->installEventFilter(this);
}

RealMessageBoxes::~RealMessageBoxes() {
    qApp->removeEventFilter(this);
    ui::SetMessageBoxHandler(m_previous);
    if (!m_answers.empty())
        ADD_FAILURE() << m_answers.size() << " queued answers were not used";
}

bool RealMessageBoxes::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show)
        if (auto* box = qobject_cast<QMessageBox*>(watched); box && box->isWindow()) {
            // Judged from the event loop the box runs, once it is laid out.
            QPointer<QMessageBox> guard(box);
            QTimer::singleShot(0, this, [this, guard] {
                if (guard)
                    Judge(guard);
            });
        }
    return QObject::eventFilter(watched, event);
}

void RealMessageBoxes::Judge(QMessageBox* box) {
    // Whatever the box's creation posted (polish, fonts, layout) has run first.
    QCoreApplication::sendPostedEvents();
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QWidget* parent = box->parentWidget();
    m_shown.push_back({label ? label->text() : QString(), box->windowTitle(),
                       parent ? QString::fromLatin1(parent->metaObject()->className()) : QString(),
                       MessageBoxTextProblems(box)});
    QAbstractButton* button = nullptr;
    if (!m_answers.empty()) {
        button = box->button(m_answers.front());
        if (!button)
            ADD_FAILURE() << "the box \"" << box->text().toStdString() << "\" has not the button queued";
        m_answers.pop_front();
    }
    if (!button)
        button =
            box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton()) : box->escapeButton();
    if (button)
        button->click();
    else
        box->close();
}

} // namespace testsupport
