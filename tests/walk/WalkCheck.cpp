#include "walk/WalkCheck.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>

#include "controls/HeaderCtrlCl.h"
#include "controls/OwnerDrawButton.h"
#include "controls/RoundButton.h"
#include "screen/ResultChartModel.h"

namespace walk {

namespace {

// Texts fixed in another language on purpose: the whole text, or (for a Latin word in
// the Chinese interfaces) the word. Each says why; nothing else may pass.
struct FixedText {
    const char* text;
    const char* why;
};
constexpr FixedText kFixedTexts[] = {
    // The spreadsheet format's name, written in Latin letters in every language file.
    {"Excel", "name of the spreadsheet format"},
    // The two camera protocols of the video page, known by these names on every camera.
    {"PELCOD", "camera protocol name"},
    {"VISCA", "camera protocol name"},
    // The insert display's title once it sent its text: "MyRtf - " and the file's path,
    // a fixed text of the display's definition.
    {"MyRtf", "insert display's fixed title"},
    // The file name pattern of the workbook choosers ("*.xlsx"), the same in every language.
    {"xlsx", "file name pattern"},
    // The colour chooser's field for a colour as web pages write it, named so by Qt's own
    // Chinese catalogue.
    {"HTML", "name of the colour notation"},
};

bool IsFixed(const QString& textOrWord) {
    for (const FixedText& f : kFixedTexts)
        if (textOrWord == QString::fromUtf8(f.text))
            return true;
    return false;
}

// CJK ideographs, their punctuation, kana and the full-width forms.
const QRegularExpression& Cjk() {
    static const QRegularExpression re(
        QStringLiteral("[\\x{2E80}-\\x{2FDF}\\x{3000}-\\x{30FF}\\x{3400}-\\x{4DBF}\\x{4E00}-\\x{9FFF}"
                       "\\x{F900}-\\x{FAFF}\\x{FE30}-\\x{FE4F}\\x{FF00}-\\x{FFEF}]"));
    return re;
}
const QRegularExpression& LatinWord() {
    static const QRegularExpression re(QStringLiteral("[A-Za-z]{4,}"));
    return re;
}

QString PlainText(const QLabel* label) {
    const QString t = label->text();
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(t)))
        return QTextDocumentFragment::fromHtml(t).toPlainText();
    if (!label->buddy())
        return t;
    // A label with a buddy shows its mnemonic underlined: "&N" is drawn "N", "&&" "&".
    QString shown;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] == u'&' && i + 1 < t.size())
            ++i;
        shown += t[i];
    }
    return shown;
}

QString AccessibleText(QWidget* w, QAccessible::Text which) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(which) : QString();
}
QAccessible::Role RoleOf(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->role() : QAccessible::NoRole;
}

// The inner parts of a compound control (a combo's list and field, a spin box's field,
// a view's scroll bars and viewport) are not controls of their own.
bool IsInnerPart(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p))
            return true;
        if (p->isWindow())
            break;
    }
    if (qobject_cast<QScrollBar*>(w))
        return true;
    if (w->inherits("QTableCornerButton"))
        return true;
    if (qobject_cast<QHeaderView*>(w))
        return true;
    return false;
}

// A control the operator works with: it needs a name.
bool IsControl(QWidget* w) {
    if (IsInnerPart(w))
        return false;
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
           qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
           qobject_cast<QAbstractSlider*>(w);
}

// Whether a widget and all its parents up to the window are shown.
bool Visible(QWidget* w, QWidget* window) {
    return w == window ? window->isVisible() || !window->isHidden() : w->isVisibleTo(window);
}

QString RoleName(QAccessible::Role r) {
    return QString::number(int(r));
}

} // namespace

// The label's text must fit the label, and no control may cover where it is drawn.
void Checker::Room(const QString& where, const QString& who, QLabel* label, const QString& text,
                   QWidget* window) {
    const QFontMetrics fm(label->font());
    const int m = label->margin();
    const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
    const QRect need =
        label->wordWrap()
            ? fm.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
            : fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop, text);
    const bool tooTall = (label->wordWrap() || text.contains(u'\n')) && need.height() > room.height();
    // A text made smaller to fit stays readable: at least four fifths of its own size.
    if (const QVariant own = label->property("fitOwnFont"); own.isValid()) {
        const QFont ownFont = own.value<QFont>();
        const double ownSize = ownFont.pixelSize() > 0 ? ownFont.pixelSize() : ownFont.pointSizeF();
        const double size =
            label->font().pixelSize() > 0 ? label->font().pixelSize() : label->font().pointSizeF();
        if (size < ownSize * 0.8)
            Fail(where, who,
                 QStringLiteral("label text \"%1\" is drawn at %2 of its own size %3")
                     .arg(text)
                     .arg(size)
                     .arg(ownSize));
    }
    if (need.width() > room.width() || tooTall)
        Fail(where, who,
             QStringLiteral("label text \"%1\" needs %2x%3, the label has %4x%5")
                 .arg(text)
                 .arg(need.width())
                 .arg(need.height())
                 .arg(room.width())
                 .arg(room.height()));
    QWidget* parent = label->parentWidget();
    if (!parent)
        return;
    const QRect drawn =
        QStyle::alignedRect(label->layoutDirection(),
                            QStyle::visualAlignment(label->layoutDirection(), label->alignment()),
                            need.size().boundedTo(room.size()), room)
            .translated(label->pos());
    for (QObject* o : parent->children()) {
        auto* other = qobject_cast<QWidget*>(o);
        if (!other || other == label || other->isWindow() || !other->isVisibleTo(window) || !IsControl(other))
            continue;
        const QRect overlap = other->geometry().intersected(drawn);
        if (overlap.width() > 2 && overlap.height() > 2)
            Fail(where, who, QStringLiteral("label text \"%1\" is covered by %2").arg(text, Describe(other)));
    }
}

