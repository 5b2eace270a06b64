/*
 * Answers the command line before any window opens. Help and version are answered first; the
 * print-pdf and overview commands run on their own and exit. Otherwise the arguments are checked:
 * toolkit options are stepped over, any other option is refused, at most one group file may be
 * named and it must be openable, and a display must be reachable. answerCommandLine returns the
 * exit status when the program must stop now, or nothing when the window may start.
 */
#include "mainwin/command_line.h"

#include "collection/print_pdf_command.h"
#include "mainwin/group_app.h"
#include "mainwin/group_file_check.h"
#include "overview/overview_commands.h"
#include "platform/message_box.h"
#include "platform/win_app.h"
#include "res/resource.h"
#include "session/backups.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <array>
#include <cstdio>
#include <cstring>

namespace {

// Only the base name of argv[0], so messages read "name: ..." whatever path the program was
// started by.
QByteArray programName(char** argv) {
    return QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toLocal8Bit();
}

void printUsage(std::FILE* out, const QByteArray& name) {
    std::fprintf(out,
                 "Usage: %s [GROUP.k09]\n"
                 "       %s --print-pdf OUT.pdf GROUP.k09\n"
                 "       %s --totals GROUP.k09\n"
                 "       %s --export-csv OUT.csv GROUP.k09\n"
                 "       %s --print-cards OUT.pdf GROUP.k09\n",
                 name.constData(), name.constData(), name.constData(), name.constData(),
                 name.constData());
}

// Where this program keeps its settings, as the run about to start would.
QString settingsFile() {
    // /proc/self/exe leads to the program file itself, so the "beside the program file" choice is
    // made for the real file even when the program was started through a link.
    return CGroupApp::settingsFilePath(
        QFile::symLinkTarget("/proc/self/exe"),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

void printHelp(const QByteArray& name) {
    printUsage(stdout, name);
    std::printf("\n"
                "Collect the monthly field-service reports of a group and hand them to the\n"
                "secretary. Opens GROUP.k09, or the group file of the last run when none is\n"
                "given. Each stored report is written into the group file at once; closing\n"
                "the window writes it once more.\n"
                "\n"
                "Options:\n"
                "  --print-pdf OUT.pdf GROUP.k09  print the collection list of GROUP.k09 to\n"
                "                                 OUT.pdf, without a window, and exit\n"
                "  --totals GROUP.k09             print the month's totals and exit\n"
                "  --export-csv OUT.csv GROUP.k09 write the month's reports as CSV and exit\n"
                "  --print-cards OUT.pdf GROUP.k09\n"
                "                                 print every publisher's record card of\n"
                "                                 the service year to OUT.pdf and exit\n"
                "  -h, --help                     show this help and exit\n"
                "  --version                      show the version and exit\n"
                "  --                             end of options; the next argument is a file\n"
                "The toolkit's own options are taken too: -style NAME, -stylesheet FILE,\n"
                "-platformtheme NAME, -platform NAME, -reverse and others.\n"
                "\n"
                "Settings:  %s\n"
                "           ($XDG_CONFIG_HOME/%s.ini, by default ~/.config/%s.ini, or a\n"
                "           writable %s.ini beside the program file)\n"
                "Backups:   %s\n"
                "           ($XDG_DATA_HOME/dravo/backups, by default\n"
                "           ~/.local/share/dravo/backups), one folder for each group file\n",
                qUtf8Printable(settingsFile()), name.constData(), name.constData(),
                name.constData(), qUtf8Printable(GroupBackups::defaultRoot()));
}

// The toolkit's own options, which it takes off the command line itself;
// those that take the next argument as their value come first.
constexpr std::array<const char*, 15> toolkitOptionsWithValue{
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "style",           "stylesheet",         "display",       "name",
    "title",           "geometry",           "visual"};
// These flags stand alone and never take the next argument.
constexpr std::array<const char*, 6> toolkitFlags{"reverse", "widgetcount", "nograb",
                                                  "dograb",  "testability", "qmljsdebugger"};

struct ToolkitOption {
    QByteArray name; // without its dashes and value
    // length is 0 also for every argument that is no toolkit option, which is how callers tell the
    // two apart.
    int length = 0;  // the arguments it takes up: itself and its value; 0 for none
};

// The toolkit option at arg, which the toolkit takes off the command line
// itself, with one dash or two and a value also after "=".
ToolkitOption toolkitOption(const char* arg) {
    if (arg[0] != '-')
        return {};
    // One leading dash or two are dropped and a value after "=" is cut off: "-style=fusion" gives
    // "style" with length 1, "--style fusion" gives "style" with length 2, "-reverse" gives length
    // 1.
    QByteArray name(arg + (arg[1] == '-' ? 2 : 1));
    const qsizetype equals = name.indexOf('=');
    if (equals >= 0)
        name.truncate(equals);
    for (const char* option : toolkitOptionsWithValue)
        if (name == option)
            return {name, equals >= 0 ? 1 : 2};
    for (const char* flag : toolkitFlags)
        if (name == flag)
            return {name, 1};
    return {};
}

// Says on stderr why the command line names no group file that can be opened.
int refuse(const QByteArray& name, const QString& why, int status) {
    // The caller chooses the status: 2 for a wrong command line, 1 for a file that cannot be
    // opened.
    std::fprintf(stderr, "%s: %s\n", name.constData(), qUtf8Printable(why));
    return status;
}

} // namespace

std::optional<int> answerCommandLine(int argc, char** argv) {
    // This first pass looks only for help and version, so these win over any other argument, even
    // an unknown option. It stops at "--", so a file named "--help" after it is opened, not
    // answered.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0)
            break;
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            printHelp(programName(argv));
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("%s %s\n", programName(argv).constData(), DRAVO_VERSION);
            return 0;
        }
    }
    // These commands are checked only after help and version, so "--print-pdf OUT.pdf --help"
    // prints the help instead.
    if (isPrintPdfCommand(argc, argv))
        return runPrintPdfCommand(argc, argv);
    if (isOverviewCommand(argc, argv))
        return runOverviewCommand(argc, argv);

