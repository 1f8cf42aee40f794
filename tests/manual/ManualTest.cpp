// The operator's manual as the build delivers it: read back with poppler's pdftotext,
// pdfinfo and pdfimages, and compared with the picture manifest of the shots tool.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "core/UiText.h"
#include "support/QtPrinters.h"
#include "support/TestSupport.h"

namespace {

QString ManualPath() {
    return testsupport::DistDir() + QStringLiteral("/电脑管理软件使用说明书.pdf");
}

QString ShotsDir() {
    return QStringLiteral(SYSTEM_SHOTS_DIR);
}

// Standard output of a poppler tool on the manual (a failure fails the test).
QString Poppler(const QString& tool, QStringList args) {
    QProcess p;
    p.start(tool, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << tool.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << tool.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of the manual with every blank removed, so that a caption broken across a
// line still matches.
QString ManualText() {
    QString text = Poppler(QStringLiteral("pdftotext"), {ManualPath(), QStringLiteral("-")});
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

QString Sha256(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable ") + path + QLatin1Char('>');
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex());
}

struct Manifest {
    QString build;
    struct Shot {
        QString name, size, sha256;
    };
    QList<Shot> shots;
    QStringList missing;
};

Manifest ReadManifest() {
    Manifest m;
    QFile f(ShotsDir() + QStringLiteral("/manifest.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QStringList w = QString::fromUtf8(raw).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (w.size() == 2 && w[0] == QLatin1String("build"))
            m.build = w[1];
        else if (w.size() == 4 && w[0] == QLatin1String("shot"))
            m.shots.push_back({w[1], w[2], w[3]});
        else if (w.size() == 2 && w[0] == QLatin1String("missing"))
            m.missing << w[1];
        else if (!w.isEmpty())
            ADD_FAILURE() << "manifest line: " << raw.toStdString();
    }
    return m;
}

// The manual's number of pages (pdfinfo).
int PageCount() {
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = pages.match(Poppler(QStringLiteral("pdfinfo"), {ManualPath()}));
    EXPECT_TRUE(m.hasMatch());
    return m.captured(1).toInt();
}

// The text of one page (counted from 1) in the order it is drawn (a table cell by cell),
// without blanks and line breaks, and without its page number (drawn last).
QString PageText(int page) {
    QString text = Poppler(QStringLiteral("pdftotext"),
                           {QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(page),
                            QStringLiteral("-l"), QString::number(page), ManualPath(), QStringLiteral("-")});
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    const QString number = QString::number(page);
    EXPECT_TRUE(text.endsWith(number)) << "page " << page << " ends without its number";
    if (text.endsWith(number))
        text.chop(number.size());
    return text;
}

// The page (counted from 1) of every picture, in the order they are drawn (pdfimages).
QList<int> PicturePages() {
    QList<int> pages;
    const QStringList rows = Poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), ManualPath()})
                                 .split(QLatin1Char('\n'));
    for (const QString& row : rows) {
        const QStringList cols = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cols.size() > 4 && cols[2] == QLatin1String("image"))
            pages << cols[0].toInt();
    }
    return pages;
}