// A caption drawn on the button fits it: the button's width less its frame (a check box
// or radio button: less its indicator and the space after it).
void Checker::ButtonRoom(const QString& where, const QString& who, QAbstractButton* b) {
    const QString text = b->text();
    if (text.isEmpty() || b->inherits("CHoverButton") || qobject_cast<QToolButton*>(b))
        return; // a picture button: its caption is its name, not drawn
    QFont font = b->font();
    int room = b->width() - 4;
    // The program's own buttons draw the caption in their caption room and font.
    if (auto* round = qobject_cast<CRoundButton*>(b)) {
        font = round->CaptionFont();
        room = b->width() - 2 * CRoundButton::kCaptionMargin;
    } else if (auto* owner = qobject_cast<COwnerDrawButton*>(b)) {
        font = owner->CaptionFont();
        room = owner->CaptionRect().width();
    }
    const QFontMetrics fm(font);
    const int need = fm.horizontalAdvance(text);
    if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
        room = b->width() - b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) -
               b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
    if (need > room)
        Fail(where, who,
             QStringLiteral("caption \"%1\" needs %2 pixels, the button has %3")
                 .arg(text)
                 .arg(need)
                 .arg(room));
}

QString LanguageFile(Language language) {
    switch (language) {
    case Language::SimplifiedChinese:
        return QStringLiteral("/System/Menu/menu.ini");
    case Language::English:
        return QStringLiteral("/System/Menu/menu_e.ini");
    case Language::TraditionalChinese:
        return QStringLiteral("/System/Menu/menu_p.ini");
    }
    return {};
}

const char* LanguageName(Language language) {
    switch (language) {
    case Language::SimplifiedChinese:
        return "SimplifiedChinese";
    case Language::English:
        return "English";
    case Language::TraditionalChinese:
        return "TraditionalChinese";
    }
    return "";
}

QString Describe(QWidget* w) {
    QString d = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        d += QStringLiteral(" #") + w->objectName();
    const QString name = AccessibleText(w, QAccessible::Name);
    if (!name.isEmpty())
        d += QStringLiteral(" \"") + name + QStringLiteral("\"");
    if (w->parentWidget() && !w->isWindow())
        d += QStringLiteral(" at (%1,%2 %3x%4)").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
    return d;
}

void Checker::AddData(const QStringList& texts) {
    for (const QString& t : texts)
        if (!t.isEmpty())
            m_data.insert(t);
}

QString Checker::TextFault(const QString& text) const {
    if (text.trimmed().isEmpty() || IsFixed(text.trimmed()) || m_data.contains(text.trimmed()))
        return {};
    // A text made only of data and separators (a cell "3 - Li") is data too.
    QString rest = text;
    QStringList data(m_data.begin(), m_data.end());
    std::sort(data.begin(), data.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& d : data) // the longest first: a path before the folder it starts with
        if (d.size() > 1)
            rest.replace(d, QStringLiteral(" "));
    if (m_language == Language::English) {
        const QRegularExpressionMatch m = Cjk().match(rest);
        if (m.hasMatch())
            return QStringLiteral("CJK character '%1' in the English interface").arg(m.captured());
        return {};
    }
    auto it = LatinWord().globalMatch(rest);
    while (it.hasNext()) {
        const QString word = it.next().captured();
        if (!IsFixed(word))
            return QStringLiteral("Latin word '%1' in the Chinese interface").arg(word);
    }
    return {};
}

void Checker::Fail(const QString& where, const QString& control, const QString& what) {
    m_findings << QStringLiteral("[%1] %2: %3").arg(where, control, what);
}

void Checker::Text(const QString& where, const QString& control, const QString& kind, const QString& text) {
    if (text.isEmpty())
        return;
    ++m_texts;
    const QString fault = TextFault(text);
    // One finding for a text however many of the control's properties hold it.
    if (!fault.isEmpty() && !m_reported.contains(where + control + text)) {
        m_reported.insert(where + control + text);
        Fail(where, control, QStringLiteral("%1 \"%2\": %3").arg(kind, text, fault));
    }
}

