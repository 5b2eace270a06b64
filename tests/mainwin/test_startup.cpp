// Start-up of the main window: which group file it opens, the report month it
// works on, the settings file, and the exit sequence that writes both back.

#include "main_window_harness.h"

#include "platform/constants.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/store_error_box.h"
#include "session/backups.h"

#include <QDate>
#include <QFileInfo>

// Tests how the main window starts and ends, driven through harness::MainWindow. They cover which
// group file it loads from the command line or the settings, the report month and year it derives
// from a date, and what Escape, Cancel or the close box write back to the group file, its backups
// and the settings file. Each test writes fixture group files into the run's temporary folder,
// starts the dialog, and steers it with key clicks or scripted message-box answers. It then
// compares the files byte for byte with freshly built fixtures. The metatype declaration lets
// StoreError serve as a data column.
Q_DECLARE_METATYPE(groupdata::StoreError)

using harness::dateOf;
using harness::fileBytes;

namespace {

// Three publishers. Only the first has a participated cell, at column 1 of the given month. Month
// 2 gives the "Maart" titles the tests expect, so months count from 0 for January.
fixture::Group groupNumbered(std::uint8_t number, std::uint8_t month = 2) {
    fixture::Group group;
    group.month(month).number(number);
    group.publisher(
        fixture::Publisher("Zoë", "Jansen").cell(fixture::Cell(month, 1).participated()));
    group.publisher(fixture::Publisher("José", "Fernandes"));
    group.publisher(fixture::Publisher("Françoise", "Dubois"));
    return group;
}

// The group file with bytes after its last remark entry: a save writes the
// group without them, so the file shows whether it was saved.
QString writeWithTail(harness::MainWindow& run, const QString& name, const fixture::Group& group) {
    // The built file plus four extra bytes. A save rebuilds the file without them, so comparing
    // bytes afterwards tells whether a save happened.
    std::vector<std::uint8_t> bytes = fixture::buildGroupFile(group);
    bytes.insert(bytes.end(), {'t', 'a', 'i', 'l'});
    QString path = run.path(name);
    fixture::writeBytes(toStorePath(path), bytes);
    return path;
}

// The exact bytes the exit sequence writes to the settings file. An empty path or post still
// produces its key with nothing after the '='.
QByteArray settingsText(const QString& loadPath, const QString& post) {
    return ("[Last]\nLoadPath=" + loadPath + "\nPost=" + post + "\n").toUtf8();
}

} // namespace

// Every test runs its own harness::MainWindow, so no loaded list, settings file or scripted
// answers carry from one test to the next.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void startupInputs_data();
    void startupInputs();
    void reportMonthFromDate_data();
    void reportMonthFromDate();
    void relativeCommandLineIsFoundFromElsewhere();
    void exitWritesGroupFileAndSettings();
    void exitWithOnePublisherSavesNothing();
    void exitClosesWithoutSavingOnlyWhenTold();
    void exitByCloseBox();
    void exitKeepsACopyOfTheReplacedFile();
    void exitSavesEvenWhenNoCopyCanBeMade();
    void settingsFileLocation_data();
    void settingsFileLocation();
    void programRunsAndEndsWithEscape();
    void resStringFillsInSecondText();
    void storeMessagesShowTheirTexts_data();
    void storeMessagesShowTheirTexts();
};

