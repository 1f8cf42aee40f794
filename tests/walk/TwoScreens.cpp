// The offscreen platform of this executable has two screens (see CMakeLists.txt): the
// platform is chosen before the shared test main creates the application.
#include <QByteArray>
#include <QtGlobal>

namespace {

struct TwoScreens {
    TwoScreens() { qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=" WALK_SCREENS_CONFIG)); }
};
const TwoScreens twoScreens;

} // namespace
