// Printed for real: a 12-motion printout to the PDF file named by SYSTEM_PRINT_PDF, and
// prints through queues of a private CUPS scheduler writing PDF (one taking jobs, one
// refusing them, one stopped), read back by poppler.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cups/cups.h>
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
    // Remembers the present state and then sets or clears the variable. Whether it was set is kept
    // apart from its value, because qgetenv gives an empty array both for an unset variable and
    // for an empty one.
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name) {
        m_had = qEnvironmentVariableIsSet(name);
        m_old = qgetenv(name);
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Puts back the earlier value, or removes the variable if there was none. It also runs when an
    // ASSERT leaves the test early, so one test's printer settings do not reach the next.
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Just the pointer is kept, so the name has to outlive the object; the callers pass string
    // literals.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Row n has its own name and its own counts, so a page can be matched to its row. Row 5 is "第5项议题
// Motion-5" with 65, 55, 105, 205, 305 and 405, and its time holds 05, padded to two digits.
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
    // Fails where the CUPS test below skips: without poppler this test could not read its PDF
    // back.
    ASSERT_TRUE(HavePoppler()) << "poppler-utils (scripts/setup) gives pdftotext and pdfinfo";
    testsupport::ProgramDir dir;
    dir.UseLanguage();
    const QString pdf = dir.File(QStringLiteral("/Data/result.pdf"));
    // Has to be in place before printing starts; it sends the printout to this file and not to a
    // printer.
    ScopedEnv env("SYSTEM_PRINT_PDF", pdf.toLocal8Bit());
    auto list = MakeList(1, TwelveMotions());
    // Printing starts while page 5 is shown, yet twelve pages are expected: the printout is the
    // whole list, whatever page is on screen.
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
    const QStringList names = {
        QStringLiteral("一人日页长王李张刘陈杨黄赵"), QStringLiteral("长页日人一周吴徐孙胡朱高林"),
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
                    EXPECT_TRUE(texts.contains(name.left(9)))
                        << name.toStdString() << " in " << texts.join(u' ').toStdString();
            const QStringList fonts = PdfFontNames(pdf);
            EXPECT_TRUE(std::any_of(fonts.begin(), fonts.end(), [&](const QString& f) {
                return f.startsWith(QLatin1String(language.face));
            })) << fonts.join(u' ').toStdString();
            EXPECT_FALSE(std::any_of(fonts.begin(), fonts.end(), [](const QString& f) {
                return f.contains(QLatin1String("CJKjp"));
            })) << fonts.join(u' ').toStdString();
        }
    }
}

