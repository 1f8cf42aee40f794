// The conference link's hot paths: parsing one full read, one tick of the state
// machine, and the link's pace against the simulated central unit over a real
// pseudo-terminal (250 units in the vote poll, at least 20 s of ticks).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

#include "core/ConfApp.h"
#include "link/ConferenceLink.h"
#include "link/LinkSerial.h"
#include "platform/profile/Profile.h"
#include "platform/serial/SerialPorts.h"
#include "unitsim/CentralUnitSim.h"

namespace {

// 256 frames: replies of units 1..250 and six microphone events.
void FillReadBuffer() {
    for (int i = 0; i < 256; ++i) {
        const LinkFrame f =
            i < 250 ? LinkFrame::Make(LINK_FRAME_REPLY, uint8_t(0x80 | (i & 0x1F)), uint8_t(i + 1))
                    : LinkFrame::Make(LINK_FRAME_MIC_EVENT, LINK_MIC_OPENED, uint8_t(i - 249));
        std::memcpy(g_pLinkRxBuf + 4 * i, f.b.data(), 4);
    }
}

void BM_OnLinkFrames1024(benchmark::State& state) {
    CConferenceLink link;
    link.AttachBuffers();
    theApp.m_nLinkMode = LINK_MODE_VOTE_POLL;
    theApp.m_nUnitCount = 250;
    FillReadBuffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(link.OnLinkFrames(1024));
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024);
    state.counters["frames"] =
        benchmark::Counter(double(state.iterations()) * 256, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OnLinkFrames1024);

// The state machine alone: poll C running, the frame written to no port.
void BM_LinkTickVotePoll(benchmark::State& state) {
    CConferenceLink link;
    link.AttachBuffers();
    g_nLinkPort = 0;
    theApp.m_nUnitCount = 250;
    link.m_bPollC = 1;
    for (auto _ : state)
        link.OnTimer(TIMER_LINK_TICK);
}
BENCHMARK(BM_LinkTickVotePoll);

// The pace of the link against the central unit: frames sent per tick and the time of
// one pass of the vote poll over 250 units (nominal 251 ticks of 30 ms, about 7.5 s).
void BM_LinkPaceVotePoll250(benchmark::State& state) {
    constexpr int kSeconds = 21;
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/System"));
    theApp.m_strAppDir = dir.path();
    unitsim::CentralUnitSim sim;
    QString error;
    if (!sim.Open(&error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    sim.SetUnitCount(250);
    profile::WriteString(dir.path() + QStringLiteral("/System/serial.ini"), QStringLiteral("Ports"),
                         QStringLiteral("COM1"), sim.SlavePath());
    for (auto _ : state) {
        CConferenceLink link;
        link.AttachBuffers();
        g_nLinkPort = 1;
        link.OpenPort();
        theApp.m_nUnitCount = 250;
        sim.ClearFrames();
        theApp.m_nLinkMode = LINK_MODE_VOTE_POLL;
        theApp.m_bNewCommand = 1;
        const uint64_t ticks0 = link.TicksRun();
        const uint64_t bytes0 = link.BytesReceived();
        QElapsedTimer clock;
        clock.start();
        link.SetTickPeriod(0);
        QEventLoop loop;
        QTimer::singleShot(kSeconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        link.KillAllTimers();
        const double elapsed = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(elapsed);

        const double ticks = double(link.TicksRun() - ticks0);
        const double frames = double(sim.Frames().size());
        QList<qint64> passStarts;
        for (const auto& f : sim.Frames())
            if (f.word == LinkUnitWord(LINK_CMD_POLL_UNIT, 1))
                passStarts << f.timeUs;
        double pass = 0;
        if (passStarts.size() >= 2)
            pass = double(passStarts.last() - passStarts.first()) / double(passStarts.size() - 1) / 1e6;
        const double replies = double(link.BytesReceived() - bytes0) / 4;
        state.counters["ticks"] = ticks;
        state.counters["frames"] = frames;
        state.counters["frames_per_tick"] = ticks > 0 ? frames / ticks : 0;
        state.counters["pass_s"] = pass;
        state.counters["replies"] = replies;
        std::printf("link pace: %.1f s, %.0f ticks (%.2f ms each), %.0f frames sent, %.3f frames per tick, "
                    "%.0f replies read, one pass over 250 units %.3f s (nominal 7.5 s)\n",
                    elapsed, ticks, ticks > 0 ? elapsed * 1000 / ticks : 0, frames,
                    ticks > 0 ? frames / ticks : 0, replies, pass);
        std::fflush(stdout);
    }
    serial::CloseAll();
}
BENCHMARK(BM_LinkPaceVotePoll250)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