// "cmd" and "setting" name the group files Groep.k09 (group 7), Oud.k09
// (group 4) and GROEP.K09 (group 5) of the temporary folder by the
// placeholders %new, %old and %upper.
void StartupTest::startupInputs_data() {
    // In each row, the placeholders are expanded by startupInputs before use. loadedGroup 7, 4 or
    // 5 names which of the three files was loaded.
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<bool>("settingsFile");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("loadedGroup"); // -1: nothing loaded
    QTest::addColumn<QString>("savedFile");
    QTest::addColumn<QString>("loadPathWritten");
    QTest::addColumn<QString>("message"); // said at start-up; empty for none

    // The quotes around the command-line path are stripped. Groep.k09 (group 7) is loaded and
    // saved, so it loses its tail, and it is written back as LoadPath instead of the setting's
    // Oud.k09.
    QTest::newRow("quoted command line") << "\"%new\"" << true << "%old" << 7 << "%new"
                                         << "%new"
                                         << "";
    QTest::newRow("unquoted command line") << "%new" << true << "%old" << 7 << "%new"
                                           << "%new"
                                           << "";
    QTest::newRow("upper-case extension is loaded and saved")
        << "%upper" << true << "%old" << 5 << "%upper"
        << "%upper"
        << "";
    // A command line that does not name a group file exactly is not used. The run falls back on
    // the setting and loads, saves and remembers Oud.k09 (group 4).
    QTest::newRow("trailing blank falls back on the setting")
        << "%new " << true << "%old" << 4 << "%old"
        << "%old"
        << "";
    QTest::newRow("other file falls back on the setting")
        << "%new.txt" << true << "%old" << 4 << "%old"
        << "%old"
        << "";
    QTest::newRow("no command line") << "" << true << "%old" << 4 << "%old"
                                     << "%old"
                                     << "";
    // With no file to load, nothing is saved or shown. The settings still get an empty LoadPath.
    QTest::newRow("empty setting") << "" << true << "" << -1 << ""
                                   << ""
                                   << "";
    QTest::newRow("no settings file") << "" << false << "" << -1 << ""
                                      << ""
                                      << "";
    // A file that cannot be opened is said, and not kept for the next run.
    QTest::newRow("setting names a missing file") << "" << true << "%gone" << -1 << ""
                                                  << ""
                                                  << "Het bestand %gone bestaat niet.";
    // A missing file named on the command line does not fall back on the setting, though one is
    // present. Nothing loads and LoadPath is written empty, so the next run does not retry it.
    QTest::newRow("command line names a missing file") << "%gone" << true << "%old" << -1 << ""
                                                       << ""
                                                       << "Het bestand %gone bestaat niet.";
    QTest::newRow("setting names a folder")
        << "" << true << "%folder" << -1 << ""
        << ""
        << "%folder is geen gewoon bestand en kan niet als lijst worden geopend.";
}

