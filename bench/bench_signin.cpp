// The sign-in at its largest, 250 units: the store after the final pass (SignIn rows,
// the signs of Employees and the count of Mottag, all in one go) and one refresh of the
// page as its 1-second timer runs it (the unit list from the meeting database, the
// counts on the page and the secondary screen's table), with and without the paint.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/MeetingDb.h"
#include "meeting/SignInDlg.h"
#include "meeting/SignInStore.h"
#include "screen/ScreenDlg.h"

namespace {

const QString kMeeting = QStringLiteral("Plenary");

// A program directory with the settings, the language files and a meeting of 250
// delegates.
class Program {
public:
    Program() {
        theApp.m_strAppDir = m_dir.path();
        theApp.m_strIniFile = QStringLiteral("/System/Menu/menu.ini");
        for (const char* sub : {"/System/Menu", "/Data", "/MeeFile/Meebanner"})
            QDir().mkpath(m_dir.path() + QString::fromLatin1(sub));
        for (const char* file : {"/System/SystemData.mdb", "/System/Menu/menu.ini"}) {
            const QString to = m_dir.path() + QString::fromLatin1(file);
            QFile::copy(QStringLiteral(SYSTEM_DIST_DIR) + QString::fromLatin1(file), to);
            QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        CDbConnection sys;
        sys.Open(QStringLiteral("/System/SystemData.mdb"));
        sys.Execute(QStringLiteral("insert into Mottag (MeeName, DueNum, bSetLimit, \"limit\", SignIn) "
                                   "values (?, '240', '1', '50', '0')"),
                    {kMeeting});
        sys.Close();
        CreateMeetingDatabase(kMeeting);
        CDbConnection meeting;
        meeting.Open(QStringLiteral("/Data/") + kMeeting + QStringLiteral(".mdb"));
        meeting.BeginTrans();
        for (int n = 1; n <= MAX_UNITS; ++n)
            meeting.Execute(QStringLiteral("insert into Employees (CellNo, EmpName) values (?, ?)"),
                            {QString::number(n), QStringLiteral("代表") + QString::number(n)});
        meeting.CommitTrans();
        theApp.SetUnitCounts(MAX_UNITS, 1);
        for (int n = 1; n <= MAX_UNITS; ++n)
            theApp.m_units[size_t(n - 1)].signedIn = n % 5 != 0 ? 1 : 0;
    }

private:
    QTemporaryDir m_dir;
};

void BM_SignInStore250(benchmark::State& state) {
    Program program;
    QStringList signs;
    for (int n = 1; n <= MAX_UNITS; ++n)
        signs << (n % 5 ? QStringLiteral("已到") : QStringLiteral("未到"));
    CSignInStore store(kMeeting);
    for (auto _ : state) {
        if (!store.StoreAll(signs, 200))
            state.SkipWithError("the store failed");
    }
}
BENCHMARK(BM_SignInStore250)->Unit(benchmark::kMillisecond);

std::unique_ptr<CSignInDlg> MakePage(QWidget& host) {
    auto page = std::make_unique<CSignInDlg>();
    page->m_strMeetingName = kMeeting;
    page->m_strScreenWidth = QStringLiteral("1024");
    page->m_strScreenHeight = QStringLiteral("768");
    page->m_clrScreenText = 0xFFFFFF;
    page->Create(&host);
    host.resize(1024, 741);
    host.show();
    return page;
}

// What TIMER_SIGNIN_REFRESH runs each second while a sign-in polls.
void BM_SignInRefresh250(benchmark::State& state) {
    Program program;
    QWidget host;
    auto page = MakePage(host);
    page->FillStatusList();
    for (auto _ : state) {
        page->FillStatusList();
        page->UpdateCounts(true);
    }
}
BENCHMARK(BM_SignInRefresh250)->Unit(benchmark::kMillisecond);

// The same, with the repaint of the page and the secondary screen that follows it.
void BM_SignInRefresh250WithPaint(benchmark::State& state) {
    Program program;
    QWidget host;
    auto page = MakePage(host);
    page->FillStatusList();
    QApplication::processEvents();
    int flip = 0;
    for (auto _ : state) {
        // A unit signs in or out between two refreshes, as during a sign-in.
        theApp.m_units[0].signedIn = (flip ^= 1);
        page->FillStatusList();
        page->UpdateCounts(true);
        page->m_listStatus.viewport()->repaint();
        theApp.m_pScreenWnd->m_wndChart.repaint();
    }
}
BENCHMARK(BM_SignInRefresh250WithPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
