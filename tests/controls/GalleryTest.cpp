// Renders every control in every state into one picture for review:
// <build>/tests/controls/controls-gallery.png.
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/ColorCombo.h"
#include "controls/DialogToolBar.h"
#include "controls/GradientButton.h"
#include "controls/HoldButton.h"
#include "controls/HoverButton.h"
#include "controls/LabelStatic.h"
#include "controls/ListCtrlCl.h"
#include "controls/PictureStatic.h"
#include "controls/ResPicture.h"
#include "controls/RoundButton.h"
#include "platform/ui/Font.h"
#include "platform/ui/SysColor.h"
#include "support/TestSupport.h"

namespace {

// Paints snapshots of the controls onto one large image, laid out in titled rows, and saves it as
// a PNG. Row starts a new line with a heading, Add grabs a widget and places it at the current
// position with a caption below, and both move a shared cursor that wraps at the right margin. The
// test puts each control into a state by setting its members directly, without mouse input, and
// hands it to Add. Image ends the painting, so it comes after the last Add.
class Gallery {
public:
    // The size is fixed: Add wraps at the right edge, but nothing grows the image downwards, so
    // whatever falls below row 1300 is lost. New rows may need a taller image.
    Gallery() : m_img(1100, 1300, QImage::Format_RGB32) {
        m_img.fill(QColor(0xEB, 0xE9, 0xEE));
        m_p.begin(&m_img);
        // Set after begin(), which resets the painter's settings, the font among them.
        m_p.setFont(ui::MakeFont(QStringLiteral("Arial"), 9));
    }
    ~Gallery() { m_p.end(); }
    void Row(const QString& title) {
        // Moves below the tallest item of the previous row plus a gap of 14. m_y starts at -14, so
        // the first row gives -14 + 0 + 14 = 0 and its items start at 18.
        m_y += m_rowHeight + 14;
        m_x = 10;
        m_rowHeight = 0;
        m_p.setPen(Qt::black);
        QFont f = m_p.font();
        f.setBold(true);
        // Limits the bold font to the title, so that the captions drawn by Add keep the normal
        // one.
        m_p.save();
        m_p.setFont(f);
        m_p.drawText(QPoint(10, m_y + 12), title);
        m_p.restore();
        m_y += 18;
    }
    void Add(QWidget* w, const QString& caption) {
        // The snapshot is taken at once, so the widget may be destroyed as soon as Add returns.
        // The host does not have to be shown for this.
        const QImage shot = w->grab().toImage();
        // The test for m_x > 10 keeps an item wider than the image from wrapping on an empty line,
        // which would only add blank space.
        if (m_x > 10 && m_x + shot.width() > m_img.width() - 10) { // wrap
            m_y += m_rowHeight + 6;
            m_x = 10;
            m_rowHeight = 0;
        }
        m_p.drawImage(QPoint(m_x, m_y), shot);
        m_p.setPen(QColor(0x40, 0x40, 0x40));
        m_p.drawText(QPoint(m_x, m_y + shot.height() + 13), caption);
        // At least 70 pixels are reserved so that captions under narrow controls have room: a 30
        // pixel icon button still advances by 70 + 16 = 86.
        m_x += std::max(shot.width(), 70) + 16;
        // The extra 16 covers the caption, whose baseline is 13 below the picture.
        m_rowHeight = std::max(m_rowHeight, shot.height() + 16);
    }
    const QImage& Image() {
        // The painter has to let go of the image before it is saved. Row and Add can't draw after
        // this call.
        m_p.end();
        return m_img;
    }

private:
    // Declared before m_p, so the painter is destroyed first and never outlives the image it
    // paints on.
    QImage m_img;
    QPainter m_p;
    int m_x = 10, m_y = -14, m_rowHeight = 0;
};

} // namespace

