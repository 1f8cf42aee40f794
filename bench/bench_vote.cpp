// The vote's hot paths at 250 units: the count, computation and store of every 500 ms
// step; the whole live step of the voting page with the redraw of its chart and the
// secondary screen's (keys changing, and keys unchanged, when nothing may be redrawn);
// and the link's pace against the simulated central unit while the page and the
// screen show a running vote.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/MeetingDb.h"
#include "link/ConferenceLink.h"
#include "link/LinkProtocol.h"
#include "link/LinkSerial.h"
#include "meeting/VoteCount.h"
#include "meeting/VoteDlg.h"
#include "platform/profile/Profile.h"
#include "platform/serial/SerialPorts.h"
#include "screen/ScreenDlg.h"
#include "unitsim/CentralUnitSim.h"

namespace {

// The name must match the /Data/bench.mdb path used below for the motion and for the stored
// result.
const QString kMeeting = QStringLiteral("bench");

// A program directory with the delivered system data, one meeting and one motion.
struct ProgramData {
    // The folder is deleted with this object, while theApp keeps pointing into it. A benchmark
    // therefore holds its ProgramData until it has finished with the databases.
    QTemporaryDir dir;
    // Stays false when the meeting database is not created or the motion is not inserted as
    // exactly one row. The benchmarks check it and skip with an error.
    bool ok = false;
    ProgramData() {
        const QString root = dir.path();
        // QFile::copy does not create folders, so they must exist before the copies.
        QDir().mkpath(root + QStringLiteral("/System/Menu"));
        QDir().mkpath(root + QStringLiteral("/Data"));
        QFile::copy(QStringLiteral(SYSTEM_DIST_DIR "/System/SystemData.mdb"),
                    root + "/System/SystemData.mdb");
        QFile::copy(QStringLiteral(SYSTEM_DIST_DIR "/System/Menu/menu.ini"), root + "/System/Menu/menu.ini");
        // The copy takes over the permissions of its source, which may be read-only. The insert
        // below needs a writable file.
        QFile(root + "/System/SystemData.mdb")
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The database paths used from here on start at /System and /Data inside this root, so it
        // is set before the first of them is opened.
        theApp.m_strAppDir = root;
        theApp.m_strIniFile = QStringLiteral("/System/Menu/menu.ini");
        if (CreateMeetingDatabase(kMeeting) != MeetingDbResult::Created)
            return;
        CDbConnection sys;
        sys.Open(QStringLiteral("/System/SystemData.mdb"));
        // The meeting has 250 expected and 240 signed in, the same numbers CountComputeStore gives
        // its count directly.
        sys.Execute(
            QStringLiteral("insert into Mottag (MeeName, DueNum, SignIn, insertdate) values (?, ?, ?, ?)"),
            {kMeeting, QStringLiteral("250"), QStringLiteral("240"), QStringLiteral("20260101090000")});
        sys.Close();
        CDbConnection conn;
        conn.Open(QStringLiteral("/Data/bench.mdb"));
        // The insertdate written here is the value CountComputeStore later passes to StoreResult,
        // so the two must stay equal.
        ok = conn.Execute(
                 QStringLiteral("insert into Overture (OveName, OveType, VoteBase, VoteAbet, VoteAbetValue, "
                                "VoteTimelRes, VoteTimelValue, Unit, ViewPer, ViewPass, VoteDll, ytText, "
                                "VoteState, insertdate) values (?, ?, ?, ?, '50', '2', '5', '2', '1', '1', "
                                "'1', ?, ?, '20260101120000')"),
                 {QStringLiteral("年度预算"), QStringLiteral("议案表决"), QStringLiteral("应到人数"),
                  QStringLiteral("超过"), QStringLiteral("本议案"), QStringLiteral("未表决")}) == 1;
        conn.Close();
    }
};

// Each unit gets no key (0) or a single key bit (1, 2 or 4), with equal chance. The callers use
// fixed seeds, so every run sees the same sequence of keys.
void RandomKeys(QRandomGenerator& rng, int units) {
    static const int kKeys[] = {0, 1, 2, 4};
    for (int u = 0; u < units; ++u)
        theApp.m_units[size_t(u)].keys = kKeys[rng.bounded(4)];
}

void CountComputeStore(benchmark::State& state, bool store) {
    ProgramData data;
    if (!data.ok) {
        state.SkipWithError("no meeting database");
        return;
    }
    CVoteCount count;
    count.m_nVoteType = VOTE_TYPE_MOTION;
    count.m_nExpected = 250;
    count.m_nSignedIn = 240;
    // These values repeat those of the motion inserted by ProgramData, since the motion is not
    // loaded from the database here.
    VoteMotion motion;
    motion.m_strVoteBase = QStringLiteral("应到人数");
    motion.m_strUnit = QStringLiteral("2");
    motion.m_strVoteAbet = QStringLiteral("超过");
    motion.m_strVoteAbetValue = QStringLiteral("50");
    motion.m_strytText = QStringLiteral("本议案");
    // The texts are matched by position. The first and third equal the motion's base and
    // comparison strings, so a change to one side needs the same change on the other.
    const VoteTexts texts = {QStringLiteral("应到人数"), QStringLiteral("实到人数"), QStringLiteral("超过"),
                             QStringLiteral("获得通过"), QStringLiteral("未获通过")};
    QRandomGenerator rng(7);
    int stored = 0;
    for (auto _ : state) {
        // Drawing 250 random keys is kept out of the measured time.
        state.PauseTiming();
        RandomKeys(rng, 250);
        state.ResumeTiming();
        // The steps share count, so their order matters: the keys are tallied, the result is
        // computed from the tally, and only then can it be stored.
        count.CountKeys(theApp.m_units, 250);
        count.ComputeResult(motion, texts);
        if (store)
            stored += count.StoreResult(QStringLiteral("/Data/bench.mdb"), QStringLiteral("20260101120000"),
                                        QStringLiteral("已表决"), QStringLiteral("2026/01/01/-12:00:00"));
        benchmark::DoNotOptimize(count.m_strResult);
    }
    // Averages what StoreResult returned over the iterations: 1 means one row for each step. The
    // run without the store reports 0.
    state.counters["rows_stored"] = benchmark::Counter(stored, benchmark::Counter::kAvgIterations);
}
void BM_VoteCountCompute250(benchmark::State& state) {
    CountComputeStore(state, false);
}
void BM_VoteCountComputeStore250(benchmark::State& state) {
    CountComputeStore(state, true);
}
BENCHMARK(BM_VoteCountCompute250)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VoteCountComputeStore250)->Unit(benchmark::kMicrosecond);

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    // Returning false lets the event go on to the widget. Returning true would swallow the paint,
    // and the drawing cost would vanish from the step.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The page's 500 ms step (TIMER_VOTE_COUNT) with the paints it causes, at 250 units.
