#pragma once
// A host for the playback window: a capture window with the test pattern as driver 0
// (no camera devices), message boxes and file dialogs recorded, and a way to act inside
// the window's modal loop.
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "platform/capture/CaptureDrivers.h"
#include "platform/capture/CaptureWindow.h"
#include "platform/codec/Codecs.h"
#include "support/TestSupport.h"
#include "tessmo/VideoPlayBackDlg.h"

class PlaybackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_devices.isValid() && m_files.isValid());
        capture::SetCaptureDeviceFolder(m_devices.path());
        qputenv(capture::kDriverVariable, "synthetic");
        m_window = std::make_unique<capture::CaptureWindow>();
    }
    void TearDown() override {
        m_window.reset();
        qunsetenv(capture::kDriverVariable);
        capture::SetCaptureDeviceFolder(QStringLiteral("/dev"));
    }

    static codec::BitmapInfo Rgb24(int width, int height) {
        codec::BitmapInfo f{};
        f.bmiHeader = codec::Rgb24Header(width, height);
        return f;
    }
    // Compressor variables as a host fills them: an open compressor, or none for "DIB ".
    static codec::CompressorVars Vars(uint32_t handler, codec::Codec* compressor = nullptr) {
        codec::CompressorVars vars;
        vars.flags = codec::kCompVarsValid;
        vars.type = codec::kTypeVideo;
        vars.handler = handler;
        vars.compressor = compressor;
        if (!compressor && handler != codec::kHandlerUncompressed)
            vars.compressor = codec::OpenCodec(vars.type, handler, codec::Mode::Compress);
        return vars;
    }

    // Runs the window modally; `during` runs inside its loop (after `frames` more frames
    // have been shown, when frames > 0), then the window is closed.
    void Run(CVideoPlayBackDlg& dlg, int frames, const std::function<void()>& during = {}) {
        QTimer::singleShot(0, &dlg, [&] {
            if (frames > 0) {
                const int start = m_window->FramesDelivered();
                EXPECT_TRUE(
                    testsupport::WaitUntil([&] { return m_window->FramesDelivered() >= start + frames; }));
            }
            if (during)
                during();
            dlg.reject();
        });
        dlg.DoModal();
    }

    QString FilePath(const QString& name) const { return m_files.filePath(name); }

    QTemporaryDir m_devices;
    QTemporaryDir m_files;
    std::unique_ptr<capture::CaptureWindow> m_window;
    testsupport::MessageBoxRecorder m_boxes;
    testsupport::FileDialogRecorder m_fileDialogs;
};