QString ManualSource() {
    QFile f(testsupport::SourceDir() + QStringLiteral("/resources/help/manual.html"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

// The picture names the manual's text places.
QStringList PlacedInSource() {
    QFile f(testsupport::SourceDir() + QStringLiteral("/resources/help/manual.html"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList names;
    static const QRegularExpression shot(QStringLiteral("<!--\\s*shot\\s+(\\S+)\\s"));
    auto it = shot.globalMatch(QString::fromUtf8(f.readAll()));
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

} // namespace

TEST(Manual, HasASectionPerModuleInTheOrderTheOperatorMeetsThem) {
    const QString text = ManualText();
    const char* const headings[] = {
        "1.安装与启动",
        "1.3程序目录",
        "1.4串口和主机",
        "2.登录与主窗口",
        "2.1登录",
        "2.2连接主机",
        "2.3主窗口",
        "3.线路检测",
        "4.会前准备",
        "4.1会议",
        "4.2会议横幅与文本编辑器",
        "4.3议题",
        "4.4候选人",
        "4.5代表信息",
        "4.6代表的导入和导出",
        "5.召开会议",
        "5.1代表签到",
        "5.2表决",
        "5.3结果窗口",
        "5.4按键监视",
        "5.5大会讨论和座位图",
        "5.6摄像机",
        "5.7文稿导读",
        "5.8插入显示",
        "6.会后处理",
        "6.1签到查询",
        "6.2表决结果查询",
        "6.3导出和打印",
        "7.系统设置",
        "7.1基本设置",
        "7.2视频设置",
        "7.3会场设置（座位布局）",
    };
    qsizetype from = 0;
    for (const char* h : headings) {
        const qsizetype at = text.indexOf(QString::fromUtf8(h), from);
        EXPECT_GE(at, 0) << "section " << h << " missing or out of order";
        if (at >= 0)
            from = at;
    }
    // The text reads back as the characters written (no Kangxi radical in place of an
    // ideograph), so a search in the manual finds what the operator types.
    static const QRegularExpression radical(QStringLiteral("[\\x{2F00}-\\x{2FDF}\\x{2E80}-\\x{2EFF}]"));
    EXPECT_FALSE(text.contains(radical));
    // Every vote type of the program is explained.
    testsupport::ProgramDir pd;
    for (int i = 1; i <= 7; ++i) {
        const QString type = ReadUiText(QStringLiteral("Public"), QStringLiteral("VoteType%1").arg(i));
        ASSERT_FALSE(type.isEmpty());
        EXPECT_TRUE(text.contains(type)) << type.toStdString();
    }
}

TEST(Manual, NamesEveryModuleButtonOfTheMainWindow) {
    testsupport::ProgramDir pd;
    const QString text = ManualText();
    const char* const keys[] = {"IDC_STATIC_BTNLISTIST",   "IDC_STATIC_BTNMEEFIT", "IDC_STATIC_BTNMEESTART",
                                "IDC_STATIC_BTNMEEMANAGE", "IDC_STATIC_BTNSYSET",  "IDC_STATIC_BTNHELP",
                                "IDC_STATIC_BTNEXITSYTEM"};
    for (const char* key : keys) {
        QString caption = ReadUiText(QStringLiteral("FrmMain"), QString::fromLatin1(key));
        ASSERT_FALSE(caption.isEmpty()) << key;
        caption.remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_TRUE(text.contains(caption)) << key << " " << caption.toStdString();
    }
}

TEST(Manual, EveryPictureWasTakenFromThisBuild) {
    const Manifest m = ReadManifest();
    // The build's id is this build's shots tool, which holds every dialog's code.
    EXPECT_EQ(m.build, Sha256(QStringLiteral(SYSTEM_SHOTS_EXE)));
    EXPECT_GE(m.shots.size(), 10);

    // Each picture is the file the manifest names; the manual is made after them.
    const QDateTime manualTime = QFileInfo(ManualPath()).lastModified();
    QStringList sizes;
    for (const auto& shot : m.shots) {
        const QString file = ShotsDir() + QLatin1Char('/') + shot.name + QStringLiteral(".png");
        EXPECT_EQ(Sha256(file), shot.sha256) << shot.name.toStdString();
        const QImage image(file);
        ASSERT_FALSE(image.isNull()) << shot.name.toStdString();
        EXPECT_EQ(QString::number(image.width()) + QLatin1Char('x') + QString::number(image.height()),
                  shot.size);
        EXPECT_GT(image.width(), 100) << shot.name.toStdString();
        EXPECT_LE(QFileInfo(file).lastModified(), manualTime) << shot.name.toStdString();
        sizes << shot.size;
    }

    // The manual names the build and every picture it holds in its metadata...
    const QString meta = Poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), ManualPath()});
    EXPECT_TRUE(
        meta.contains(QStringLiteral("<manual:build>") + m.build + QStringLiteral("</manual:build>")));
    for (const auto& shot : m.shots)
        EXPECT_TRUE(meta.contains(QStringLiteral("<rdf:li>") + shot.name + QLatin1Char(' ') + shot.sha256))
            << shot.name.toStdString();

    // ... and embeds exactly those pictures, each at its own pixel size.
    const QStringList rows = Poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), ManualPath()})
                                 .split(QLatin1Char('\n'));
    QStringList embedded;
    for (const QString& row : rows) {
        const QStringList cols = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cols.size() > 4 && cols[2] == QLatin1String("image"))
            embedded << cols[3] + QLatin1Char('x') + cols[4];
    }
    sizes.sort();
    embedded.sort();
    EXPECT_EQ(embedded, sizes);

    // Every picture the text places is either taken or known to be missing, and every
    // picture taken is placed.
    const QStringList placed = PlacedInSource();
    for (const QString& name : placed) {
        const bool taken =
            std::any_of(m.shots.begin(), m.shots.end(), [&](const auto& s) { return s.name == name; });
        EXPECT_TRUE(taken || m.missing.contains(name)) << name.toStdString();
    }
    for (const auto& shot : m.shots)
        EXPECT_TRUE(placed.contains(shot.name)) << shot.name.toStdString();
}