void LiveStep(benchmark::State& state, bool keysChange) {
    ProgramData data;
    if (!data.ok) {
        state.SkipWithError("no meeting database");
        return;
    }
    theApp.SetUnitCounts(250, 1);
    theApp.m_bSignInDone = 1;
    CScreenDlg* screen = CScreenDlg::CreateScreenWindow();
    screen->show();
    screen->PlaceOnSecondMonitor(1024, 768);
    // Declared before the page, so the page is destroyed first and the parent never tries to
    // delete a child that lives on the stack.
    QWidget frame;
    frame.resize(1024, 741);
    CVoteDlg page;
    page.m_strMeetingName = kMeeting;
    page.m_strScreenWidth = QStringLiteral("1024");
    page.m_strScreenHeight = QStringLiteral("768");
    page.m_clrScreenText = 0xFFFFFF;
    page.Create(&frame);
    page.setGeometry(196, 22, 815, 676);
    page.LoadMeetingCounts();
    frame.show();
    // The page is led into a running vote by calling its handlers in the order a user and the
    // timers would. Calling OnTimer directly avoids waiting for the real timers.
    page.m_listMotions.SelectItem(0);
    page.OnMotionClick();
    page.OnVoteStart();
    page.OnTimer(CVoteDlg::TIMER_VOTE_START);
    page.OnTimer(CVoteDlg::TIMER_VOTE_OPEN);
    // Paints left over from showing the windows are handled before the counters are attached, so
    // they are not charged to the steps.
    QApplication::processEvents();
    PaintCounter onPage(&page.m_chart), onScreen(&screen->m_wndChart);
    QRandomGenerator rng(11);
    // Gives the unchanged run a real tally instead of all zeros. Its first step may still redraw,
    // so its figure approaches zero: one paint in 1000 steps shows as 0.001.
    RandomKeys(rng, 250);
    for (auto _ : state) {
        if (keysChange) {
            state.PauseTiming();
            RandomKeys(rng, 250);
            state.ResumeTiming();
        }
        page.OnTimer(CVoteDlg::TIMER_VOTE_COUNT);
        QApplication::processEvents(); // the paints the step asked for
    }
    const double n = double(state.iterations());
    state.counters["page_paints_per_step"] = onPage.paints / n;
    state.counters["screen_paints_per_step"] = onScreen.paints / n;
    page.OnVoteEnd();
    // No link runs here to report the end of the key poll, so the flag is set by hand before the
    // final count.
    theApp.m_bVotePollDone = 1;
    page.OnTimer(CVoteDlg::TIMER_VOTE_FINAL);
    page.OnTimer(CVoteDlg::TIMER_VOTE_CLOSE);
    // theApp is global, so keys left in it would carry over into the next benchmark.
    theApp.m_units.fill(UnitState{});
}
void BM_VoteLiveStepKeysChanging250(benchmark::State& state) {
    LiveStep(state, true);
}
void BM_VoteLiveStepKeysUnchanged250(benchmark::State& state) {
    LiveStep(state, false);
}
BENCHMARK(BM_VoteLiveStepKeysChanging250)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VoteLiveStepKeysUnchanged250)->Unit(benchmark::kMicrosecond);

