// The shared library as a host uses it: loaded at run time, Display called with the
// host's capture window and compressor, the playback window found and closed as a user
// would, a picture saved through the real file dialog.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <dlfcn.h>

#include "PlaybackFixture.h"
#include "tessmo/Tessmo.h"

namespace {

// Each test queues its user actions on a zero timer and then calls Display, which runs an event
// loop until the playback window is closed. The actions therefore run inside that call, and the
// checks after it see the finished state. The tests hold no pointer to the playback window, so
// they look it up among the application's visible top-level widgets by title. LibraryFixture loads
// the library anew for each test, and a MessageBoxCloser keeps an unexpected box from blocking the
// run while saving its text for the final check.
QWidget* PlaybackWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QLatin1String("Playback window"))
            return w;
    return nullptr;
}

int PlaybackWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->isVisible() && w->windowTitle() == QLatin1String("Playback window");
    return n;
}

// Closes every message box the library shows (it has its own copy of the message
// functions, which this test cannot answer) and keeps their texts.
class MessageBoxCloser {
public:
    MessageBoxCloser() {
        // The timer also fires inside the nested event loop of a modal box, so the box can be
        // accepted although the code that opened it is still waiting.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    m_texts.append(box->text());
                    box->accept();
                }
        });
        m_timer.start(10);
    }
    QStringList m_texts;

private:
    QTimer m_timer;
};

class LibraryFixture : public PlaybackFixture {
protected:
    void SetUp() override {
        PlaybackFixture::SetUp();
        // RTLD_NOW resolves every symbol at load time, so an unresolved one fails here and not at
        // the first call; RTLD_LOCAL keeps the library's symbols out of the lookups of libraries
        // loaded later.
        m_library = dlopen(TESSMO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << dlerror();
        m_display = reinterpret_cast<DisplayFunction>(dlsym(m_library, kDisplaySymbol));
        ASSERT_NE(m_display, nullptr);
    }
    void TearDown() override {
        // Googletest runs TearDown even when an assertion in SetUp failed, so the handle can still
        // be null here.
        if (m_library)
            dlclose(m_library);
        PlaybackFixture::TearDown();
    }
    void* m_library = nullptr;
    DisplayFunction m_display = nullptr;
};

} // namespace

TEST(TessmoExports, TheLibraryExportsDisplayAndNothingElse) {
    QProcess nm;
    nm.start(QStringLiteral("nm"),
             {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(TESSMO_LIBRARY)});
    ASSERT_TRUE(nm.waitForFinished(30000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    QStringList names;
    // A line of nm reads "address type name", so field 2 is the name; a line with fewer fields
    // gives an empty string and fails the comparison.
    for (const QString& line :
         QString::fromUtf8(nm.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        names.append(line.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(2));
    EXPECT_EQ(names, QStringList{QStringLiteral("Display")});
}

TEST_F(LibraryFixture, TwoCallsInARowEachShowFramesAndASecondCallWhileOneRunsIsRefused) {
    MessageBoxCloser boxes;
    const codec::BitmapInfo format = Rgb24(320, 240);
    codec::CompressorVars vars = Vars(codec::kFourCCMjpg);
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        bool sawWindow = false;
        QTimer::singleShot(0, [&] {
            // Counting from the current value keeps frames delivered before this point from
            // satisfying the wait.
            const int start = m_window->FramesDelivered();
            EXPECT_TRUE(testsupport::WaitUntil([&] { return m_window->FramesDelivered() >= start + 5; }));
            QWidget* playback = PlaybackWindow();
            sawWindow = playback != nullptr;
            EXPECT_TRUE(m_window->HasFrameCallback());
            // A call while one runs returns at once, opening nothing.
            m_display(m_window.get(), format, vars);
            EXPECT_EQ(PlaybackWindows(), 1);
            if (playback) {
                EXPECT_EQ(playback->width(), 320);
                playback->close();
            }
        });
        // Blocks until the queued lambda closes the window; sawWindow is set by then.
        m_display(m_window.get(), format, vars);
        EXPECT_TRUE(sawWindow);
        EXPECT_FALSE(m_window->Connected());
        EXPECT_EQ(PlaybackWindows(), 0);
    }
    EXPECT_TRUE(boxes.m_texts.isEmpty()) << boxes.m_texts.join(QLatin1Char('|')).toStdString();
    // The host's compressor is still its own and still open.
    ASSERT_NE(vars.compressor, nullptr);
    // Without an output buffer the call only asks for the size of the format, so a positive answer
    // shows that the compressor still works.
    EXPECT_GT(vars.compressor->CompressGetFormat(&format.bmiHeader, nullptr), 0);
    codec::CompressorFree(&vars);
}

TEST_F(LibraryFixture, ThePictureIsSavedThroughTheFileDialog) {
    MessageBoxCloser boxes;
    const codec::BitmapInfo format = Rgb24(320, 240);
    const codec::CompressorVars vars = Vars(codec::kHandlerUncompressed);
    const QString path = FilePath(QStringLiteral("saved.bmp"));
    QTimer fileDialogs;
    QObject::connect(&fileDialogs, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                d->selectFile(path);
                // accept is protected in QFileDialog, so it is invoked by name; queued, it runs
                // after this loop over the widgets has ended.
                QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
            }
    });
    fileDialogs.start(10);
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(testsupport::WaitUntil([&] { return m_window->FramesDelivered() >= 2; }));
        QWidget* playback = PlaybackWindow();
        EXPECT_NE(playback, nullptr);
        if (!playback)
            return;
        QAction* save = nullptr;
        for (QAction* a : playback->findChildren<QAction*>())
            if (a->text() == QStringLiteral("另存"))
                save = a;
        EXPECT_NE(save, nullptr);
        if (save)
            save->trigger();
        playback->close();
    });
    m_display(m_window.get(), format, vars);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 320 * 240 * 3 = 230400 bytes of pixels after 14 + 40 = 54 bytes of headers.
    EXPECT_EQ(bytes.size(), 230454);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_TRUE(boxes.m_texts.isEmpty()) << boxes.m_texts.join(QLatin1Char('|')).toStdString();
}
