/*
 * Prints the collection list to a PDF from the command line with no window. runPrintPdfCommand
 * checks the arguments, and printPdf loads the group into a Session and prints through
 * printCommandPdf. The process exits with 0 when printed, 1 when loading or printing fails, and 2
 * on wrong usage.
 */
#include "collection/print_pdf_command.h"

#include "collection/command_files.h"
#include "collection/print_list.h"
#include "groupdata/group_store.h"
#include "platform/message_box.h"
#include "session/session.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstring>

namespace {

const char* const optionName = "--print-pdf";

int printPdf(const QString& outputPath, const QString& groupPath) {
    Session run;
    if (!loadCommandGroup(run, groupPath, outputPath))
        return 1;
    groupdata::GroupStore& store = run.store();

    const ListSource source{store, run.reportMonth(), run.yearSlot(), store.groupNumber(),
                            run.languageName()};
    PrintCaptions captions;
    return printCommandPdf(outputPath,
                           [&](QPrinter& printer) {
                               return printCollectionList(printer, source, captions) ==
                                      PrintOutcome::Printed;
                           })
               ? 0
               : 1;
}

} // namespace

// The option counts at any position here; its exact place is checked in runPrintPdfCommand.
bool isPrintPdfCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], optionName) == 0)
            return true;
    return false;
}

int runPrintPdfCommand(int argc, char** argv) {
    // No window opens, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable must be set before this object exists; a value the user set is kept.
    QGuiApplication application(argc, argv);
    QStringList arguments = QGuiApplication::arguments();
    arguments.removeFirst();
    // Only the option, then the output path and the group path, in that order, are accepted.
    if (arguments.size() != 3 || arguments[0] != optionName) {
        complainOnCommandLine(
            QString("usage: %1 %2 OUT.pdf GROUP.k09").arg(platform::AfxGetAppName(), optionName));
        return 2;
    }
    return printPdf(arguments[1], arguments[2]);
}
