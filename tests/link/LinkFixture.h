#pragma once
// A program directory, a link without a window and simulated central units on real
// pseudo-terminals, with the ports of System/serial.ini pointed at them.
#include <QStringList>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "core/ConfApp.h"
#include "link/ConferenceLink.h"
#include "link/LinkSerial.h"
#include "platform/profile/Profile.h"
#include "platform/serial/SerialPorts.h"
#include "support/TestSupport.h"
#include "unitsim/CentralUnitSim.h"

namespace linktest {

// The central unit takes what the link wrote right after each run of the link's timers
// made so far (its tick among them): frames carry the time they were written, not the
// time a busy machine's event loop came round to reading them.
inline void ReadAfterEveryTick(CConferenceLink& link, unitsim::CentralUnitSim& sim) {
    for (QTimer* timer : link.findChildren<QTimer*>())
        QObject::connect(timer, &QTimer::timeout, &sim, [&sim] { sim.ReadNow(); });
}

// Records what the link asks of the windows, in order.
class RecordingHost : public ILinkHost {
public:
    void HideConnectDialog() override { calls << QStringLiteral("HideConnectDialog"); }
    void HideMain() override { calls << QStringLiteral("HideMain"); }
    void ShowMainCentered() override { calls << QStringLiteral("ShowMainCentered"); }
    void LinkStateChanged(bool down) override {
        calls << (down ? QStringLiteral("LinkDown") : QStringLiteral("LinkUp"));
    }
    QStringList calls;
};

// The link's globals; the application object's state is reset by the program directory.
inline void ResetLinkState() {
    g_nLinkPort = 0;
}

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        serial::CloseAll();
        ResetLinkState();
        // No port of these tests may reach a real device.
        for (int n = 1; n <= 8; ++n)
            PointPort(n, dir.Path() + QStringLiteral("/no-device-%1").arg(n));
        link = std::make_unique<CConferenceLink>(&host);
        link->AttachBuffers();
    }
    void TearDown() override {
        link.reset();
        serial::CloseAll();
        sims.clear();
        ResetLinkState();
    }

    QString SerialIni() const { return dir.File(QStringLiteral("/System/serial.ini")); }
    void PointPort(int n, const QString& device) {
        ASSERT_TRUE(profile::WriteString(SerialIni(), QStringLiteral("Ports"), QStringLiteral("COM%1").arg(n),
                                         device));
    }

    // A new simulated central unit with `units` units, reached as port COMn.
    unitsim::CentralUnitSim& AddSim(int port, int units = 10) {
        auto sim = std::make_unique<unitsim::CentralUnitSim>();
        QString error;
        EXPECT_TRUE(sim->Open(&error)) << error.toStdString();
        sim->SetUnitCount(units);
        PointPort(port, sim->SlavePath());
        sims.push_back(std::move(sim));
        return *sims.back();
    }

    // The usual set-up: one central unit on COM1, the link on that port.
    unitsim::CentralUnitSim& Connected(int units = 10) {
        unitsim::CentralUnitSim& sim = AddSim(1, units);
        g_nLinkPort = 1;
        EXPECT_EQ(link->OpenPort(), 1);
        return sim;
    }

    // Sends bytes from the central unit and waits until the link has read all of them.
    bool Deliver(unitsim::CentralUnitSim& sim, const QByteArray& bytes) {
        const uint64_t target = link->BytesReceived() + uint64_t(bytes.size());
        sim.SendRaw(bytes);
        return testsupport::WaitUntil([&] { return link->BytesReceived() >= target; }, 3000);
    }
    bool DeliverFrame(unitsim::CentralUnitSim& sim, uint8_t b0, uint8_t b1, uint8_t b2) {
        const LinkFrame f = LinkFrame::Make(b0, b1, b2);
        return Deliver(sim, QByteArray(reinterpret_cast<const char*>(f.b.data()), 4));
    }
    // Waits until the central unit has received at least n frames.
    static bool WaitFrames(unitsim::CentralUnitSim& sim, int n, int ms = 3000) {
        return testsupport::WaitUntil([&] { return sim.Frames().size() >= n; }, ms);
    }
    // Runs the action (ticks, timers) and returns the words it sent to the central unit
    // on port g_nLinkPort: a marker frame sent afterwards shows when all of them are in.
    QList<int> SentBy(unitsim::CentralUnitSim& sim, const std::function<void()>& action) {
        const qsizetype before = sim.Frames().size();
        action();
        link->SendCommand(kMarker);
        EXPECT_TRUE(testsupport::WaitUntil(
            [&] { return sim.CountWord(kMarker) > 0 && sim.Frames().last().word == kMarker; }, 3000));
        QList<int> words = sim.Words().mid(before);
        words.removeAll(kMarker);
        sim.ClearFrames();
        return words;
    }
    // One tick of the tick timer (with its tick counting), or of LinkTick alone.
    QList<int> Tick(unitsim::CentralUnitSim& sim) {
        return SentBy(sim, [this] { link->OnTimer(TIMER_LINK_TICK); });
    }
    static constexpr int kMarker = 0x123456; // a word the central unit ignores

    static void Post(int mode, int word = 0) {
        theApp.m_nCommand = word;
        theApp.m_nLinkMode = mode;
        theApp.m_bNewCommand = 1;
    }

    testsupport::ProgramDir dir;
    RecordingHost host;
    std::unique_ptr<CConferenceLink> link;
    std::vector<std::unique_ptr<unitsim::CentralUnitSim>> sims;
};

} // namespace linktest