    QStringList files;
    bool platformNamed = false;
    // Everything after "--" is a file name, even when it begins with a dash.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            for (++i; i < argc; ++i)
                files << QString::fromLocal8Bit(argv[i]);
            break;
        }
        if (const ToolkitOption option = toolkitOption(argv[i]); option.length > 0) {
            // A platform named here is taken as it stands, like one in QT_QPA_PLATFORM.
            platformNamed = platformNamed || option.name == "platform";
            // The loop's own ++i steps over the option itself, so this skips only its value; a
            // value option that is the last argument moves i past argc and ends the loop.
            i += option.length - 1;
            continue;
        }
        // A lone "-" is not an option and falls through as a file name.
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "%s: unknown option '%s'\n", programName(argv).constData(),
                         argv[i]);
            printUsage(stderr, programName(argv));
            return 2;
        }
        files << QString::fromLocal8Bit(argv[i]);
    }
    // All the names are listed, joined by ", ", so the user sees which arguments were taken as
    // files.
    if (files.size() > 1)
        return refuse(programName(argv),
                      platform::AfxFormatString1(res::IDS_ONE_FILE_ONLY, files.join(", ")), 2);
    if (files.size() == 1) {
        // groupFileProblem gives an empty text when the file can be opened; any other text is
        // printed and ends the run before a window is tried.
        const QString problem = groupFileProblem(files.first());
        if (!problem.isEmpty())
            return refuse(programName(argv), problem, 1);
    }

    // With -platform given, for example "-platform offscreen", the program starts even where no
    // display can be opened.
    if (!platformNamed && !platform::canOpenDisplay()) {
        std::fprintf(
            stderr, "%s\n",
            qUtf8Printable(platform::noDisplayMessage(QString::fromLocal8Bit(programName(argv)))));
        return 1;
    }
    // Nothing returned: the caller goes on and starts the program with its window.
    return std::nullopt;
}