void StartupTest::startupInputs() {
    QFETCH(QString, cmd);
    QFETCH(bool, settingsFile);
    QFETCH(QString, setting);
    QFETCH(int, loadedGroup);
    QFETCH(QString, savedFile);
    QFETCH(QString, loadPathWritten);
    QFETCH(QString, message);

    harness::MainWindow run;
    const fixture::Group newGroup = groupNumbered(7), oldGroup = groupNumbered(4),
                         upperGroup = groupNumbered(5);
    // Each file is written with its tail, so each of the three shows afterwards whether the run
    // saved it.
    const QString files[] = {writeWithTail(run, "Groep.k09", newGroup),
                             writeWithTail(run, "Oud.k09", oldGroup),
                             writeWithTail(run, "GROEP.K09", upperGroup)};
    const QByteArray original[] = {fileBytes(files[0]), fileBytes(files[1]), fileBytes(files[2])};
    // The lambda runs the replacements in this order. "%new.txt" thus becomes Groep.k09's path
    // plus ".txt", which the program must reject.
    auto expand = [&](QString text) {
        return text.replace("%new", files[0])
            .replace("%old", files[1])
            .replace("%upper", files[2])
            .replace("%gone", run.path("Weg.k09"))
            .replace("%folder", run.path("Map.k09"));
    };
    // The folder exists in every row but is named only by the "%folder" row. A directory ending in
    // .k09 must be refused as a list.
    QVERIFY(QDir(run.dir.path()).mkdir("Map.k09"));
    if (settingsFile)
        run.writeSettings(expand(setting), "Zoë Jansen");
    // An answer is queued only when a message is expected. A box with no queued answer would land
    // in script.unexpected(), which the test checks at the end.
    if (!message.isEmpty())
        run.script.answerMessageBox(platform::IDOK);

    run.startWith(expand(cmd));

    // Without a list the window says how to open one, and offers nothing
    // that needs a list.
    QCOMPARE(run.shown(res::IDC_OPEN_HINT), loadedGroup < 0);
    // The buttons that need a list are shown only when a group is loaded. loadedGroup is never 0,
    // so the two checks cover every row.
    for (int id : {res::IDC_TOTALS, res::IDC_CARD, res::IDC_EXPORT_CSV, res::IDC_REMIND_ALL})
        QCOMPARE(run.shown(id), loadedGroup > 0);
    if (loadedGroup < 0) {
        QCOMPARE(run.title(), QString("Velddienst rapporten"));
        QCOMPARE(run.text(res::IDC_PUBLISHER_COUNT), QString());
        QCOMPARE(run.text(res::IDC_LAST_ENTRY), QString());
    } else {
        // The month in the title comes from the file's header month 2, which gives "Maart". The
        // trailing blank is part of the expected title.
        QCOMPARE(run.title(), QString("Maart-bericht - Groep %1 ").arg(loadedGroup));
        QCOMPARE(run.text(res::IDC_LAST_ENTRY), settingsFile ? QString("Zoë Jansen") : QString());
    }
    QCOMPARE(run.lines().size(), loadedGroup > 0 ? 3 : 0);

    // Escape ends the dialog with IDCANCEL and unloads the store. That exit sequence is what
    // writes the files compared below.
    QTest::keyClick(run.list(), Qt::Key_Escape);
    QVERIFY(!run.dlg->isRunning());
    QCOMPARE(run.dlg->result(), platform::IDCANCEL);
    QVERIFY(!run.dlg->session.store().isLoaded());

    const fixture::Group* groups[] = {&newGroup, &oldGroup, &upperGroup};
    // Only the file the row expects to be saved may equal a fresh build without its tail. Every
    // other file must keep its original bytes, tail included.
    for (int i = 0; i < 3; ++i) {
        if (files[i] == expand(savedFile))
            QCOMPARE(fileBytes(files[i]), harness::bytesOf(fixture::buildGroupFile(*groups[i])));
        else
            QCOMPARE(fileBytes(files[i]), original[i]);
    }
    // The post comes from the settings file that was read, so rows without one write an empty
    // Post.
    QCOMPARE(fileBytes(run.settingsPath),
             settingsText(expand(loadPathWritten), settingsFile ? "Zoë Jansen" : ""));
    // Any message box or dialog the script was not told to expect fails the test here, and the
    // failure lists them.
    QVERIFY2(run.script.unexpected().isEmpty(), qPrintable(run.script.unexpected().join('\n')));
    QCOMPARE(run.script.takeMessageTexts(),
             message.isEmpty() ? QStringList() : QStringList{expand(message)});
}

// These rows imply that, without a file, the report month is the month before today, counted from
// 0, and its year. Mid January 2025 gives 11 and 24. The rows also show a list month later than
// today's calendar month counting as last year's. In March 2025, file month 3 gives year 24, while
// file month 2 gives 25. Years 24 and 26 use slot 0 and year 25 uses slot 1.
void StartupTest::reportMonthFromDate_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("headerMonth"); // -1: no group file
    QTest::addColumn<int>("reportMonth");
    QTest::addColumn<int>("defaultMonth");
    QTest::addColumn<int>("reportYear");
    QTest::addColumn<int>("yearSlot");

    QTest::newRow("mid January") << QDate(2025, 1, 15) << -1 << 11 << 11 << 24 << 0;
    QTest::newRow("early March") << QDate(2025, 3, 3) << -1 << 1 << 1 << 25 << 1;
    QTest::newRow("new year's eve") << QDate(2024, 12, 31) << -1 << 10 << 10 << 24 << 0;
    QTest::newRow("February 2026") << QDate(2026, 2, 1) << -1 << 0 << 0 << 26 << 0;
    QTest::newRow("file month wins") << QDate(2025, 3, 3) << 2 << 2 << 1 << 25 << 1;
    QTest::newRow("a later month is last year's") << QDate(2025, 3, 3) << 3 << 3 << 1 << 24 << 0;
    QTest::newRow("January list in January") << QDate(2025, 1, 15) << 0 << 0 << 11 << 25 << 1;
    QTest::newRow("December list in January") << QDate(2025, 1, 15) << 11 << 11 << 11 << 24 << 0;
    QTest::newRow("December list in February") << QDate(2025, 2, 3) << 11 << 11 << 0 << 24 << 0;
    QTest::newRow("January list in March") << QDate(2025, 3, 3) << 0 << 0 << 1 << 25 << 1;
    QTest::newRow("January list in March 2026") << QDate(2026, 3, 3) << 0 << 0 << 1 << 26 << 0;
}