void Checker::Message(const ui::MessageBoxRequest& box, const QString& where) {
    Text(where, QStringLiteral("message box"), QStringLiteral("caption"), box.caption);
    Text(where, QStringLiteral("message box"), QStringLiteral("text"), box.text);
    if (box.caption.trimmed().isEmpty())
        Fail(where, QStringLiteral("message box \"") + box.text + QStringLiteral("\""),
             QStringLiteral("no caption"));
}

void Checker::Chart(const ResultChartModel& chart, const QString& where) {
    ++m_windows;
    const QString who = QStringLiteral("chart");
    Text(where, who, QStringLiteral("chart title"), chart.Title());
    Text(where, who, QStringLiteral("chart caption"), chart.Caption());
    for (int i = 0; i < 3; ++i)
        Text(where, who, QStringLiteral("chart line"), chart.Line(i));
    for (const QString& label : chart.Data2().split(u':'))
        Text(where, who, QStringLiteral("chart label"), label);
    for (const QString& label : chart.BarLabels() + chart.PieLabels())
        Text(where, who, QStringLiteral("chart label"), label);
}

void Checker::Menu(const QMenu* menu, const QString& where) {
    ++m_windows;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        const QString who = QStringLiteral("menu command \"%1\"").arg(a->text());
        if (a->text().trimmed().isEmpty())
            Fail(where, who, QStringLiteral("command without a text"));
        Text(where, who, QStringLiteral("menu command"), a->text());
        if (a->toolTip() != a->text())
            Text(where, who, QStringLiteral("tool tip"), a->toolTip());
    }
}

void Checker::Window(QWidget* window, const QString& where) {
    ++m_windows;
    const QString title =
        QStringLiteral("%1 (%2)").arg(where, QString::fromLatin1(window->metaObject()->className()));
    if (window->isWindow())
        Text(title, QStringLiteral("window"), QStringLiteral("title"), window->windowTitle());

    QList<QWidget*> widgets{window};
    widgets += window->findChildren<QWidget*>();
    QMap<QPair<QString, QAccessible::Role>, QWidget*> names;
    for (QWidget* w : widgets) {
        if (!Visible(w, window))
            continue;
        // A window of its own (a popup, a modal child) is judged on its own.
        if (w != window && w->isWindow())
            continue;
        const QString who = Describe(w);
        const QString name = AccessibleText(w, QAccessible::Name);
        Text(title, who, QStringLiteral("accessible name"), name);
        Text(title, who, QStringLiteral("accessible description"),
             AccessibleText(w, QAccessible::Description));
        Text(title, who, QStringLiteral("tool tip"), w->toolTip());

        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = PlainText(label);
            Text(title, who, QStringLiteral("label"), text);
            if (!text.trimmed().isEmpty() && label->pixmap().isNull())
                Room(title, who, label, text, window);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            Text(title, who, QStringLiteral("caption"), b->text());
            ButtonRoom(title, who, b);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            Text(title, who, QStringLiteral("group title"), g->title());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                Text(title, who, QStringLiteral("tab"), tabs->tabText(i));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i) {
                // An entry shown as a picture (a colour) is named through its accessible text.
                const QString entry = combo->itemText(i).isEmpty()
                                          ? combo->itemData(i, Qt::AccessibleTextRole).toString()
                                          : combo->itemText(i);
                if (entry.trimmed().isEmpty())
                    Fail(title, who, QStringLiteral("combo entry %1 without a name").arg(i));
                Text(title, who, QStringLiteral("combo entry"), entry);
            }
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            // What a field holds is data (typed or stored); its hint is not.
            Text(title, who, QStringLiteral("field hint"), line->placeholderText());
        } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
            if (auto* header = qobject_cast<CHeaderCtrlCl*>(table->horizontalHeader())) {
                for (const QString& h : header->m_headings)
                    Text(title, who, QStringLiteral("list heading"), h);
            }
            for (int c = 0; c < table->columnCount(); ++c)
                Text(title, who, QStringLiteral("list heading"),
                     table->model()->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    if (table->item(r, c))
                        Text(title, who, QStringLiteral("list cell"), table->item(r, c)->text());
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            for (int r = 0; r < list->count(); ++r)
                Text(title, who, QStringLiteral("list entry"), list->item(r)->text());
        }

        if (!IsControl(w))
            continue;
        if (name.trimmed().isEmpty()) {
            Fail(title, who, QStringLiteral("control without an accessible name"));
            continue;
        }
        const auto key = qMakePair(name, RoleOf(w));
        if (QWidget* first = names.value(key)) {
            Fail(title, who,
                 QStringLiteral("same accessible name and role (%1) as %2")
                     .arg(RoleName(key.second), Describe(first)));
            continue;
        }
        names.insert(key, w);
    }
}

QString Checker::Report() const {
    return QStringLiteral("%1 finding(s) in %2:\n  ")
               .arg(m_findings.size())
               .arg(QString::fromLatin1(LanguageName(m_language))) +
           m_findings.join(QStringLiteral("\n  "));
}

} // namespace walk
