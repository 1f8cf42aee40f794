#pragma once
// The checks of the language walk, applied to one window as it stands on screen:
//
//     walk::Checker check(walk::Language::English);
//     check.Window(&dlg, "settings / basic page");   // every visible control of the window
//     check.Message(box);                             // a message box the walk met
//     EXPECT_TRUE(check.Findings().isEmpty()) << check.Report().toStdString();
//
// - Texts: every visible text (window title, label, caption, group title, tab, combo
//   entry, list heading and cell, tool tip) and every accessible name and description.
//   In English no text may hold a CJK character; in the Chinese interfaces no text may
//   hold a Latin word of more than three letters. Data the walk put in itself (names
//   of meetings and delegates, fonts of the machine) is told apart by the walk's data
//   list; the few texts fixed in another language on purpose are in kFixedTexts.
// - Names: every visible button and field (line, text and date fields, combos, spin
//   boxes, lists and tables, sliders) has an accessible name, and no two of one
//   window share name and role.
// - Room: a label's text is not wider (or, wrapped, taller) than the label, no control
//   lies over the part of a label where its text is drawn, and a caption drawn on a
//   button fits the button.
//
// Other helpers add dialogs and messages: a walk that fails names the language, the
// window, the control and the text. A text fixed in another language on purpose goes
// into kFixedTexts (WalkCheck.cpp) with the reason; nothing else may pass.
//
// A finding names the window, the control (class, object name, accessible name) and the
// text.
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/ui/MessageBox.h"

class QAbstractButton;
class QLabel;
class ResultChartModel;
class QMenu;
class QWidget;

namespace walk {

enum class Language { SimplifiedChinese, English, TraditionalChinese };

// The language file of the language, relative to the program directory.
QString LanguageFile(Language language);
const char* LanguageName(Language language);

class Checker {
public:
    explicit Checker(Language language) : m_language(language) {}

    // Texts the walk itself put into the databases and files (exact whole texts, or
    // texts that only consist of them), never judged by language.
    void AddData(const QStringList& texts);

    // Every visible control of the window (a top-level window, or a page shown in one).
    void Window(QWidget* window, const QString& where);
    // A message box the walk caused.
    void Message(const ui::MessageBoxRequest& box, const QString& where);
    // The commands of a menu (texts and tool tips; separators have none).
    void Menu(const QMenu* menu, const QString& where);
    // The words a result chart draws (title, caption, text lines, labels of the bars,
    // slices and table): drawn, not widgets, so they are judged from the chart's model.
    void Chart(const ResultChartModel& chart, const QString& where);

    const QStringList& Findings() const { return m_findings; }
    QString Report() const;
    // How many windows and texts were looked at (a walk that saw nothing proves nothing).
    int WindowsSeen() const { return m_windows; }
    int TextsSeen() const { return m_texts; }

    // The language rule alone: what is wrong with the text in this language (empty: none).
    QString TextFault(const QString& text) const;

private:
    void Text(const QString& where, const QString& control, const QString& kind, const QString& text);
    void Fail(const QString& where, const QString& control, const QString& what);
    void ButtonRoom(const QString& where, const QString& who, QAbstractButton* b);
    void Room(const QString& where, const QString& who, QLabel* label, const QString& text, QWidget* window);

    Language m_language;
    QSet<QString> m_data;
    QStringList m_findings;
    QSet<QString> m_reported;
    int m_windows = 0;
    int m_texts = 0;
};

// A short description of a control for findings: class, object name, accessible name.
QString Describe(QWidget* w);

} // namespace walk