void StartupTest::reportMonthFromDate() {
    QFETCH(QDate, today);
    QFETCH(int, headerMonth);
    QFETCH(int, reportMonth);
    QFETCH(int, defaultMonth);
    QFETCH(int, reportYear);
    QFETCH(int, yearSlot);

    harness::MainWindow run;
    // The group is number 2, with header month headerMonth. Its path becomes the command line, so
    // start() loads it.
    if (headerMonth >= 0)
        theApp.m_lpCmdLine =
            run.writeGroup("Groep.k09", groupNumbered(2, std::uint8_t(headerMonth)));
    // The date is handed to the dialog, so the month and year fields are derived from it rather
    // than from the clock.
    CMainDlg& dlg = run.start(dateOf(today.year(), today.month(), today.day()));

    QCOMPARE(int(dlg.session.reportMonth()), reportMonth);
    QCOMPARE(int(dlg.session.defaultMonth()), defaultMonth);
    QCOMPARE(int(dlg.session.reportYear()), reportYear);
    QCOMPARE(int(dlg.session.yearSlot()), yearSlot);
    if (headerMonth >= 0) {
        // Month names sit in consecutive strings from IDS_MONTH_FIRST, so reportMonth indexes them
        // directly.
        const QString month = platform::AfxLoadString(res::IDS_MONTH_FIRST + unsigned(reportMonth));
        QCOMPARE(run.title(), month + "-bericht - Groep 2 ");
        // Only Zoë has a report, in column 1 of the header month. With yearSlot 1 that column is
        // the counted one, which leaves 2 of 3 missing; otherwise all 3 are missing.
        QCOMPARE(run.text(res::IDC_MISSING_COUNT), "Ontbrekende " + month + " Rapoporten = " +
                                                       QString::number(yearSlot == 1 ? 2 : 3));
    }
}

void StartupTest::relativeCommandLineIsFoundFromElsewhere() {
    // Started in the file's folder with its bare name, as the user's guide
    // suggests; the next run starts in another folder without an argument.
    harness::MainWindow run;
    const QString file = run.writeGroup("Groep.k09", groupNumbered(7));
    QVERIFY(QDir().mkpath(run.path("elders")));
    // The bare name on the command line is resolved against this folder.
    QVERIFY(QDir::setCurrent(run.dir.path()));
    CMainDlg& first = run.startWith("Groep.k09");
    QCOMPARE(int(first.session.store().groupNumber()), 7);
    QCOMPARE(first.session.loadedPath(), file);
    // Cancel writes the settings with the full path, not the bare name typed. That is why the
    // second run can find the file from another folder.
    run.click(platform::IDCANCEL);
    QCOMPARE(fileBytes(run.settingsPath), settingsText(file, ""));

    QVERIFY(QDir::setCurrent(run.path("elders")));
    // The second run gets no argument, so only the remembered LoadPath can lead it to the file.
    theApp.m_lpCmdLine.clear();
    CMainDlg& second = run.start();
    QCOMPARE(int(second.session.store().groupNumber()), 7);
    QCOMPARE(run.lines().size(), 3);
    QCOMPARE(second.session.loadedPath(), file);
}

