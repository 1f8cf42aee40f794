// Printed for real: a 12-motion printout to the PDF file named by SYSTEM_PRINT_PDF, and
// one print through a CUPS queue that writes PDF (cups-pdf), both read back by poppler.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <iostream>

#include "post/PrintPreviewDlg.h"
#include "print/PrintFixture.h"
#include "support/TestSupport.h"

using namespace printtest;
using testsupport::OnModal;

namespace {

// Sets an environment variable for one scope (unset with an empty value).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name) {
        m_had = qEnvironmentVariableIsSet(name);
        m_old = qgetenv(name);
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

std::vector<QStringList> TwelveMotions() {
    std::vector<QStringList> rows;
    for (int n = 1; n <= 12; ++n)
        rows.push_back(VoteRow(n, QStringLiteral("第%1项议题 Motion-%1").arg(n), 60 + n, 50 + n, 100 + n,
                               200 + n, 300 + n, 400 + n,
                               QStringLiteral("2026/12/22/-09:%1:00").arg(n, 2, 10, QChar('0'))));
    return rows;
}

// The print button, the preview from a middle page, Yes to the question.
void PrintFromPage(CListCtrlCl* list, const QString& meeting, int fromPage, int kind = 1) {
    testsupport::MessageBoxRecorder boxes;
    boxes.AnswerNext(ui::IDYES);
    OnModal<CPrintPreviewDlg>([&](CPrintPreviewDlg* dlg) {
        for (int p = 1; p < fromPage; ++p)
            dlg->OnCommand(CPrintPreviewDlg::ID_NEXT_PAGE);
        dlg->OnCommand(CPrintPreviewDlg::ID_PRINT);
        dlg->OnCommand(CPrintPreviewDlg::ID_CLOSE);
    });
    PrintVoteSheets(kind, list, meeting, LanguageLabels(), nullptr);
    EXPECT_EQ(boxes.Count(), 1) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
}

void ExpectMotionPages(const QString& pdf, int pages) {
    ASSERT_EQ(PdfPageCount(pdf), pages);
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(p);
        const QString text = PdfPageText(pdf, p);
        const auto has = [&text](const QString& s) { return text.contains(s); };
        EXPECT_TRUE(has(QStringLiteral("第%1项议题 Motion-%1").arg(p))) << text.toStdString();
        for (int count : {60 + p, 50 + p, 100 + p, 200 + p, 300 + p, 400 + p})
            EXPECT_TRUE(has(QString::number(count))) << count;
        EXPECT_TRUE(has(QStringLiteral("页码：%1").arg(p)));
        EXPECT_TRUE(has(QStringLiteral("第一次会议"))) << text.toStdString();
    }
}

} // namespace

TEST(PdfPrint, TwelveMotionsGiveTwelvePagesWithTheirNamesAndCounts) {
    ASSERT_TRUE(HavePoppler()) << "poppler-utils (scripts/setup) gives pdftotext and pdfinfo";
    testsupport::ProgramDir dir;
    dir.UseLanguage();
    const QString pdf = dir.File(QStringLiteral("/Data/result.pdf"));
    ScopedEnv env("SYSTEM_PRINT_PDF", pdf.toLocal8Bit());
    auto list = MakeList(1, TwelveMotions());
    PrintFromPage(list.get(), QStringLiteral("第一次会议"), 5);
    ASSERT_TRUE(QFile::exists(pdf));
    ExpectMotionPages(pdf, 12);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.File(QStringLiteral("/Data")))
                  .entryList({QStringLiteral("result.pdf*")}, QDir::Files)
                  .size(),
              1);
}

namespace {

// Election rows: names of 13 characters (the sheet prints 9), ideographs that the CJK
// faces share with radicals among them (一 人 日 页 长).
std::vector<QStringList> LongCandidateRows(const QStringList& names) {
    std::vector<QStringList> rows;
    QStringList cells(13);
    cells[0] = QStringLiteral("1");
    cells[1] = QStringLiteral("选举第一届理事会理事");
    for (int c = 0; c < 5; ++c) {
        cells[2 + 2 * c] = names[c];
        cells[3 + 2 * c] = QString::number(100 + c);
    }
    cells[12] = QStringLiteral("2026/12/22/-09:01:00");
    rows.push_back(cells);
    return rows;
}

void ExpectNoTwoWordsOverlap(const std::vector<PdfWord>& words) {
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t j = i + 1; j < words.size(); ++j) {
            const QRectF both = words[i].box.intersected(words[j].box);
            EXPECT_FALSE(both.width() > 0.01 && both.height() > 0.01)
                << words[i].text.toStdString() << " and " << words[j].text.toStdString() << " overlap";
        }
}

