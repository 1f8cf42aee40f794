// The export of the video library.
#include <QCoreApplication>
#include <memory>

#include "tessmo/Tessmo.h"
#include "tessmo/VideoPlayBackDlg.h"

namespace {
bool s_bInDisplay = false;
}

extern "C" __attribute__((visibility("default"))) void
Display(QWidget* captureWindow, codec::BitmapInfo videoFormat, codec::CompressorVars compressVars) {
    // One call at a time: the frame callback finds the one running window.
    QCoreApplication* app = QCoreApplication::instance();
    if (s_bInDisplay || CVideoPlayBackDlg::Running() || !app || !app->inherits("QApplication"))
        return;
    s_bInDisplay = true;
    auto dlg = std::make_unique<CVideoPlayBackDlg>();
    dlg->m_hCapture = captureWindow;
    dlg->m_bmiCapture = videoFormat;
    dlg->m_compressVars = compressVars;
    dlg->DoModal();
    dlg.reset();
    s_bInDisplay = false;
}

// The signature must stay the one hosts call through.
static_assert(std::is_same_v<decltype(&Display), DisplayFunction>);