void StartupTest::exitWritesGroupFileAndSettings() {
    // A report entered during the run reaches the file; the last entry and
    // the path reach the settings.
    harness::MainWindow run;
    const QString file = run.writeGroup("Groep.k09", groupNumbered(3));
    run.writeSettings("", "Eerder");
    CMainDlg& dlg = run.startWith(file);
    // Store indices count from 1: publisher 2 is José, who is publishers[1] in the fixture. The
    // cell set at month 2, column 1 is participated with 4 studies.
    groupdata::PublisherRecord rec = dlg.session.store().publisher(2);
    rec.setStudies(2, 1, groupdata::participatedBit | 4);
    dlg.session.store().replacePublisher(2, rec);
    // The last entry goes to the settings' Post key on exit, replacing "Eerder" from the settings
    // file.
    dlg.session.setLastEntry("José Fernandes");

    run.click(platform::IDCANCEL);

    fixture::Group expected = groupNumbered(3);
    expected.publishers[1].cell(fixture::Cell(2, 1).participated().studies(4));
    QCOMPARE(fileBytes(file), harness::bytesOf(fixture::buildGroupFile(expected)));
    QCOMPARE(fileBytes(run.settingsPath), settingsText(file, "José Fernandes"));
    QVERIFY(!dlg.isRunning());
}

// With only one publisher the exit saves nothing and asks nothing: the file keeps its tail and no
// box appears. The settings are still written.
void StartupTest::exitWithOnePublisherSavesNothing() {
    harness::MainWindow run;
    fixture::Group one;
    one.month(2).number(1).publisher(fixture::Publisher("Zoë", "Jansen"));
    const QString file = writeWithTail(run, "Groep.k09", one);
    const QByteArray before = fileBytes(file);
    run.startWith(file);
    QCOMPARE(run.lines(), QStringList{"Jansen, Zoë"});

    QTest::keyClick(run.list(), Qt::Key_Escape);

    QCOMPARE(fileBytes(file), before);
    QCOMPARE(run.script.messageBoxes().size(), size_t(0));
    QCOMPARE(fileBytes(run.settingsPath), settingsText(file, ""));
}