TEST(Gallery, EveryControlInEveryState) {
    testsupport::ProgramDir dir;
    // Parent of the controls below. They live on the stack and are declared after it, so each is
    // destroyed first and removes itself from the host, which then has nothing left to delete.
    QWidget host;
    host.resize(1024, 741);
    Gallery g;

    g.Row(QStringLiteral("CRoundButton (standard set-up, 13 pt)"));
    const char* roundStates[] = {"normal", "hover", "pressed", "disabled"};
    for (int s = 0; s < 4; ++s) {
        CRoundButton b(&host);
        b.setGeometry(0, 0, 120, 32);
        // The size is given in tenths of a point: 130 is the 13 pt of the row title.
        b.SetStandardLook(QStringLiteral("确定 OK"), 130);
        b.m_nState = s;
        b.setEnabled(s != 3);
        g.Add(&b, QString::fromLatin1(roundStates[s]));
    }
    {
        CRoundButton b(&host);
        b.setGeometry(0, 0, 90, 28);
        b.SetText(QStringLiteral("Default colours"));
        b.SetFont(110, QStringLiteral("微软雅黑"));
        g.Add(&b, QStringLiteral("defaults, clipped"));
    }

    g.Row(QStringLiteral("CHoverButton (pictures 238/239/240, mask 198; background 184)"));
    const char* hoverStates[] = {"normal", "hover", "pressed"};
    for (int s = 0; s < 3; ++s) {
        CHoverButton b(&host);
        b.setGeometry(40, 200, 112, 112);
        // The last four numbers are the button's own rectangle in the host as left, top, right and
        // bottom: 40 + 112 = 152 and 200 + 112 = 312. They have to follow setGeometry if that
        // changes.
        b.SetBackground(184, 40, 200, 152, 312);
        b.SetRegionBitmap(198, 1);
        b.SetMaskBitmap(198, 1);
        b.SetBitmaps(239, 238, 240);
        // A pressed button also has the mouse over it, so state 2 sets both hover and down.
        b.m_bHover = s >= 1;
        b.setDown(s == 2);
        g.Add(&b, QString::fromLatin1(hoverStates[s]));
    }
    {
        CHoverButton b(&host);
        b.setGeometry(0, 0, 112, 40);
        // No pictures are expected under these numbers, so the snapshot shows what the button
        // paints without them.
        b.SetBitmaps(99991, 99992, 99993);
        b.SetText(QStringLiteral("帮助 Help"));
        g.Add(&b, QStringLiteral("pictures missing"));
    }

    g.Row(QStringLiteral(
        "CGradientButton: common set-up 7,0,100,5,0xFF0000 / 7,8,100,100,0xEEE9EB / 1,8,10,50,0xEEE9EB"));
    struct Shade {
        int style, gran, high, col;
        unsigned colour;
        int icon;
        const char* text;
    } shades[] = {{7, 0, 100, 5, 0xFF0000, 0, "查询结果"},
                  {7, 0, 100, 5, 0xFF0000, 212, "关闭"},
                  {7, 8, 100, 100, 0xEEE9EB, 249, ""},
                  {1, 8, 10, 50, 0xEEE9EB, 224, "打开"}};
    const char* gradStates[] = {"normal", "hover", "pressed", "disabled"};
    for (const Shade& sh : shades)
        for (int s = 0; s < 4; ++s) {
            CGradientButton b(&host);
            // An entry with an empty text is an icon-only button and gets 40 pixels instead of
            // 100.
            b.setGeometry(0, 0, sh.text[0] ? 100 : 40, 30);
            b.SetText(QString::fromUtf8(sh.text));
            b.SetShade(sh.style, uint8_t(sh.gran), uint8_t(sh.high), uint8_t(sh.col), sh.colour);
            // Icon 0 in the table means that no icon is set.
            if (sh.icon)
                b.SetIcon(sh.icon);
            b.SetFlatFocus(1, 1);
            b.SetColor(3, 0x000000, 1);
            b.m_bMouseOnButton = s == 1 || s == 2;
            b.setDown(s == 2);
            b.setEnabled(s != 3);
            g.Add(&b, QString::fromLatin1(gradStates[s]));
        }

    g.Row(QStringLiteral("Icons 211 212 224 225 226 249 250 251 252 253"));
    for (int id : {211, 212, 224, 225, 226, 249, 250, 251, 252, 253}) {
        COwnerDrawButton b(&host);
        b.setGeometry(0, 0, 30, 26);
        b.SetIcon(id);
        g.Add(&b, QString::number(id));
    }

    g.Row(QStringLiteral("CListCtrlCl / CHeaderCtrlCl (row 25, fonts 16, header 219 step 2; second with "
                         "height x1.5, step 1)"));
    // Both lists are filled alike. They differ in the last argument of the header colour, 2 or 1,
    // and in the header height, which only the second one changes.
    for (int variant = 0; variant < 2; ++variant) {
        CListCtrlCl list(&host);
        list.setGeometry(0, 0, 500, 170);
        list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        list.SetRowHeight(25);
        list.SetHeaderFontHW(16, 0);
        list.SetHeaderBKColor(219, 219, 219, variant ? 1 : 2);
        if (variant)
            list.SetHeaderHeight(1.5f);
        list.SetFontHW(16, 0);
        list.InsertColumn(0, QStringLiteral("序号"), LVCFMT_CENTER, 50);
        list.InsertColumn(1, QStringLiteral("姓名 Name"), LVCFMT_LEFT, 150);
        list.InsertColumn(2, QStringLiteral("Votes"), LVCFMT_RIGHT, 90);
        list.InsertColumn(3, QStringLiteral("状态"), LVCFMT_CENTER, 80);
        const char* names[] = {"张伟", "Li Na", "王芳", "Chen Jie"};
        for (int r = 0; r < 4; ++r) {
            // The returned row is used for the other columns, so the texts land in the right line
            // even if the list places the item elsewhere.
            const int row = list.InsertItem(r, QString::number(r + 1));
            list.SetItemText(row, 1, QString::fromUtf8(names[r]));
            list.SetItemText(row, 2, QString::number((r + 3) * 17));
            list.SetItemText(row, 3, r % 2 ? QStringLiteral("已签到") : QStringLiteral("未签到"));
        }
        list.SelectItem(1);
        g.Add(&list, variant ? QStringLiteral("no focus, selected row 2") : QStringLiteral("selected row 2"));
    }

    g.Row(QStringLiteral("CColorCombo (closed: black, red, blue, disabled) and its sixteen entries"));
    for (int s = 0; s < 4; ++s) {
        CColorCombo combo(&host);
        combo.setGeometry(0, 0, 110, 24);
        // Colours are in COLORREF order with red in the lowest byte, so 0x0000FF is red and
        // 0xFF0000 is blue. The states 0 and 3 both select black.
        combo.SelectColor(s == 1 ? 0x0000FF : s == 2 ? 0xFF0000 : 0x000000);
        combo.setEnabled(s != 3);
        g.Add(&combo, s == 3 ? QStringLiteral("disabled") : QStringLiteral("selected"));
    }
    {
        // The entries are painted straight into an image, sixteen rows of 18 pixels or 288 in
        // height, so the list need not be opened.
        QImage entries(110, 16 * 18, QImage::Format_RGB32);
        CColorCombo combo(&host);
        QPainter p(&entries);
        for (int i = 0; i < 16; ++i)
            combo.DrawEntry(p, QRect(0, i * 18, 110, 18), i, i == 9, false);
        p.end();
        // Add takes only widgets, so a label carries the finished image into the gallery.
        QLabel shot(&host);
        shot.setPixmap(QPixmap::fromImage(entries));
        shot.resize(entries.size());
        g.Add(&shot, QStringLiteral("list, red selected"));
    }

    g.Row(QStringLiteral(
        "CHoldButton (up, held), CLabelStatic, CPictureStatic (with and without picture), CDialogToolBar"));
    for (int s = 0; s < 2; ++s) {
        CHoldButton b(QStringLiteral("◀ Left"), &host);
        b.setGeometry(0, 0, 70, 28);
        b.setDown(s == 1);
        g.Add(&b, s ? QStringLiteral("held") : QStringLiteral("up"));
    }
    {
        CLabelStatic label(QStringLiteral("12 张伟"), &host);
        label.setGeometry(0, 0, 80, 20);
        label.setAlignment(Qt::AlignCenter);
        g.Add(&label, QStringLiteral("label"));
        CPictureStatic photo(&host);
        photo.setGeometry(0, 0, 60, 80);
        photo.SetBitmap(LoadResImage(238));
        g.Add(&photo, QStringLiteral("picture, stretched"));
        CPictureStatic empty(&host);
        empty.setGeometry(0, 0, 60, 80);
        g.Add(&empty, QStringLiteral("no picture"));
        CDialogToolBar bar(&host);
        // One strip holds the ten toolbar pictures side by side in cells of 16 pixels. It starts
        // transparent, so the uncovered parts of the icons stay see-through.
        QImage strip(16 * 10, 16, QImage::Format_ARGB32_Premultiplied);
        strip.fill(Qt::transparent);
        QPainter p(&strip);
        int i = 0;
        for (int id : {211, 212, 224, 225, 226, 249, 250, 251, 252, 253})
            p.drawImage(QPoint(16 * i++, 0), LoadResImage(id));
        p.end();
        // The ten nonzero numbers match the ten cells of the strip; the two zeros have no picture
        // there.
        bar.SetButtons(strip, {1, 0, 2, 3, 4, 0, 5, 6, 7, 8, 9, 10});
        // Empty handlers are enough to make buttons 1 and 2 count as handled; the others show the
        // disabled look.
        bar.OnCommand(1, [] {});
        bar.OnCommand(2, [] {});
        // No layout sizes the bar, so it takes its preferred size here, once the buttons that
        // determine it are set.
        bar.resize(bar.sizeHint());
        g.Add(&bar, QStringLiteral("toolbar (unhandled buttons disabled)"));
    }

    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/controls-gallery.png");
    ASSERT_TRUE(g.Image().save(path, "PNG")) << path.toStdString();
    // A coarse guard against a blank or truncated file; the look itself is judged by eye.
    EXPECT_GT(QFileInfo(path).size(), 10000);
}
