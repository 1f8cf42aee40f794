// The offscreen platform of this executable has the audience's monitor left of the
// primary screen (see CMakeLists.txt): the platform is chosen before the shared test
// main creates the application.
#include <QByteArray>
#include <QtGlobal>

namespace {

struct LeftScreen {
    LeftScreen() {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=" SCREENLEFT_SCREENS_CONFIG));
    }
};
const LeftScreen leftScreen;

} // namespace
