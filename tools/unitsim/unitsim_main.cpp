// unitsim: a simulated central unit on a pseudo-terminal, for people. Delegates sign
// in and vote by themselves, one after another in the seconds after a start word, and
// now and then one asks for the floor; the words the program sends and what the
// delegates do are printed as they happen. A silent central unit (--silent, or SIGUSR1
// while it runs, which switches between answering and silent) keeps its terminal open
// and reads every word, but answers nothing: a cable pulled behind the port.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "platform/profile/Profile.h"
#include "platform/text/TextNum.h"
#include "unitsim/CentralUnitSim.h"
#include "unitsim/DelegateAutopilot.h"

namespace {

// Read end, then write end. Global because a signal handler gets no context argument; both stay -1
// until main makes the pipe.
int g_signalPipe[2] = {-1, -1};

// One byte per signal through the pipe: 'q' ends the program, 's' switches silence.
void OnSignal(int sig) {
    const char c = sig == SIGUSR1 ? 's' : 'q';
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

// Tries the whole word first, then the upper two bytes with a unit number in the low byte, then
// the top byte alone. 0xFA000C matches no whole word, masks to 0xFA0000 and gives "poll unit 12".
QString WordName(int word) {
    switch (word) {
    case 0xF0010F:
        return QStringLiteral("begin");
    case 0xF00120:
        return QStringLiteral("end");
    case 0xF40102:
        return QStringLiteral("sign-in start");
    case 0xF40104:
        return QStringLiteral("supplementary sign-in start");
    case 0xF40105:
        return QStringLiteral("sign-in stop");
    case 0xF75501:
        return QStringLiteral("vote start, three keys");
    case 0xF75507:
        return QStringLiteral("vote start, three keys, several choices");
    case 0xF75503:
        return QStringLiteral("vote start, five keys");
    case 0xF75505:
        return QStringLiteral("vote start, five keys, several choices");
    case 0xF75508:
        return QStringLiteral("vote stop");
    case 0xFBFFFF:
        return QStringLiteral("close all microphones");
    default:
        break;
    }
    const int unit = word & 0xFF;
    switch (word & 0xFFFF00) {
    case 0xFA0000:
        return QStringLiteral("poll unit %1").arg(unit);
    case 0xF30000:
        return QStringLiteral("mark unit %1 signed in").arg(unit);
    case 0xFC0000:
        return QStringLiteral("open microphone %1").arg(unit);
    case 0xFB0000:
        return QStringLiteral("close microphone %1").arg(unit);
    // The middle byte alone tells these two apart: 0xF20005 forbids unit 5, 0xF20805 allows it.
    case 0xF20000:
        return QStringLiteral("forbid unit %1").arg(unit);
    case 0xF20800:
        return QStringLiteral("allow unit %1").arg(unit);
    default:
        break;
    }
    // Here both lower bytes carry values, and unit holds the number of speakers: 0xFE0104 gives
    // "speaking mode 0x01, 4 speakers".
    if ((word >> 16) == 0xFE)
        return QStringLiteral("speaking mode 0x%1, %2 speakers")
            .arg((word >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
            .arg(unit);
    if ((word >> 16) == 0xE6)
        return QStringLiteral("camera word");
    return QStringLiteral("unknown word");
}

void Print(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    // Output to a pipe or file is normally block buffered; without the flush, lines would show up
    // late and in bunches.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("unitsim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A simulated central unit of the conference system on a pseudo-terminal."));
    parser.addHelpOption();
    const QCommandLineOption units(QStringLiteral("units"),
                                   QStringLiteral("Number of delegate units (1-250)."), QStringLiteral("N"),
                                   QStringLiteral("60"));
    const QCommandLineOption chairs(QStringLiteral("chairs"), QStringLiteral("Number of chair units."),
                                    QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption link(QStringLiteral("link"),
                                  QStringLiteral("Make a symbolic link to the terminal at PATH."),
                                  QStringLiteral("PATH"));
    const QCommandLineOption ini(QStringLiteral("ini"),
                                 QStringLiteral("Write the device into this serial.ini (section Ports)."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("The port number n of the key COMn written by --ini."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the delegates' behaviour."),
                                  QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Print the unit polls too."));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Print nothing after the start."));
    const QCommandLineOption silent(QStringLiteral("silent"),
                                    QStringLiteral("Answer nothing (SIGUSR1 switches between answering and "
                                                   "silent)."));
    parser.addOptions({units, chairs, link, ini, port, seed, verbose, quiet, silent});
    parser.process(app);

    const int nUnits = text::WToI(parser.value(units));
    const int nPort = text::WToI(parser.value(port));
    const int nChairs = text::WToI(parser.value(chairs));
    if (nUnits < 1 || nUnits > unitsim::SIM_MAX_UNITS) {
        std::fprintf(stderr, "unitsim: --units must be 1 to 250\n");
        return 2;
    }
    if (nChairs < 0 || nChairs > nUnits) {
        std::fprintf(stderr, "unitsim: --chairs must be 0 to the number of units\n");
        return 2;
    }
    if (nPort < 1 || nPort > 255) {
        std::fprintf(stderr, "unitsim: --port must be 1 to 255\n");
        return 2;
    }

    unitsim::CentralUnitSim sim;
    QString error;
    if (!sim.Open(&error)) {
        std::fprintf(stderr, "unitsim: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    sim.SetUnitCount(nUnits);
    sim.SetChairCount(nChairs);
    bool answering = !parser.isSet(silent);
    sim.SetAnswering(answering);

    QString device = sim.SlavePath();
    if (parser.isSet(link)) {
        const QString path = QFileInfo(parser.value(link)).absoluteFilePath();
        if (!sim.MakeLink(path, &error)) {
            std::fprintf(stderr, "unitsim: %s\n", error.toLocal8Bit().constData());
            return 1;
        }
        device = path;
    }
    const QString key = QStringLiteral("COM%1").arg(nPort);
    if (parser.isSet(ini)) {
        if (!profile::WriteString(parser.value(ini), QStringLiteral("Ports"), key, device)) {
            std::fprintf(stderr, "unitsim: cannot write %s\n", parser.value(ini).toLocal8Bit().constData());
            return 1;
        }
    }

    unitsim::DelegateAutopilot pilot(&sim, static_cast<quint32>(text::WToI(parser.value(seed))));
    const bool isQuiet = parser.isSet(quiet);
    const bool isVerbose = parser.isSet(verbose);
    if (!isQuiet) {
        QObject::connect(&sim, &unitsim::CentralUnitSim::commandReceived, [&](int word) {
            if ((word & 0xFF0000) == 0xFA0000 && !isVerbose)
                return;
            Print(QStringLiteral("<- %1 (%2)").arg(word, 6, 16, QLatin1Char('0')).arg(WordName(word)));
        });
        QObject::connect(&pilot, &unitsim::DelegateAutopilot::acted,
                         [](const QString& what) { Print(QStringLiteral("   ") + what); });
    }

    Print(QStringLiteral("unitsim: central unit with %1 units on %2%3")
              .arg(nUnits)
              .arg(device, answering ? QString() : QStringLiteral(", silent")));
    if (parser.isSet(ini))
        Print(QStringLiteral("unitsim: %1 of %2 points at it").arg(key, parser.value(ini)));
    else
        Print(QStringLiteral("unitsim: to use it, put into System/serial.ini of the program:\n[Ports]\n%1=%2")
                  .arg(key, device));

    // SIGINT and SIGTERM end the event loop, so the link is removed on the way out;
    // SIGUSR1 switches between answering and silent.
    if (::pipe(g_signalPipe) == 0) {
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        std::signal(SIGUSR1, OnSignal);
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [&] {
            char c = 0;
            if (::read(g_signalPipe[0], &c, 1) != 1)
                return;
            if (c != 's') {
                QCoreApplication::quit();
                return;
            }
            answering = !answering;
            sim.SetAnswering(answering);
            Print(answering ? QStringLiteral("unitsim: answering again") : QStringLiteral("unitsim: silent"));
        });
    }
    const int rc = app.exec();
    sim.Close();
    return rc;
}
