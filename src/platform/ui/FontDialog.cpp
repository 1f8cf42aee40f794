#include "platform/ui/FontDialog.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <climits>
#include <cstdlib>
#include <utility>

#include "platform/ui/ColorDialog.h"

namespace ui {
namespace {

// A label's text as a name: no mnemonic ampersand, no colon at its end.
QString NameOfLabel(const QString& text) {
    QString name;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        name += text[i];
    }
    name = name.trimmed();
    while (name.endsWith(u':') || name.endsWith(u'：'))
        name.chop(1);
    return name.trimmed();
}

// The chooser's family, style and size columns (a field above a list) are labelled for
// the eye only: the field and the list of each column are named after its label for
// assistive technology.
void NameFontLists(QFontDialog* fonts) {
    fonts->ensurePolished();
    if (fonts->layout())
        fonts->layout()->activate(); // the columns get their places
    QList<QWidget*> parts;
    for (QWidget* w : fonts->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w))
            parts << w;
    for (QLabel* label : fonts->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        QWidget* buddy = label->buddy();
        if (!parts.contains(buddy))
            continue;
        const QString name = NameOfLabel(label->text());
        for (QWidget* w : parts)
            if (w->accessibleName().isEmpty() && w->x() == buddy->x())
                w->setAccessibleName(name);
    }
}

// The font as the toolkit's chooser must be given it to open on it: the face that is
// drawn (a face that is not installed is shown as its substitute) and the style by the
// face's own name for it. Without a style name the chooser looks the style up by its
// words in the interface language, finds none in the face's list and opens on the
// list's first style (bold italic for some faces).
QFont ChooserFont(const QFont& font) {
    QFont out = font;
    QString family = font.families().value(0, font.family());
    if (!QFontDatabase::hasFamily(family))
        family = QFontInfo(font).family();
    out.setFamilies({family});
    QString best;
    int bestDistance = INT_MAX;
    for (const QString& style : QFontDatabase::styles(family)) {
        const int distance = std::abs(QFontDatabase::weight(family, style) - font.weight()) +
                             (QFontDatabase::italic(family, style) != font.italic() ? 10000 : 0);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = style;
        }
    }
    if (!best.isEmpty())
        out.setStyleName(best);
    return out;
}

// The toolkit's font chooser (face, style, size, underline, strike-out) embedded in a
// dialog of our own that adds the text colour. Enter and Escape in the embedded chooser
// are the whole dialog's OK and Cancel.
std::optional<FontChoice> RealFontDialog(const FontDialogRequest& r) {
    QDialog dialog(r.parent);
    dialog.setWindowTitle(QFontDialog::tr("Select Font"));
    auto* layout = new QVBoxLayout(&dialog);

    auto* fonts = new QFontDialog(ChooserFont(r.initial.font), &dialog);
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    layout->addWidget(fonts);
    NameFontLists(fonts);
    QObject::connect(fonts, &QDialog::accepted, &dialog, &QDialog::accept);
    QObject::connect(fonts, &QDialog::rejected, &dialog, &QDialog::reject);
    // What it shows as opened: when that is what comes back, nothing was changed and
    // the font stays as it was (a size between the chooser's whole sizes too).
    const QFont opened = fonts->currentFont();

    COLORREF colour = r.initial.color & 0xFFFFFF;
    auto* row = new QHBoxLayout;
    auto* swatch = new QLabel(&dialog);
    swatch->setFixedSize(40, 20);
    swatch->setAutoFillBackground(true);
    auto paintSwatch = [swatch, &colour] {
        QPalette p = swatch->palette();
        p.setColor(QPalette::Window, ToQColor(colour));
        swatch->setPalette(p);
    };
    paintSwatch();
    auto* pick = new QPushButton(QColorDialog::tr("Select Color"), &dialog);
    QObject::connect(pick, &QPushButton::clicked, &dialog, [&] {
        if (auto c = ChooseColor(&dialog, colour)) {
            colour = *c;
            paintSwatch();
        }
    });
    row->addWidget(swatch);
    row->addWidget(pick);
    row->addStretch();
    layout->addLayout(row);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = fonts->currentFont();
    return FontChoice{chosen == opened ? r.initial.font : chosen, colour};
}

FontDialogHandler& CurrentFontDialog() {
    static FontDialogHandler h;
    return h;
}

} // namespace

std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& initial) {
    FontDialogRequest r{parent, initial};
    if (const auto& h = CurrentFontDialog())
        return h(r);
    return RealFontDialog(r);
}

FontDialogHandler SetFontDialogHandler(FontDialogHandler handler) {
    return std::exchange(CurrentFontDialog(), std::move(handler));
}

} // namespace ui