TEST(PdfPrint, AnUnwritablePdfIsReportedAndTheOldFileKept) {
    testsupport::ProgramDir dir;
    dir.UseLanguage();
    // The parent folder does not exist, so the file cannot be created there.
    const QString pdf = dir.File(QStringLiteral("/no such folder/result.pdf"));
    ScopedEnv env("SYSTEM_PRINT_PDF", pdf.toLocal8Bit());
    auto list = MakeList(1, TwelveMotions());
    // PrintFromPage is not used here because it accepts one box only. This print must give two:
    // the question, then the failure with the text of label 14.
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

int RunTool(const QString& program, const QStringList& args, const QProcessEnvironment& env,
            QString* output = nullptr) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool WriteFile(const QString& path, const QString& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size();
}

// A CUPS scheduler of this test alone: its configuration, spool, cache, state and logs in a
// temporary folder, listening only on a socket there; it never reads or writes the
// machine's /etc/cups and leaves the machine's own scheduler alone. Queues write into
// files of the folder (the scheduler's file device).
class PrivateScheduler {
public:
    PrivateScheduler() {
        if (!m_dir.isValid())
            return;
        m_root = m_dir.path();
        // The scheduler's filters run as its own user: the folder must be open to it.
        QFile::setPermissions(m_root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther);
        for (const char* sub : {"etc", "spool/tmp", "cache", "state", "log", "out"})
            QDir().mkpath(m_root + QLatin1Char('/') + QLatin1String(sub));
        QFile::setPermissions(m_root + QStringLiteral("/out"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                  QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                                  QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
        const QString files =
            QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                           "CacheDir %1/cache\nStateDir %1/state\nErrorLog %1/log/error_log\n"
                           "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                           "FileDevice Yes\nSandboxing Relaxed\n")
                .arg(m_root);
        const QString conf =
            QStringLiteral("Listen %1\nBrowsing No\nWebInterface No\nLogLevel warn\n"
                           "DefaultAuthType None\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                           "</Policy>\n")
                .arg(Socket());
        if (!WriteFile(m_root + QStringLiteral("/etc/cups-files.conf"), files) ||
            !WriteFile(m_root + QStringLiteral("/etc/cupsd.conf"), conf))
            return;
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("CUPS_SERVER"), Socket());
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("/usr/sbin/cupsd"),
                        {QStringLiteral("-f"), QStringLiteral("-c"),
                         m_root + QStringLiteral("/etc/cupsd.conf"), QStringLiteral("-s"),
                         m_root + QStringLiteral("/etc/cups-files.conf")});
        if (!m_process.waitForStarted(testsupport::kStateWaitMs))
            return;
        m_running = testsupport::WaitUntil(
            [this] {
                QString out;
                return RunTool(QStringLiteral("lpstat"), {QStringLiteral("-r")}, m_env, &out) == 0 &&
                       out.contains(QStringLiteral("scheduler is running"));
            },
            15000);
    }
    ~PrivateScheduler() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }
    bool Running() const { return m_running; }
    QString Socket() const { return m_root + QStringLiteral("/cups.sock"); }
    QString OutFolder() const { return m_root + QStringLiteral("/out"); }
    const QProcessEnvironment& Environment() const { return m_env; }
    QString Log() {
        QFile f(m_root + QStringLiteral("/log/error_log"));
        return QString::fromLocal8Bit(m_process.readAll()) +
               (f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString());
    }

private:
    QTemporaryDir m_dir;
    QString m_root;
    QProcess m_process;
    QProcessEnvironment m_env;
    bool m_running = false;
};

// Printing through real print queues: one private CUPS scheduler for the suite (CUPS_SERVER
// points at its socket; the process's libcups is pointed there as well, whatever it used
// before), each test with queues of its own, given as the default printer through PRINTER.
// Every queue has the generic PDF printer's driver and writes into a file of the
// scheduler's folder.
class CupsPrint : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_scheduler = new PrivateScheduler; }
    static void TearDownTestSuite() {
        delete s_scheduler;
        s_scheduler = nullptr;
    }
    void SetUp() override {
        if (!QFile::exists(QStringLiteral("/usr/sbin/cupsd")) || !QFile::exists(Ppd()))
            GTEST_SKIP() << "cups and cups-filters are not installed (scripts/setup installs them)";
        if (!HavePoppler())
            GTEST_SKIP() << "poppler-utils is not installed";
        if (!s_scheduler->Running())
            GTEST_SKIP() << "a private CUPS scheduler cannot run here: " << s_scheduler->Log().toStdString();
        m_server = std::make_unique<ScopedEnv>("CUPS_SERVER", s_scheduler->Socket().toLocal8Bit());
        m_noPdf = std::make_unique<ScopedEnv>("SYSTEM_PRINT_PDF", QByteArray());
        cupsSetServer(s_scheduler->Socket().toLocal8Bit().constData());
        m_dir.UseLanguage();
    }
    void TearDown() override {
        m_printer.reset();
        m_noPdf.reset();
        m_server.reset();
        cupsSetServer(nullptr);
    }
    static QString Ppd() { return QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd"); }
    // Adds a queue taking jobs and makes it the default printer; returns the file it writes.
    QString AddDefaultQueue(const QString& queue) {
        const QString made = s_scheduler->OutFolder() + QLatin1Char('/') + queue + QStringLiteral(".pdf");
        QString out;
        EXPECT_EQ(Tool(QStringLiteral("lpadmin"),
                       {QStringLiteral("-p"), queue, QStringLiteral("-v"), QStringLiteral("file://") + made,
                        QStringLiteral("-P"), Ppd(), QStringLiteral("-E")},
                       &out),
                  0)
            << out.toStdString();
        m_printer = std::make_unique<ScopedEnv>("PRINTER", queue.toLocal8Bit());
        EXPECT_EQ(print::DefaultPrinterName(), queue);
        return made;
    }
    // Runs a CUPS tool against the private scheduler; its exit code (-1: it did not end).
    static int Tool(const QString& program, const QStringList& args, QString* output = nullptr) {
        return RunTool(program, args, s_scheduler->Environment(), output);
    }
    // The jobs the scheduler holds or has done for the queue (lpstat -W all -o), one a line.
    static QStringList Jobs(const QString& queue) {
        QString out;
        if (Tool(QStringLiteral("lpstat"),
                 {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue}, &out) != 0)
            return {QStringLiteral("lpstat failed: ") + out};
        return out.split(u'\n', Qt::SkipEmptyParts);
    }
    // Waits for the queue's file to hold the pages.
    static bool Arrived(const QString& made, int pages) {
        return testsupport::WaitUntil(
            [&] { return QFileInfo(made).size() > 0 && PdfPageCount(made) == pages; }, 60000);
    }

    static PrivateScheduler* s_scheduler;
    testsupport::ProgramDir m_dir;
    std::unique_ptr<ScopedEnv> m_server, m_noPdf, m_printer;
};

PrivateScheduler* CupsPrint::s_scheduler = nullptr;

} // namespace

TEST_F(CupsPrint, APrintoutThroughAPrivateCupsQueueArrivesAsPdf) {
    const QString made = AddDefaultQueue(QStringLiteral("SystemTest"));
    std::vector<QStringList> rows = TwelveMotions();
    rows.resize(2);
    auto list = MakeList(1, rows);
    PrintFromPage(list.get(), QStringLiteral("第一次会议"), 2);

    ASSERT_TRUE(Arrived(made, 2)) << "no PDF from the queue: " << s_scheduler->Log().toStdString();
    QProcess info;
    info.start(QStringLiteral("/usr/bin/pdfinfo"), {made});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString described = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(described.contains(QStringLiteral("(A4)"))) << described.toStdString();
    // The Latin text of the sheets arrives as text.
    EXPECT_TRUE(PdfPageText(made, 2).contains(QStringLiteral("Motion-2")))
        << PdfPageText(made, 2).toStdString();
}

