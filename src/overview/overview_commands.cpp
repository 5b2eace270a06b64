/*
 * Runs the overview's command-line modes without a window. The first argument that names a known
 * option picks a Command, and its output field decides whether an output path is expected, and
 * whether results go to a file or to stdout. runOverviewCommand switches to the offscreen platform
 * unless one is already set, starts a QGuiApplication and checks the argument count and order. It
 * then loads the group into a Session and hands it to the totals, CSV or card worker. The workers
 * return 0 on success and 1 on failure; 2 is kept for a malformed command line.
 */
#include "overview/overview_commands.h"

#include "collection/command_files.h"
#include "groupdata/csv_export.h"
#include "overview/overview_print.h"
#include "platform/message_box.h"
#include "session/session.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

struct Command {
    const char* option;
    const char* output; // the output file's name in the usage, or null for stdout
};
constexpr Command commands[] = {
    {"--totals", nullptr},
    {"--export-csv", "OUT.csv"},
    {"--print-cards", "OUT.pdf"},
};

// Scans the arguments after the program name in order, so when two options are given the earlier
// argument wins, whatever the table order; null when no argument matches.
const Command* commandOf(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        for (const Command& command : commands)
            if (std::strcmp(argv[i], command.option) == 0)
                return &command;
    return nullptr;
}

groupdata::CalendarMonth reportMonthOf(const Session& run) {
    return groupdata::reportCalendarMonth(run.reportMonth(), run.reportYear());
}

int printTotalsLines(const Session& run) {
    const QStringList lines = totalsText(groupdata::monthTotals(run.store(), reportMonthOf(run)));
    const QByteArray text = (lines.join('\n') + '\n').toUtf8();
    // Status 0 only when every byte was written and the flush succeeded; a short write or a flush
    // error gives 1.
    return std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout) ==
                       std::size_t(text.size()) &&
                   std::fflush(stdout) == 0
               ? 0
               : 1;
}

int exportCsv(const Session& run, const QString& outputPath) {
    const std::string csv = groupdata::groupCsv(run.store(), reportMonthOf(run));
    return writeCommandOutput(QByteArray::fromStdString(csv), outputPath) ? 0 : 1;
}

int printAllCards(const Session& run, const QString& outputPath) {
    QList<CardText> cards;
    for (const groupdata::ServiceYearCard& card : allCards(run.store(), reportMonthOf(run)))
        cards << cardText(run.store(), card);
    return printCommandPdf(outputPath,
                           [&cards](QPrinter& printer) { return printCards(printer, cards); })
               ? 0
               : 1;
}

} // namespace

bool isOverviewCommand(int argc, char** argv) {
    return commandOf(argc, argv) != nullptr;
}

int runOverviewCommand(int argc, char** argv) {
    const Command* command = commandOf(argc, argv);
    // No window opens, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The arguments are read back from the application, which has taken the toolkit's own options
    // out of argv.
    QGuiApplication application(argc, argv);
    QStringList arguments = QGuiApplication::arguments();
    arguments.removeFirst();
    // Count after the program name: option and group path, plus the output path between them for
    // file commands; e.g. "--export-csv OUT.csv GROUP.k09" gives 3.
    const int wanted = command->output ? 3 : 2;
    // commandOf finds the option anywhere, but here it must come first, so "GROUP.k09 --totals"
    // gets the usage message and status 2.
    if (arguments.size() != wanted || arguments[0] != command->option) {
        complainOnCommandLine(
            QString("usage: %1 %2 %3GROUP.k09")
                .arg(platform::AfxGetAppName(), command->option,
                     command->output ? QString(command->output) + ' ' : QString()));
        return 2;
    }
    const QString groupPath = arguments.last();
    const QString outputPath = command->output ? arguments[1] : QString();
    Session run;
    if (!loadCommandGroup(run, groupPath, outputPath))
        return 1;
    if (!command->output)
        return printTotalsLines(run);
    // Only --export-csv and --print-cards have an output, so any other output command here is card
    // printing.
    if (std::strcmp(command->option, "--export-csv") == 0)
        return exportCsv(run, outputPath);
    return printAllCards(run, outputPath);
}
