#include "controls/SkinnedDialog.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include "controls/DialogHelpers.h"
#include "controls/ResPicture.h"
#include "platform/ui/MessageBox.h"

Qt::WindowFlags CSkinnedDialog::DialogFlags() {
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

CSkinnedDialog::CSkinnedDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
    FilterDialogKeys(this);
}

CSkinnedDialog::~CSkinnedDialog() = default;

void CSkinnedDialog::SetSkinPicture(int id, const QColor& fill) {
    m_skin = LoadResImage(id);
    m_fill = fill;
    update();
}

void CSkinnedDialog::SetSkinFile(const QString& path, const QColor& fill) {
    m_skin = path.isEmpty() ? QImage() : QImage(path);
    m_fill = fill;
    update();
}

void CSkinnedDialog::SetSkinFill(const QColor& fill) {
    m_skin = QImage();
    m_fill = fill;
    update();
}

QLabel* CSkinnedDialog::AddLabel(const QRect& rect, const QString& text, const QFont& font,
                                 const QColor& color, Qt::Alignment align) {
    auto* label = new QLabel(text, this);
    label->setGeometry(rect);
    label->setFont(font);
    label->setAlignment(align);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->setAutoFillBackground(false);
    return label;
}

void CSkinnedDialog::reject() {
    done(ui::IDCANCEL);
}

void CSkinnedDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect own = rect();
    if (m_skin.isNull() || m_skin.width() < own.width() || m_skin.height() < own.height())
        p.fillRect(own, m_fill);
    if (!m_skin.isNull())
        p.drawImage(QPoint(0, 0), m_skin, own.intersected(m_skin.rect()));
}
