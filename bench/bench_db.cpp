// The database path the pages use most: open, one parameterised update, close.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "core/ConfApp.h"
#include "core/DbConnection.h"

// Times the whole open, update and close cycle on a copy of the database in a temporary directory,
// so the distributed file is not changed. The application directory is pointed at that copy before
// the loop opens it.
static void BM_OpenUpdateClose(benchmark::State& state) {
    QTemporaryDir dir;
    theApp.m_strAppDir = dir.path();
    QDir().mkpath(dir.path() + QStringLiteral("/System"));
    QFile::copy(QStringLiteral(SYSTEM_DIST_DIR "/System/SystemData.mdb"),
                dir.path() + QStringLiteral("/System/SystemData.mdb"));
    // A copy keeps the permissions of its source, which may be read-only; the update needs write
    // access.
    QFile(dir.path() + QStringLiteral("/System/SystemData.mdb"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    int n = 0;
    for (auto _ : state) {
        CDbConnection conn;
        conn.Open(QStringLiteral("/System/SystemData.mdb"));
        // The value alternates between 1024*768 and 1024*769, so successive updates differ.
        conn.Execute(QStringLiteral("update sysbasicset set ScrSize = ? where Tag = ?"),
                     {QStringLiteral("1024*%1").arg(768 + (n++ & 1)), QStringLiteral("tag")});
        conn.Close();
    }
}
BENCHMARK(BM_OpenUpdateClose)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