// Prints the one sheet of the rows to a PDF in the language and returns its path.
QString PrintOneSheet(testsupport::ProgramDir& dir, const QString& ini, int kind,
                      const std::vector<QStringList>& rows, const QString& meeting) {
    dir.UseLanguage(ini);
    const QString pdf = dir.File(QStringLiteral("/Data/sheet.pdf"));
    QFile::remove(pdf);
    ScopedEnv env("SYSTEM_PRINT_PDF", pdf.toLocal8Bit());
    auto list = MakeList(kind, rows);
    PrintFromPage(list.get(), meeting, 1, kind);
    return pdf;
}

} // namespace

// Sheets with 13-character candidates and a 60-character meeting name: every word as
// given (its real code points), nothing overlapping, the face of the language embedded.
TEST(PdfPrint, LongNamesPrintWholeWordsThatDoNotOverlapInTheFaceOfTheLanguage) {
    ASSERT_TRUE(HavePoppler());
    const QStringList names = {QStringLiteral("一人日页长王李张刘陈杨黄赵"), QStringLiteral("长页日人一周吴徐孙胡朱高林"),
                               QStringLiteral("何郭马罗梁宋郑谢韩唐冯于董"), QStringLiteral("萧程曹袁邓许傅沈曾彭吕苏卢"),
                               QStringLiteral("蒋蔡贾丁魏薛叶阎余潘杜戴夏")};
    QString meeting;
    while (meeting.size() < 60)
        meeting += QStringLiteral("一人日页长第届代表大会");
    meeting.truncate(60);
    const struct {
        const char* ini;
        const char* face;
    } languages[] = {{"/System/Menu/menu.ini", "NotoSansCJKsc"},
                     {"/System/Menu/menu_e.ini", "NotoSansCJKsc"},
                     {"/System/Menu/menu_p.ini", "NotoSansCJKtc"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.ini);
        testsupport::ProgramDir dir;
        for (int kind : {1, 2}) {
            SCOPED_TRACE(kind);
            std::vector<QStringList> rows = kind == 2 ? LongCandidateRows(names) : TwelveMotions();
            rows.resize(1);
            const QString pdf = PrintOneSheet(dir, QString::fromLatin1(language.ini), kind, rows, meeting);
            ASSERT_TRUE(QFile::exists(pdf));
            const std::vector<PdfWord> words = PdfPageWords(pdf, 1);
            ASSERT_FALSE(words.empty());
            ExpectNoTwoWordsOverlap(words);
            // The heading: the first 49 characters, on the words above the first label.
            QString heading;
            for (const PdfWord& w : words)
                if (w.box.bottom() < 38)
                    heading += w.text;
            EXPECT_EQ(heading, meeting.left(49));
            QStringList texts;
            for (const PdfWord& w : words)
                texts << w.text;
            if (kind == 2)
                for (const QString& name : names)
                    EXPECT_TRUE(texts.contains(name.left(9))) << name.toStdString() << " in "
                                                               << texts.join(u' ').toStdString();
            const QStringList fonts = PdfFontNames(pdf);
            EXPECT_TRUE(std::any_of(fonts.begin(), fonts.end(),
                                    [&](const QString& f) { return f.startsWith(QLatin1String(language.face)); }))
                << fonts.join(u' ').toStdString();
            EXPECT_FALSE(std::any_of(fonts.begin(), fonts.end(),
                                     [](const QString& f) { return f.contains(QLatin1String("CJKjp")); }))
                << fonts.join(u' ').toStdString();
        }
    }
}

TEST(PdfPrint, AnUnwritablePdfIsReportedAndTheOldFileKept) {
    testsupport::ProgramDir dir;
    dir.UseLanguage();
    const QString pdf = dir.File(QStringLiteral("/no such folder/result.pdf"));
    ScopedEnv env("SYSTEM_PRINT_PDF", pdf.toLocal8Bit());
    auto list = MakeList(1, TwelveMotions());
    testsupport::MessageBoxRecorder boxes;
    boxes.AnswerNext(ui::IDYES);
    OnModal<CPrintPreviewDlg>([&](CPrintPreviewDlg* dlg) {
        dlg->OnCommand(CPrintPreviewDlg::ID_PRINT);
        dlg->OnCommand(CPrintPreviewDlg::ID_CLOSE);
    });
    PrintVoteSheets(1, list.get(), QStringLiteral("m"), LanguageLabels(), nullptr);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Boxes()[1].text, LanguageLabels()[14]);
    EXPECT_FALSE(QFile::exists(pdf));
}

