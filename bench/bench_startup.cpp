// Start-up: the time from the start of a process to the login window painted on
// screen, beside a bare Qt dialog of the same size started the same way (the same
// executable, the same libraries, the same platform), in one run; the ratio of the two
// is printed at the end.
//
// Each iteration starts this executable again as a child: "--child-login <dir>" runs
// the program's start-up exactly as main.cpp does (the application object's start-up
// on a copy of the program directory, the main window, its login); "--child-bare" shows
// a plain QDialog of the login's size. The child writes one line when the first paint
// of that window is done; the parent times from the spawn to that line. A third kind,
// "--child-bare-text", is the bare dialog with one line of the login's CJK text.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/LoginDlg.h"
#include "app/MainDlg.h"
#include "core/ConfApp.h"

extern char** environ;

namespace {

constexpr const char* kShown = "shown";

// Tells the parent once the first paint of the watched window has completed (the
// zero timer runs after the paint event), then ends the process at once.
class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(std::function<bool(QObject*)> watched) : m_watched(std::move(watched)) {}

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Paint && !m_seen && m_watched(obj)) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::fputs(kShown, stdout);
                std::fputc('\n', stdout);
                std::fflush(stdout);
                _exit(0);
            });
        }
        return false;
    }

private:
    std::function<bool(QObject*)> m_watched;
    bool m_seen = false;
};

int ChildLogin(int argc, char** argv, const QString& programDir) {
    // As main.cpp.
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("system"));
    FirstPaintProbe probe([](QObject* o) { return qobject_cast<CLoginDlg*>(o) != nullptr; });
    app.installEventFilter(&probe);
    theApp.InitInstance(programDir, [] {
        CMainDlg dlg;
        dlg.DoModal();
    });
    return 1; // the login was never painted
}

// withText: the same dialog with one line of the login's CJK text, which costs the
// font set-up (fontconfig, the font database, a CJK font) that any text needs.
int ChildBare(int argc, char** argv, bool withText) {
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("system"));
    QDialog dlg;
    dlg.setFixedSize(654, 435);
    if (withText) {
        auto* label = new QLabel(QStringLiteral("请输入密码："), &dlg);
        label->setGeometry(166, 180, 320, 45);
        label->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 15));
    }
    FirstPaintProbe probe([&](QObject* o) { return o == &dlg; });
    app.installEventFilter(&probe);
    dlg.exec();
    return 1;
}

std::string g_self;

// A program directory as the build delivers it, with the databases as built.
struct ProgramCopy {
    QTemporaryDir dir;
    QTemporaryDir runtime; // XDG_RUNTIME_DIR of the children: their own instance lock
    ProgramCopy() {
        const QString from = QStringLiteral(SYSTEM_DIST_DIR);
        QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString src = it.next();
            const QString rel = QDir(from).relativeFilePath(src);
            if (QFileInfo(src).isDir())
                QDir().mkpath(dir.filePath(rel));
            else if (rel != QLatin1String("system"))
                QFile::copy(src, dir.filePath(rel));
        }
        const QString pristine = QStringLiteral(SYSTEM_PRISTINE_DIR);
        QDirIterator db(pristine, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
        while (db.hasNext()) {
            const QString src = db.next();
            const QString dst = dir.filePath(QDir(pristine).relativeFilePath(src));
            QFile::remove(dst);
            QFile::copy(src, dst);
        }
    }
};

// Starts this executable with the arguments; returns the seconds until it printed its
// line (negative when it ended without), and waits for it to end; cpu gets the
// processor time the child used (user and system; it ends right after its line).
double TimeChild(const std::vector<std::string>& args, const QString& runtimeDir, double& cpu) {
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) && std::strncmp(*e, "XDG_RUNTIME_DIR=", 16))
            env.emplace_back(*e);
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    env.emplace_back("XDG_RUNTIME_DIR=" + runtimeDir.toStdString());
    std::vector<char*> envp, argvp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> all{g_self};
    all.insert(all.end(), args.begin(), args.end());
    for (auto& a : all)
        argvp.push_back(a.data());
    argvp.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, g_self.c_str(), &actions, nullptr, argvp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return -1;
    }
    std::string got;
    char buf[256];
    double seconds = -1;
    for (;;) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got.append(buf, size_t(n));
        if (got.find(kShown) != std::string::npos) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return seconds;
}

// The times of each kind of start (wall and processor), for the ratios printed at the end.
struct Times {
    std::vector<double> wall, cpu;
};
Times g_login, g_bare, g_bareText;

void RunChildren(benchmark::State& state, const std::vector<std::string>& args, const QString& runtime,
                 Times& times) {
    for (auto _ : state) {
        double cpu = 0;
        const double s = TimeChild(args, runtime, cpu);
        if (s < 0) {
            state.SkipWithError("the child never showed its window");
            return;
        }
        state.SetIterationTime(s);
        times.wall.push_back(s);
        times.cpu.push_back(cpu);
    }
    double total = 0;
    for (double c : times.cpu)
        total += c;
    state.counters["cpu_ms"] = times.cpu.empty() ? 0 : total * 1e3 / double(times.cpu.size());
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

ProgramCopy* g_copy = nullptr;

void BM_StartupToLoginShown(benchmark::State& state) {
    RunChildren(state, {"--child-login", g_copy->dir.path().toStdString()}, g_copy->runtime.path(), g_login);
}
BENCHMARK(BM_StartupToLoginShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartupToBareDialogShown(benchmark::State& state) {
    RunChildren(state, {"--child-bare"}, g_copy->runtime.path(), g_bare);
}
BENCHMARK(BM_StartupToBareDialogShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartupToBareDialogWithTextShown(benchmark::State& state) {
    RunChildren(state, {"--child-bare-text"}, g_copy->runtime.path(), g_bareText);
}
BENCHMARK(BM_StartupToBareDialogWithTextShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child-login") == 0)
        return ChildLogin(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc >= 2 && std::strcmp(argv[1], "--child-bare") == 0)
        return ChildBare(argc, argv, false);
    if (argc >= 2 && std::strcmp(argv[1], "--child-bare-text") == 0)
        return ChildBare(argc, argv, true);
    g_self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    ProgramCopy copy;
    g_copy = &copy;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Medians: the machine may be shared, and a start delayed by another process should
    // not decide the ratio. The processor time of the children is printed beside the
    // wall time: on a busy machine it is the steadier of the two.
    const double login = Median(g_login.wall), bare = Median(g_bare.wall);
    const double loginCpu = Median(g_login.cpu), bareCpu = Median(g_bare.cpu);
    if (login > 0 && bare > 0)
        std::printf("start-up to the login shown: median %.1f ms; bare dialog: median %.1f ms; ratio %.2f\n",
                    login * 1e3, bare * 1e3, login / bare);
    const double bareText = Median(g_bareText.wall);
    if (login > 0 && bareText > 0)
        std::printf("beside the bare dialog with one line of CJK text: median %.1f ms; ratio %.2f\n",
                    bareText * 1e3, login / bareText);
    if (loginCpu > 0 && bareCpu > 0)
        std::printf("processor time: login %.1f ms; bare dialog %.1f ms; ratio %.2f\n", loginCpu * 1e3,
                    bareCpu * 1e3, loginCpu / bareCpu);
    return 0;
}