void StartupTest::exitClosesWithoutSavingOnlyWhenTold() {
    harness::MainWindow run;
    QVERIFY(QDir(run.dir.path()).mkdir("lijst"));
    const QString file = run.writeGroup("lijst/Groep.k09", groupNumbered(3));
    run.startWith(file);
    // The folder becomes a plain file: nothing can be created below it.
    QVERIFY(QDir(run.path("lijst")).removeRecursively());
    // A plain file named lijst stands where the folder was, so the save cannot create anything in
    // it.
    QFile blocker(run.path("lijst"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // One question, which says the list was not saved: "Sluiten zonder opslaan".
    run.script.answerMessageBox(platform::IDNO);
    QTest::keyClick(run.list(), Qt::Key_Escape);

    QCOMPARE(run.script.takeMessageTexts(),
             QStringList{platform::AfxFormatString1(res::IDS_UNSAVED_QUESTION, file)});
    QVERIFY(!run.dlg->session.store().isLoaded());
    QCOMPARE(fileBytes(run.settingsPath), settingsText(file, ""));
    QVERIFY(!run.dlg->isRunning());
}

void StartupTest::exitByCloseBox() {
    harness::MainWindow run;
    const QString file = writeWithTail(run, "Groep.k09", groupNumbered(3));
    run.startWith(file);

    // Closing the window by its close box runs the same exit sequence as Escape. The file loses
    // its tail, so it was saved.
    run.dlg->window()->close();

    QVERIFY(!run.dlg->isRunning());
    QCOMPARE(fileBytes(file), harness::bytesOf(fixture::buildGroupFile(groupNumbered(3))));
    QCOMPARE(fileBytes(run.settingsPath), settingsText(file, ""));
}

void StartupTest::exitKeepsACopyOfTheReplacedFile() {
    harness::MainWindow run;
    const QString file = run.writeGroup("Groep.k09", groupNumbered(3));
    const QByteArray before = fileBytes(file);
    CMainDlg& dlg = run.startWith(file);
    groupdata::PublisherRecord rec = dlg.session.store().publisher(1);
    rec.setStudies(2, 1, groupdata::participatedBit | 2);
    dlg.session.store().replacePublisher(1, rec);

    QTest::keyClick(run.list(), Qt::Key_Escape);

    // The backup folder is derived from the group file's path. The test expects exactly one copy,
    // holding the bytes from before the change.
    const QDir folder(GroupBackups().folderFor(file));
    const QStringList copies = folder.entryList(QDir::Files);
    QCOMPARE(copies, QStringList{"000001-20250410-120000-000.k09"});
    QCOMPARE(fileBytes(folder.filePath(copies[0])), before);
    QVERIFY(fileBytes(file) != before);
    // A backup that succeeds shows no message.
    QVERIFY(run.script.messageBoxes().empty());
}

void StartupTest::exitSavesEvenWhenNoCopyCanBeMade() {
    harness::MainWindow run;
    const QString file = run.writeGroup("Groep.k09", groupNumbered(3));
    QFile blocker(run.path("plain"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The data home sits below a plain file, so no backup folder can be created there.
    qputenv("XDG_DATA_HOME", QFile::encodeName(run.path("plain/data")));
    CMainDlg& dlg = run.startWith(file);
    groupdata::PublisherRecord rec = dlg.session.store().publisher(1);
    rec.setStudies(2, 1, groupdata::participatedBit);
    dlg.session.store().replacePublisher(1, rec);

    QTest::keyClick(run.list(), Qt::Key_Escape);

    // A failed backup is reported once, naming the file and the data folder, and the save goes
    // ahead all the same.
    const QStringList shown = run.script.takeMessageTexts();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].startsWith("Kan geen reservekopie van " + file + " maken in " +
                                run.path("plain/data")));
    fixture::Group expected = groupNumbered(3);
    expected.publishers[0].cell(fixture::Cell(2, 1).participated());
    QCOMPARE(fileBytes(file), harness::bytesOf(fixture::buildGroupFile(expected)));
}

void StartupTest::settingsFileLocation_data() {
    QTest::addColumn<QString>("besideProgram"); // "file", "folder" or "none"
    QTest::addColumn<bool>("expectBeside");

    QTest::newRow("INI beside the program") << "file" << true;
    QTest::newRow("no INI beside the program") << "none" << false;
    QTest::newRow("a folder of that name") << "folder" << false;
}

// A settings file beside the program is used only when it is an existing regular file. If it is
// missing or a folder, settingsFilePath returns dravo.ini in the configuration folder given as its
// second argument.
void StartupTest::settingsFileLocation() {
    QFETCH(QString, besideProgram);
    QFETCH(bool, expectBeside);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("bin"));
    const QString program = dir.filePath("bin/dravo");
    const QString beside = dir.filePath("bin/dravo.ini");
    if (besideProgram == "file") {
        QFile ini(beside);
        QVERIFY(ini.open(QIODevice::WriteOnly));
    } else if (besideProgram == "folder") {
        QVERIFY(QDir(dir.path()).mkpath("bin/dravo.ini"));
    }

    const QString chosen = CGroupApp::settingsFilePath(program, dir.filePath("config"));
    QCOMPARE(chosen, expectBeside ? beside : dir.filePath("config/dravo.ini"));
}

void StartupTest::programRunsAndEndsWithEscape() {
    // The whole run as the program makes it: settings in the configuration
    // folder, the group file from the command line, Esc in the main window.
    harness::MainWindow run;
    const QString file = run.writeGroup("Groep.k09", groupNumbered(6));
    theApp.m_lpCmdLine = file;
    QStringList seen;
    // The callback runs when the program opens its main dialog. It checks the title and the three
    // list lines, then ends the dialog with Escape.
    run.script.driveNextDialog([&](platform::CDialog& dialog) {
        seen << dialog.window()->windowTitle();
        auto* list = dialog.GetDlgItem(res::IDC_PUBLISHER_LIST)->widget();
        QCOMPARE(qobject_cast<QListWidget*>(list)->count(), 3);
        QTest::keyClick(list, Qt::Key_Escape);
    });

    // InitInstance runs the whole dialog and returns false once it has ended.
    QCOMPARE(theApp.InitInstance(), false);

    QCOMPARE(seen, QStringList{"Maart-bericht - Groep 6 "});
    // The settings file is named after the running executable and sits in the configuration home
    // the harness set up.
    const QString ini =
        run.path("xdg_config_home/" +
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName() + ".ini");
    QCOMPARE(theApp.m_pszProfileName, ini);
    QCOMPARE(fileBytes(ini), settingsText(file, ""));
    QVERIFY(run.script.unexpected().isEmpty());
}

void StartupTest::resStringFillsInSecondText() {
    // ResString returns a reference to one shared buffer. Its second argument is filled into the
    // first string, so IDS_MONTH_FIRST + 2 yields "Maart-bericht".
    const QString& first = ResString(res::IDS_REPORT_TITLE, res::IDS_MONTH_FIRST + 2);
    QCOMPARE(first, QString("Maart-bericht"));
    QCOMPARE(ResString(res::IDS_PUBLISHERS), QString("Verkondigers"));
    // One shared result: the first reference now shows the second text.
    QCOMPARE(first, QString("Verkondigers"));
    // An id with no string gives an empty text.
    QCOMPARE(ResString(99999), QString(""));
}

void StartupTest::storeMessagesShowTheirTexts_data() {
    QTest::addColumn<groupdata::StoreError>("error");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text"); // {cwd} is the working folder

    using groupdata::StoreError;
    // The %1 is filled in with the path the save tried to create.
    const QString cannotCreate =
        "Kan bestand %1 niet maken.\nVerwijder de Read-only toebehoren van "
        "directory / bewaar of vraag toestemming om bestanden te maken in deze directory.";
    QTest::newRow("low memory") << StoreError::LowMemory << QString() << "Low Memory";
    QTest::newRow("too few publishers")
        << StoreError::TooFewPublishers << QString() << "Groep has less than 3 publishers";
    QTest::newRow("remark table full")
        << StoreError::RemarkTableFull << QString() << "Onvoldoende plaats";
    QTest::newRow("cannot create") << StoreError::CannotCreate << "/tmp/Zoë/Groep.k09"
                                   << cannotCreate.arg("/tmp/Zoë/Groep.k09");
    // A relative path is shown as the full path the save tried to create.
    QTest::newRow("cannot create, relative path") << StoreError::CannotCreate << "nergens/Groep.k19"
                                                  << cannotCreate.arg("{cwd}/nergens/Groep.k19");
}

void StartupTest::storeMessagesShowTheirTexts() {
    QFETCH(groupdata::StoreError, error);
    QFETCH(QString, path);
    QFETCH(QString, text);

    ScriptedInteraction script;
    // StoreError::None must show no box at all. The check confirms the list is still empty before
    // the real error is shown.
    platform::showStoreError(groupdata::StoreError::None);
    QVERIFY(script.messageBoxes().empty());
    platform::showStoreError(error, toStorePath(path));
    // The relative row's expected text depends on the folder the test runs in. It is filled in
    // here from the current path.
    text.replace("{cwd}", QDir::currentPath());

    QCOMPARE(script.messageBoxes().size(), size_t(1));
    QCOMPARE(script.messageBoxes().front().text, text);
    QCOMPARE(script.messageBoxes().front().caption, platform::AfxGetAppName());
    // Every store error shows in one box with the application name as caption, an OK button and an
    // exclamation icon.
    QCOMPARE(script.messageBoxes().front().type,
             unsigned(platform::MB_OK | platform::MB_ICONEXCLAMATION));
}

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
