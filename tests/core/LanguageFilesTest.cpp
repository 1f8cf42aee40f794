// Every section and key the code reads exists in all three language files, and the
// texts that the databases store agree between the sections that write and compare them.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include "core/ConfApp.h"
#include "core/UiText.h"
#include "platform/profile/Profile.h"
#include "support/TestSupport.h"

namespace {

// The first entry also serves as the reference when the files are compared with each other.
const char* const kFiles[] = {"/System/Menu/menu.ini", "/System/Menu/menu_e.ini", "/System/Menu/menu_p.ini"};

// These are the files of the distribution directory, not copies that a test may have changed.
QString LanguageFile(const char* rel) {
    return testsupport::DistDir() + QString::fromLatin1(rel);
}

// One call that reads a text; where holds the source path for the failure message.
struct Use {
    QString section, key, where;
};

// Searches the sources for calls of ReadUiText with two string literals and collects their
// arguments. A call whose section or key comes from a variable isn't found. Repeated uses stay in
// the list, so a missing key is reported for each place that reads it.
QList<Use> KeysReadByTheCode() {
    QList<Use> uses;
    // The raw string needs its own delimiter because the pattern itself contains a closing
    // parenthesis followed by a quote. The \s* parts also match line breaks, so a call spread over
    // several lines is found.
    const QRegularExpression call(QStringLiteral(R"re(ReadUiText\(\s*"([^"]+)"\s*,\s*"([^"]+)"\s*\))re"));
    QDirIterator it(testsupport::SourceDir() + "/src", {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // Comment lines are examples, not reads.
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        // Only lines that begin with // after trimming are dropped; code with a comment behind it
        // is kept. The rest is joined again so that the pattern can match across lines.
        lines.removeIf([](const QString& l) { return l.trimmed().startsWith(QLatin1String("//")); });
        const QString text = lines.join(u'\n');
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            uses.push_back({match.captured(1), match.captured(2), path});
        }
    }
    return uses;
}

TEST(LanguageFiles, EveryKeyTheCodeReadsExistsInAllThree) {
    const QList<Use> uses = KeysReadByTheCode();
    // Without this check a wrong source directory or a broken pattern would leave nothing to test,
    // and the loops below would pass.
    ASSERT_FALSE(uses.isEmpty());
    for (const char* rel : kFiles) {
        const QString file = LanguageFile(rel);
        ASSERT_TRUE(QFile::exists(file)) << rel;
        for (const Use& u : uses)
            EXPECT_FALSE(profile::GetString(file, u.section, u.key).isEmpty())
                << rel << ": [" << u.section.toStdString() << "] " << u.key.toStdString() << " read in "
                << u.where.toStdString();
    }
}

// A text stored by one form is compared with the text of another, so both keys must hold the same
// string within a language. Different languages may differ.
TEST(LanguageFiles, StoredTextsAgree) {
    struct Pair {
        const char *s1, *k1, *s2, *k2;
    };
    // The key spellings vary between the sections, for example DataYes and DateYes. They have to
    // match the files exactly.
    const Pair pairs[] = {
        {"FrmMeeMat", "DataYes", "FrmMeeVote", "DateYes"},
        {"FrmMeeMat", "DataYes", "FrmVoteput", "DateYes"},
        {"FrmMeeMat", "DataNo", "FrmMeeVote", "DateNo"},
        {"FrmMeeMat", "DataNo", "FrmVoteput", "DateNo"},
        {"FrmMeeMat", "cbVBaseOne", "FrmMeeVote", "cbBaseOne"},
        {"FrmMeeMat", "cbVBaseTwo", "FrmMeeVote", "cbBaseTwo"},
        {"FrmMeeMat", "cbVAberOne", "FrmMeeVote", "cbAbetOne"},
        {"FrmMeeMat", "cbVAberTwo", "FrmMeeVote", "cbAbetTwo"},
        {"FrmManChe", "MsgScrView9", "FrmRegque", "MsgClew17"},
        {"FrmManChe", "MsgScrView10", "FrmRegque", "MsgClew18"},
    };
    for (const char* rel : kFiles) {
        const QString file = LanguageFile(rel);
        for (const Pair& p : pairs) {
            const QString a = profile::GetString(file, p.s1, p.k1);
            const QString b = profile::GetString(file, p.s2, p.k2);
            // Two missing keys would both read as empty and compare equal, so the first is also
            // required to have a text.
            EXPECT_FALSE(a.isEmpty()) << rel << " " << p.s1 << "/" << p.k1;
            EXPECT_EQ(a, b) << rel << ": " << p.s1 << "/" << p.k1 << " vs " << p.s2 << "/" << p.k2;
        }
        QSet<QString> voteTypes;
        for (int i = 1; i <= 7; ++i) {
            const QString t = profile::GetString(file, "Public", QStringLiteral("VoteType%1").arg(i));
            EXPECT_FALSE(t.isEmpty()) << rel << " VoteType" << i;
            // The set drops duplicates: if two of the seven types had the same text, its size
            // would be 6.
            voteTypes.insert(t);
        }
        EXPECT_EQ(voteTypes.size(), 7) << rel << ": the vote types must be told apart by their texts";
        // Stored texts must fit their columns: VoteState varchar(6).
        EXPECT_LE(profile::GetString(file, "FrmMeeMat", "DataYes").size(), 6) << rel;
        // size() counts UTF-16 units, so a Chinese character from the basic plane counts as one,
        // like a Latin letter.
        EXPECT_LE(profile::GetString(file, "FrmMeeMat", "DataNo").size(), 6) << rel;
    }
}

// Texts are read at most 255 characters long, and the labels handed to printing are cut to
// 39 (the print record's fields): a longer text would show cut mid-sentence.
TEST(LanguageFiles, TextsKeepToTheLengthsTheyAreReadAndHandedOnWith) {
    for (const char* rel : kFiles) {
        const QString file = LanguageFile(rel);
        for (const QString& s : profile::Sections(file))
            for (const QString& k : profile::Keys(file, s)) {
                const QString text = profile::GetString(file, s, k, QString(), 100000);
                const bool printLabel =
                    s == QLatin1String("FrmVoteput") && k.startsWith(QLatin1String("szTag"));
                EXPECT_LE(text.size(), printLabel ? 39 : 255)
                    << rel << " [" << s.toStdString() << "] " << k.toStdString() << ": "
                    << text.toStdString();
            }
    }
}

// Keys are compared section by section, so a key moved to another section is reported even if the
// total is unchanged. The first file is also compared with itself, which always holds.
TEST(LanguageFiles, ThreeFilesHaveTheSameSectionsAndKeys) {
    const QString base = LanguageFile(kFiles[0]);
    for (const char* rel : kFiles) {
        const QString file = LanguageFile(rel);
        EXPECT_EQ(profile::Sections(file), profile::Sections(base)) << rel;
        for (const QString& s : profile::Sections(base))
            EXPECT_EQ(profile::Keys(file, s), profile::Keys(base, s))
                << rel << " [" << s.toStdString() << "]";
    }
}

// Writes probe entries into the program directory's own menu.ini and reads them back through
// ReadUiText.
TEST(ReadUiText, EdgeCases) {
    testsupport::ProgramDir pd;
    const QString file = pd.File("/System/Menu/menu.ini");
    ASSERT_TRUE(profile::WriteString(file, "FrmSysset", "MsgClew", "提示"));
    ASSERT_TRUE(profile::WriteString(file, "Probe", "Exact", QString(255, u'x')));
    // The value has 257 characters; reading returns the first 255 and drops the two z. The entry
    // of exactly 255 comes back whole.
    ASSERT_TRUE(profile::WriteString(file, "Probe", "Long", QString(255, u'y') + "zz"));
    ASSERT_TRUE(profile::WriteString(file, "Probe", "Percent", "%d%%s"));
    // The space behind the key is ignored, so the entry written as MsgClew is found.
    EXPECT_EQ(ReadUiText("FrmSysset", "MsgClew "), QStringLiteral("提示"));
    EXPECT_EQ(ReadUiText("Probe", "Exact"), QString(255, u'x'));
    EXPECT_EQ(ReadUiText("Probe", "Long"), QString(255, u'y'));
    // Percent signs come back unchanged; the text isn't treated as a format here.
    EXPECT_EQ(ReadUiText("Probe", "Percent"), "%d%%s");
    EXPECT_EQ(ReadUiText("Probe", "Missing"), "");
    pd.UseLanguage("");
    EXPECT_EQ(ReadUiText("FrmSysset", "MsgClew"), "");
    // The key that gave a text above now reads as empty, so the lookup follows the language file
    // currently chosen and doesn't keep earlier texts.
    pd.UseLanguage("/System/Menu/none.ini");
    EXPECT_EQ(ReadUiText("FrmSysset", "MsgClew"), "");
}

} // namespace