// Lets the link run without a main window or a connect dialog: its requests to show or hide them
// do nothing.
class NoWindows : public ILinkHost {
public:
    void HideConnectDialog() override {}
    void HideMain() override {}
    void ShowMainCentered() override {}
};

// A vote of 250 units run by the page against the central unit, with the page and the
// secondary screen showing the live result: frames per tick of the link and the time
// of one pass of the key poll (nominal 251 ticks of 30 ms, about 7.5 s).
void BM_VotePaceWithPage250(benchmark::State& state) {
    // Long enough for at least two starts of a 7.5 s pass wherever the window falls, and two are
    // needed to measure one.
    constexpr int kSeconds = 21;
    ProgramData data;
    if (!data.ok) {
        state.SkipWithError("no meeting database");
        return;
    }
    unitsim::CentralUnitSim sim;
    QString error;
    if (!sim.Open(&error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    sim.SetUnitCount(250);
    // Port 1 is mapped to the simulator's end of the line. The entry must be written before
    // OpenPort is called with g_nLinkPort at 1.
    profile::WriteString(data.dir.path() + QStringLiteral("/System/serial.ini"), QStringLiteral("Ports"),
                         QStringLiteral("COM1"), sim.SlavePath());
    theApp.SetUnitCounts(250, 1);
    theApp.m_bSignInDone = 1;
    CScreenDlg* screen = CScreenDlg::CreateScreenWindow();
    screen->show();
    screen->PlaceOnSecondMonitor(1024, 768);
    for (auto _ : state) {
        // The host is declared before the link that keeps its address, so it outlives it.
        NoWindows host;
        CConferenceLink link(&host);
        link.AttachBuffers();
        g_nLinkPort = 1;
        link.OpenPort();
        QWidget frame;
        frame.resize(1024, 741);
        CVoteDlg page;
        page.m_strMeetingName = kMeeting;
        page.m_strScreenWidth = QStringLiteral("1024");
        page.m_strScreenHeight = QStringLiteral("768");
        page.m_clrScreenText = 0xFFFFFF;
        page.Create(&frame);
        page.setGeometry(196, 22, 815, 676);
        page.LoadMeetingCounts();
        frame.show();
        page.m_listMotions.SelectItem(0);
        page.OnMotionClick();
        link.SetTickPeriod(0);
        page.OnVoteStart();
        // Link and page advance through timers, so an event loop has to run. Checking the phase
        // every 10 ms keeps the opening of the vote out of the measurement.
        QEventLoop wait;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (page.m_phase == CVoteDlg::Phase::Polling)
                wait.quit();
        });
        poll.start(10);
        wait.exec();
        poll.stop();

        // Delegates press keys all the time the pace is measured.
        QRandomGenerator rng(3);
        QTimer presses;
        // Five presses every 50 ms make about 100 a second. Units run from 1 to 250, and the shift
        // gives key bit 1, 2 or 4.
        QObject::connect(&presses, &QTimer::timeout, [&] {
            for (int i = 0; i < 5; ++i)
                sim.PressKeys(int(rng.bounded(250)) + 1, uint8_t(1u << rng.bounded(3)));
        });
        presses.start(50);
        // Frames, ticks and clock are all started together here, so the ratios below cover the
        // same stretch of time.
        sim.ClearFrames();
        const uint64_t ticks0 = link.TicksRun();
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        QTimer::singleShot(kSeconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        presses.stop();
        const double elapsed = double(clock.nsecsElapsed()) / 1e9;
        const double ticks = double(link.TicksRun() - ticks0);
        const double frames = double(sim.Frames().size());
        // A poll of unit 1 marks the start of a pass. The mean is the span from first to last
        // start over the number of gaps: starts at 1.0, 8.5 and 16.0 s give 15.0 / 2 = 7.5 s. With
        // fewer than two starts it stays 0.
        QList<qint64> passStarts;
        for (const auto& f : sim.Frames())
            if (f.word == LinkUnitWord(LINK_CMD_POLL_UNIT, 1))
                passStarts << f.timeUs;
        double pass = 0;
        if (passStarts.size() >= 2)
            pass = double(passStarts.last() - passStarts.first()) / double(passStarts.size() - 1) / 1e6;
        // UseManualTime reports this value, so setting up and closing the vote do not count.
        state.SetIterationTime(elapsed);
        state.counters["ticks"] = ticks;
        state.counters["frames_per_tick"] = ticks > 0 ? frames / ticks : 0;
        state.counters["pass_s"] = pass;
        std::printf("vote pace with the page and the screen live: %.1f s, %.0f ticks, %.0f frames, "
                    "%.3f frames per tick, one pass over 250 units %.3f s (nominal 7.5 s), result %s\n",
                    elapsed, ticks, frames, ticks > 0 ? frames / ticks : 0, pass,
                    page.m_count.m_strResult.toUtf8().constData());
        std::fflush(stdout);

        // The vote is closed through the live link this time, so the loop runs until the page is
        // idle. Only then are the link's timers stopped and page and link destroyed.
        page.OnVoteEnd();
        QEventLoop done;
        QTimer finish;
        QObject::connect(&finish, &QTimer::timeout, [&] {
            if (page.m_phase == CVoteDlg::Phase::Idle)
                done.quit();
        });
        finish.start(20);
        done.exec();
        link.KillAllTimers();
    }
    // The ports are closed once the link is gone, while the simulator at the other end still
    // exists.
    serial::CloseAll();
}
// A single iteration already takes over 21 s, so the library must not choose the count itself.
BENCHMARK(BM_VotePaceWithPage250)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must be set before QApplication is constructed. It fixes the resolution at 96 DPI, so text
    // sizes do not vary with the machine's display.
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