// Every text of the manual reads back from the PDF as it was written, paragraph by
// paragraph and in order: no character lost or replaced (digits after letters, as in
// "RS422", were drawn but missing from the PDF's text), so a search finds them.
TEST(Manual, EveryTextExtractsAsWritten) {
    const int pages = PageCount();
    ASSERT_GT(pages, 10);
    QString pdf;
    for (int page = 1; page <= pages; ++page)
        pdf += PageText(page);
    EXPECT_TRUE(pdf.contains(QStringLiteral("RS422或RS232")));

    QTextDocument source;
    source.setHtml(ManualSource());
    qsizetype from = 0;
    int paragraphs = 0;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        QString text = block.text();
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        text.remove(QChar::ObjectReplacementCharacter);
        if (text.isEmpty())
            continue;
        ++paragraphs;
        const qsizetype at = pdf.indexOf(text, from);
        EXPECT_GE(at, 0) << "not in the PDF's text as written (or out of order): " << text.toStdString();
        if (at >= 0)
            from = at + text.size();
    }
    EXPECT_GT(paragraphs, 100);
}

// Each figure's caption ("图 N　…", numbered in the order the pictures stand) is on the
// page its picture is drawn on.
TEST(Manual, EachCaptionIsOnThePageOfItsPicture) {
    const Manifest m = ReadManifest();
    QStringList captions; // of the pictures placed, in order
    static const QRegularExpression shot(QStringLiteral("<!--\\s*shot\\s+(\\S+)\\s+(.*?)\\s*-->"));
    auto it = shot.globalMatch(ManualSource());
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1);
        if (std::any_of(m.shots.begin(), m.shots.end(), [&](const auto& s) { return s.name == name; }))
            captions << match.captured(2).remove(QRegularExpression(QStringLiteral("\\s")));
    }
    const QList<int> pictures = PicturePages();
    ASSERT_EQ(pictures.size(), captions.size());
    ASSERT_GE(captions.size(), 10);
    QHash<int, QString> pageTexts;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const int page = pictures[i];
        if (!pageTexts.contains(page))
            pageTexts.insert(page, PageText(page));
        const QString caption = QStringLiteral("图%1").arg(i + 1) + captions[i];
        EXPECT_TRUE(pageTexts[page].contains(caption))
            << caption.toStdString() << " is not on page " << page << ", the page of its picture";
    }
}