// A queue set to refuse jobs (cupsreject): the print job cannot start, which the operator
// is told (szTag15 under szTag16), nothing reaches the scheduler, and the preview stays open
// on its page; once the queue takes jobs again, printing from the same preview delivers the
// whole printout.
TEST_F(CupsPrint, AQueueThatRefusesJobsIsReportedAndThePreviewStaysOpen) {
    const QString queue = QStringLiteral("Refusing");
    const QString made = AddDefaultQueue(queue);
    QString out;
    ASSERT_EQ(Tool(QStringLiteral("cupsreject"), {queue}, &out), 0) << out.toStdString();
    const QStringList tags = LanguageLabels();
    std::vector<QStringList> rows = TwelveMotions();
    rows.resize(3);
    auto list = MakeList(1, rows);

    testsupport::MessageBoxRecorder boxes;
    for (int answer : {ui::IDYES, ui::IDOK, ui::IDYES})
        boxes.AnswerNext(answer);
    OnModal<CPrintPreviewDlg>([&](CPrintPreviewDlg* dlg) {
        dlg->OnCommand(CPrintPreviewDlg::ID_NEXT_PAGE);
        dlg->OnCommand(CPrintPreviewDlg::ID_PRINT);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->CurrentPage(), 2);
        ASSERT_EQ(boxes.Count(), 2) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(boxes.Boxes()[1].text, tags[14]);
        EXPECT_EQ(boxes.Boxes()[1].caption, tags[15]);
        EXPECT_EQ(boxes.Boxes()[1].flags, ui::MB_ICONERROR);
        EXPECT_EQ(Jobs(queue), QStringList());
        EXPECT_FALSE(QFile::exists(made));

        QString accepted;
        ASSERT_EQ(Tool(QStringLiteral("cupsaccept"), {queue}, &accepted), 0) << accepted.toStdString();
        dlg->OnCommand(CPrintPreviewDlg::ID_PRINT);
        EXPECT_EQ(boxes.Count(), 3) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
        dlg->OnCommand(CPrintPreviewDlg::ID_CLOSE);
    });
    PrintVoteSheets(1, list.get(), QStringLiteral("第一次会议"), tags, nullptr);

    ASSERT_TRUE(Arrived(made, 3)) << "no PDF from the queue: " << s_scheduler->Log().toStdString();
    for (int p = 1; p <= 3; ++p)
        EXPECT_TRUE(PdfPageText(made, p).contains(QStringLiteral("Motion-%1").arg(p))) << p;
}

// A queue that refuses jobs only once the document is drawn (the operator rejects it while
// the pages are made): the end of the document says the job did not go through, and the
// scheduler holds nothing of it.
TEST_F(CupsPrint, AJobRefusedAsItIsHandedOverFailsAtTheEndOfTheDocument) {
    const QString queue = QStringLiteral("RefusingLate");
    AddDefaultQueue(queue);
    std::unique_ptr<print::DeviceContext> dc = print::CreateDefaultPrinterContext();
    ASSERT_TRUE(dc);
    ASSERT_TRUE(dc->StartDoc(QStringLiteral("late")));
    ASSERT_TRUE(dc->StartPage());
    ASSERT_TRUE(dc->Painter());
    dc->Painter()->drawText(QPointF(500, 500), QStringLiteral("Motion-1"));
    EXPECT_TRUE(dc->EndPage());
    QString out;
    ASSERT_EQ(Tool(QStringLiteral("cupsreject"), {queue}, &out), 0) << out.toStdString();
    EXPECT_FALSE(dc->EndDoc());
    EXPECT_EQ(Jobs(queue), QStringList());
}

// A stopped queue (cupsdisable) takes the job and holds it: no message, the job waits in
// the queue and prints whole once the queue is started again.
TEST_F(CupsPrint, AStoppedQueueHoldsTheJobWithoutAWord) {
    const QString queue = QStringLiteral("Stopped");
    const QString made = AddDefaultQueue(queue);
    QString out;
    ASSERT_EQ(Tool(QStringLiteral("cupsdisable"), {queue}, &out), 0) << out.toStdString();
    std::vector<QStringList> rows = TwelveMotions();
    rows.resize(2);
    auto list = MakeList(1, rows);
    PrintFromPage(list.get(), QStringLiteral("第一次会议"), 1);
    EXPECT_EQ(Jobs(queue).size(), 1) << Jobs(queue).join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(made));
    ASSERT_EQ(Tool(QStringLiteral("cupsenable"), {queue}, &out), 0) << out.toStdString();
    ASSERT_TRUE(Arrived(made, 2)) << "no PDF from the queue: " << s_scheduler->Log().toStdString();
    EXPECT_TRUE(PdfPageText(made, 2).contains(QStringLiteral("Motion-2")));
}