namespace {

bool SchedulerRunning() {
    QProcess p;
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-r")});
    if (!p.waitForFinished(10000))
        return false;
    return QString::fromLocal8Bit(p.readAllStandardOutput()).contains(QStringLiteral("scheduler is running"));
}

int RunTool(const QString& program, const QStringList& args, QString* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

// Through a real print queue: the CUPS scheduler (started here when it is not running),
// a queue of the cups-pdf backend writing into a folder of this test, the queue given as
// the default printer through PRINTER.
TEST(CupsPrint, APrintoutThroughACupsPdfQueueArrivesAsPdf) {
    const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
    const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
    if (!QFile::exists(cupsd) || !QFile::exists(ppd) ||
        !QFile::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")))
        GTEST_SKIP() << "cups and printer-driver-cups-pdf are not installed (scripts/setup installs them)";
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";

    QProcess scheduler;
    if (!SchedulerRunning()) {
        scheduler.start(cupsd, {QStringLiteral("-f")});
        if (!scheduler.waitForStarted(10000))
            GTEST_SKIP() << "the CUPS scheduler cannot start here";
        if (!testsupport::WaitUntil([] { return SchedulerRunning(); }, 15000)) {
            scheduler.kill();
            scheduler.waitForFinished(5000);
            GTEST_SKIP() << "the CUPS scheduler does not run here: "
                         << QString::fromLocal8Bit(scheduler.readAll()).toStdString();
        }
    }
    const auto stopScheduler = [&scheduler] {
        if (scheduler.state() != QProcess::NotRunning) {
            scheduler.terminate();
            if (!scheduler.waitForFinished(10000)) {
                scheduler.kill();
                scheduler.waitForFinished(5000);
            }
        }
    };

    // The queue's instance of cups-pdf writes into a folder of this test.
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QFile::setPermissions(out.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                              QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    const QString instance = QStringLiteral("systest%1").arg(QCoreApplication::applicationPid());
    const QString queue = QStringLiteral("SystemTest_%1").arg(QCoreApplication::applicationPid());
    const QString conf = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(instance);
    {
        QFile f(conf);
        if (!f.open(QIODevice::WriteOnly)) {
            stopScheduler();
            GTEST_SKIP() << "cannot configure a cups-pdf queue here (" << conf.toStdString()
                         << " not writable)";
        }
        f.write(("Out " + out.path() + "\nAnonDirName " + out.path() + "\nLabel 0\n").toLocal8Bit());
    }
    QString added;
    if (RunTool(QStringLiteral("lpadmin"),
                {QStringLiteral("-p"), queue, QStringLiteral("-v"), "cups-pdf:/" + instance,
                 QStringLiteral("-P"), ppd, QStringLiteral("-E")},
                &added) != 0) {
        QFile::remove(conf);
        stopScheduler();
        GTEST_SKIP() << "the scheduler refuses a new queue: " << added.toStdString();
    }
    const auto removeQueue = [&] {
        RunTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
        QFile::remove(conf);
    };

    {
        testsupport::ProgramDir dir;
        dir.UseLanguage();
        ScopedEnv noPdf("SYSTEM_PRINT_PDF", QByteArray());
        ScopedEnv printer("PRINTER", queue.toLocal8Bit());
        EXPECT_EQ(print::DefaultPrinterName(), queue);
        std::vector<QStringList> rows = TwelveMotions();
        rows.resize(2);
        auto list = MakeList(1, rows);
        PrintFromPage(list.get(), QStringLiteral("第一次会议"), 2);
    }

    QString made;
    const bool arrived = testsupport::WaitUntil(
        [&] {
            const QFileInfoList pdfs = QDir(out.path()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files);
            if (pdfs.isEmpty() || pdfs[0].size() == 0)
                return false;
            made = pdfs[0].absoluteFilePath();
            return PdfPageCount(made) == 2;
        },
        60000);
    removeQueue();
    stopScheduler();
    ASSERT_TRUE(arrived) << "no PDF from the queue in " << out.path().toStdString();
    // The queue's backend distils the job again, its text no longer maps to characters:
    // the pages and their size are what is read back.
    QProcess info;
    info.start(QStringLiteral("/usr/bin/pdfinfo"), {made});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString described = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(described.contains(QStringLiteral("(A4)"))) << described.toStdString();
    std::cout << "[ INFO     ] printed through CUPS queue " << queue.toStdString() << " to "
              << QFileInfo(made).fileName().toStdString() << std::endl;
}
