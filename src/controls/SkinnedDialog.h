#pragma once
// The skeleton every skinned dialog and page of the program shares.
//
//     class CFooDlg : public CSkinnedDialog {
//         CFooDlg(QWidget* parent) : CSkinnedDialog(parent) {
//             setFixedSize(1024, 741);                 // the size is the dialog's own
//             SetSkinPicture(192, QColor(0xEB, 0xE9, 0xEE));
//             m_pTitle = AddLabel({20, 10, 300, 24}, ReadUiText("FrmFoo", "IDC_TITLE"),
//                                 ui::MakeFont(QStringLiteral("微软雅黑"), 12));
//         }
//     };
//
// - The skin (a picture by resource id, or a file) is decoded on the first paint (a
//   picture by id once per process, shared by every dialog that shows it) and drawn
//   from the top-left corner, clipped to the dialog's own rectangle; where it is
//   missing or smaller than the dialog, the fill colour shows.
// - Enter and Escape are swallowed anywhere in the dialog (FilterDialogKeys).
// - AddLabel makes a static text drawn transparent on the skin.
// - Results: a module dialog ends with done(ui::IDOK) or done(ui::IDCANCEL); the close
//   box (reject) ends it with ui::IDCANCEL, never with QDialog::Rejected (0).
// - A page embedded in its module passes Qt::Widget as flags (PageFlags()).
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QRect>

class QLabel;

class CSkinnedDialog : public QDialog {
    Q_OBJECT
public:
    // Title, system menu and close box: a modal dialog of its own.
    static Qt::WindowFlags DialogFlags();
    // A page: a child window inside its module dialog.
    static Qt::WindowFlags PageFlags() { return Qt::Widget; }

    // Enter and Escape: swallowed (every skinned dialog and page), or left to the
    // toolkit (the main window, whose Escape ends the program).
    enum class DialogKeys { Swallowed, Default };

    explicit CSkinnedDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = DialogFlags(),
                            DialogKeys keys = DialogKeys::Swallowed);
    ~CSkinnedDialog() override;

    // The skin: a picture of System/res by id, or a file (a full path; an empty or
    // missing file leaves only the fill). The fill colour is painted wherever the
    // picture does not reach. The picture is read when it is first needed.
    void SetSkinPicture(int id, const QColor& fill);
    void SetSkinFile(const QString& path, const QColor& fill);
    void SetSkinFill(const QColor& fill);
    // The skin picture (read now if it was not yet); null when there is none.
    const QImage& Skin() const;
    QColor SkinFill() const { return m_fill; }

    // A static text on the skin: transparent background, the given font and colour.
    QLabel* AddLabel(const QRect& rect, const QString& text, const QFont& font,
                     const QColor& color = Qt::black, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the skin is read from, until the first paint reads it.
    int m_nSkinId = 0;
    QString m_strSkinFile;
    mutable bool m_bFirstPaint = false;
    mutable QImage m_skin;
    QColor m_fill = QColor(0xEB, 0xE9, 0xEE);
};

// One control's place in a dialog's table of places (see the main window's kPlaces).
struct ControlPlace {
    int id;
    int x, y, w, h;
    QRect Rect() const { return QRect(x, y, w, h); }
};

// The rectangle of the control with that id in the table (an empty one if absent).
template <size_t N> QRect PlaceOf(const ControlPlace (&places)[N], int id) {
    for (const ControlPlace& p : places)
        if (p.id == id)
            return p.Rect();
    return QRect();
}
