#include "controls/SkinnedDialog.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include "controls/DialogHelpers.h"
#include "controls/ResPicture.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PictureFile.h"

Qt::WindowFlags CSkinnedDialog::DialogFlags() {
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

CSkinnedDialog::CSkinnedDialog(QWidget* parent, Qt::WindowFlags flags, DialogKeys keys)
    : QDialog(parent, flags) {
    // QDialog turns "no window type" into a dialog window; a page stays a child.
    if ((flags & Qt::WindowType_Mask) == Qt::Widget)
        setWindowFlags(flags);
    if (keys == DialogKeys::Swallowed)
        FilterDialogKeys(this);
    // Every label holds its text, in every language (see FitLabelTexts).
    FitLabelTexts(this);
}

CSkinnedDialog::~CSkinnedDialog() = default;

void CSkinnedDialog::SetSkinPicture(int id, const QColor& fill) {
    m_nSkinId = id;
    m_strSkinFile.clear();
    m_skin = QImage();
    // A new source drops the old image and raises the flag again, so the skin can be changed after
    // the dialog has been shown.
    m_bFirstPaint = true;
    m_fill = fill;
    update();
}

void CSkinnedDialog::SetSkinFile(const QString& path, const QColor& fill) {
    m_nSkinId = 0;
    m_strSkinFile = path;
    m_skin = QImage();
    // With an empty path there is nothing to read, so the flag stays down and Skin() returns the
    // null image at once.
    m_bFirstPaint = !path.isEmpty();
    m_fill = fill;
    update();
}

void CSkinnedDialog::SetSkinFill(const QColor& fill) {
    m_nSkinId = 0;
    m_strSkinFile.clear();
    m_skin = QImage();
    m_bFirstPaint = false;
    m_fill = fill;
    update();
}

const QImage& CSkinnedDialog::Skin() const {
    if (m_bFirstPaint) {
        // Lowered before the read, so a picture that fails to load is not tried again at every
        // paint.
        m_bFirstPaint = false;
        // A file skin is read only as far as the dialog can ever show it.
        const QSize most = maximumSize();
        // The limit needs both sides bounded; otherwise an invalid QSize is passed.
        // setFixedSize(1024, 741) gives a limit of 1024 by 741.
        const QSize limit =
            most.width() < QWIDGETSIZE_MAX && most.height() < QWIDGETSIZE_MAX ? most : QSize();
        m_skin = m_nSkinId > 0 ? LoadResImage(m_nSkinId) : ui::LoadPictureFile(m_strSkinFile, limit);
    }
    return m_skin;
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
    const QImage& skin = Skin();
    // The fill goes under the picture: an 800 pixel wide skin in a 1024 pixel wide dialog leaves a
    // strip of 224 pixels in m_fill at the right.
    if (skin.isNull() || skin.width() < own.width() || skin.height() < own.height())
        p.fillRect(own, m_fill);
    if (!skin.isNull())
        p.drawImage(QPoint(0, 0), skin, own.intersected(skin.rect()));
}
