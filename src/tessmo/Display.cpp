// The export of the video library, and its start-up when it is loaded.
#include <QCoreApplication>
#include <memory>

#include "tessmo/Tessmo.h"
#include "tessmo/TessmoApp.h"
#include "tessmo/VideoPlayBackDlg.h"

namespace {

CTessmoApp& TheApp() {
    static CTessmoApp app;
    return app;
}

bool s_bLoaded = false;
bool s_bInDisplay = false;

// The dynamic loader runs this before it hands the library to the host. A failed
// start-up cannot make the load itself fail; the library then stays unloaded in effect:
// Display returns at once.
__attribute__((constructor)) void LoadLibraryStartUp() {
    s_bLoaded = TheApp().InitInstance();
}

} // namespace

extern "C" __attribute__((visibility("default"))) void
Display(QWidget* captureWindow, codec::BitmapInfo videoFormat, codec::CompressorVars compressVars) {
    // One call at a time: the frame callback finds the one running window.
    QCoreApplication* app = QCoreApplication::instance();
    if (s_bInDisplay || CVideoPlayBackDlg::Running() || !app || !app->inherits("QApplication"))
        return;
    if (!s_bLoaded) {
        TheApp().ShowHeldMessage();
        return;
    }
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
