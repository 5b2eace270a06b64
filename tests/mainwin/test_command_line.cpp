// The program's command line, run as a user runs it.

#include "groupdata/unprivileged_child.h"
#include "mainwin/group_file_check.h"
#include "support/test_paths.h"

#include <QProcess>
#include <QtTest>

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the arguments, the expected exit code and a piece of text that standard
    // output and standard error must contain. An empty piece means that stream must be empty. Help
    // and version end with 0, usage mistakes with 2, and a file that cannot be used with 1.
    void answers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: dravo [GROUP.k09]"
                              << "";
        QTest::newRow("short help") << QStringList{"-h"} << 0 << "--print-pdf OUT.pdf"
                                    << "";
        // The help tells when the file is written, and where settings and backups are.
        QTest::newRow("help on saving")
            << QStringList{"--help"} << 0 << "Each stored report is written into the group file"
            << "";
        QTest::newRow("help on settings")
            << QStringList{"--help"} << 0 << "($XDG_CONFIG_HOME/dravo.ini, by default"
            << "";
        QTest::newRow("help on backups")
            << QStringList{"--help"} << 0 << "($XDG_DATA_HOME/dravo/backups, by default"
            << "";
        // With both a file and --help, the help is printed and the run ends with 0. The empty
        // error column shows the file is not checked first.
        QTest::newRow("help wins over a file")
            << QStringList{"Groep.k09", "--help"} << 0 << "Options:"
            << "";
        // The trailing newline in the expected text makes sure nothing follows the version on that
        // line.
        QTest::newRow("version") << QStringList{"--version"} << 0 << "dravo 0.1.0\n"
                                 << "";
        // An unknown option puts the error and then the usage line on standard error, and nothing
        // on standard output.
        QTest::newRow("unknown option")
            << QStringList{"--frobnicate"} << 2 << ""
            << "dravo: unknown option '--frobnicate'\nUsage: dravo [GROUP.k09]";
        // A file after the unknown option does not change the answer, so options are checked
        // before the file.
        QTest::newRow("unknown short option") << QStringList{"-x", "Groep.k09"} << 2 << ""
                                              << "unknown option '-x'";
        QTest::newRow("pdf without files") << QStringList{"--print-pdf"} << 2 << ""
                                           << "usage: dravo --print-pdf OUT.pdf GROUP.k09";
        // A file that cannot be opened is said before any window opens.
        QTest::newRow("typing error") << QStringList{"Groe.k09"} << 1 << ""
                                      << "dravo: Het bestand Groe.k09 bestaat niet.\n";
        // Two files are a usage mistake with exit code 2, not a file problem with exit code 1.
        QTest::newRow("two files") << QStringList{"a.k09", "b.k09"} << 2 << ""
                                   << "dravo: Geef één lijst van de secretaris op, niet a.k09, "
                                      "b.k09.\n";
        QTest::newRow("not a group file")
            << QStringList{"Groep.txt"} << 1 << ""
            << "dravo: Groep.txt is geen lijst van de secretaris: Dravo opent alleen bestanden "
               "die op .k09 eindigen.\n";
        // No newline is expected after the folder's name, so the message may go on after it.
        QTest::newRow("a folder") << QStringList{"/"} << 1 << ""
                                  << "dravo: / is geen lijst van de secretaris";
        // The toolkit's own options are no unknown options: the file is what is wrong.
        QTest::newRow("toolkit options")
            << QStringList{"-style",         "fusion", "-reverse", "--stylesheet=x.qss",
                           "-platformtheme", "gtk3",   "Weg.k09"}
            << 1 << ""
            << "dravo: Het bestand Weg.k09 bestaat niet.\n";
        // After "--" the word "-style" is taken as a file name, not as a toolkit option, so the
        // file check rejects it.
        QTest::newRow("file after the end of options")
            << QStringList{"--", "-style"} << 1 << ""
            << "dravo: -style is geen lijst van de secretaris";
    }
    // The built binary is started from testpaths::binaryDir and given 30 seconds. A normal exit is
    // required, so a crash fails here rather than showing up as a wrong exit code.
    void answers() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess dravo;
        dravo.start(QString(testpaths::binaryDir) + "/dravo", arguments);
        QVERIFY(dravo.waitForFinished(30000));
        QCOMPARE(dravo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(dravo.exitCode(), status);
        // Both streams are decoded as local 8-bit text, so non-ASCII text such as "één" in the
        // expected messages can match.
        const QString stdoutText = QString::fromLocal8Bit(dravo.readAllStandardOutput());
        const QString stderrText = QString::fromLocal8Bit(dravo.readAllStandardError());
        // An empty expectation is checked exactly. Otherwise only a substring is checked, and a
        // failure prints the whole output.
        if (out.isEmpty())
            QCOMPARE(stdoutText, QString());
        else
            QVERIFY2(stdoutText.contains(out), qPrintable(stdoutText));
        if (err.isEmpty())
            QCOMPARE(stderrText, QString());
        else
            QVERIFY2(stderrText.contains(err), qPrintable(stderrText));
    }

    // A file the user may not read is said as such, before any window opens.
    void unreadableFileIsSaid() {
        // The record starts zeroed and is filled only when unprivilegedUser finds a user to run
        // as.
        UnprivilegedUser user{};
        if (!unprivilegedUser(user))
            QSKIP("no unprivileged user to run as");
        QTemporaryDir folder;
        // The folder gets owner rwx and others r-x, so the other user can enter it and see the
        // file, while the file's owner-only mode below keeps that user from reading it.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ExeOwner | QFile::ReadOther |
                                                         QFile::ExeOther));
        const QString path = folder.filePath("Geheim.k09");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        if (::geteuid() != 0)
            QSKIP("the file is the user's own; only root can make one the user may not read");
        const QString expected = "Het bestand " + path + " kan niet worden gelezen.";
        // The check runs in a child process as the other user. The child turns the result into
        // exit status 0 for the exact expected message and 1 for anything else.
        const int status =
            runAsUser(user, [&] { return groupFileProblem(path) == expected ? 0 : 1; });
        // childCannotRun is told apart from a wrong message, so a machine that cannot switch users
        // skips the test instead of failing it.
        if (status == childCannotRun)
            QSKIP("cannot become the unprivileged user");
        QCOMPARE(status, 0);
    }

    // The help names the folders this run would use, the XDG variables heeded.
    void helpNamesTheRealFolders() {
        // Both XDG variables point into the shared temporary folder. The help must print them with
        // "dravo.ini" and "dravo/backups" added, each on its own line after the padded label.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", dir.filePath("instellingen"));
        environment.insert("XDG_DATA_HOME", dir.filePath("gegevens"));
        QProcess dravo;
        dravo.setProcessEnvironment(environment);
        dravo.start(QString(testpaths::binaryDir) + "/dravo", {"--help"});
        QVERIFY(dravo.waitForFinished(30000));
        const QString help = QString::fromLocal8Bit(dravo.readAllStandardOutput());
        QVERIFY2(help.contains("Settings:  " + dir.filePath("instellingen/dravo.ini") + "\n"),
                 qPrintable(help));
        QVERIFY2(help.contains("Backups:   " + dir.filePath("gegevens/dravo/backups") + "\n"),
                 qPrintable(help));
    }

    // Without any display the program says so once and ends, instead of the
    // toolkit aborting it; printing to PDF needs no display and still works.
    void withoutDisplay_data() {
        // The display rows use ":4242", which the check below guarantees has no X server socket.
        QTest::addColumn<QString>("display"); // empty: none named
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        // One message serves every failing row and is compared exactly, so it must appear once and
        // alone on standard error.
        const QString noDisplay =
            "dravo: cannot open the display; use --print-pdf for printing without one\n";
        QTest::newRow("no file") << "" << QStringList{} << 1 << noDisplay;
        QTest::newRow("a group file") << "" << QStringList{sampleGroup()} << 1 << noDisplay;
        // A display left behind in the environment (a closed X session).
        QTest::newRow("display that does not answer")
            << ":4242" << QStringList{sampleGroup()} << 1 << noDisplay;
        // Help and printing to PDF need no display, so they end with 0 and print nothing on
        // standard error.
        QTest::newRow("help") << "" << QStringList{"--help"} << 0 << "";
        QTest::newRow("print to PDF")
            << "" << QStringList{"--print-pdf", dir.filePath("lijst.pdf"), sampleGroup()} << 0
            << "";
    }
    void withoutDisplay() {
        QFETCH(QString, display);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, err);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // All three variables are removed so the toolkit finds no platform or display in the
        // environment.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(name);
        if (!display.isEmpty()) {
            // For ":4242", mid(1) gives "4242", so the check confirms /tmp/.X11-unix/X4242 does
            // not exist and no local server can answer.
            QVERIFY(!QFileInfo::exists("/tmp/.X11-unix/X" + display.mid(1)));
            environment.insert("DISPLAY", display);
        }
        // HOME and XDG_RUNTIME_DIR point into the temporary folder, so a run that does start
        // writes its settings and backups there and not into the user's home.
        environment.insert("HOME", dir.path());
        environment.insert("XDG_RUNTIME_DIR", dir.path());
        QProcess dravo;
        dravo.setProcessEnvironment(environment);
        dravo.start(QString(testpaths::binaryDir) + "/dravo", arguments);
        QVERIFY(dravo.waitForFinished(30000));
        QCOMPARE(dravo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromLocal8Bit(dravo.readAllStandardError()), err);
        QCOMPARE(dravo.exitCode(), status);
        // For a PDF run, arguments[1] is the output file, which must exist and not be empty.
        if (arguments.value(0) == "--print-pdf")
            QVERIFY(QFileInfo(arguments[1]).size() > 0);
    }

private:
    // A copy of the sample group: a run that did start would write it back.
    QString sampleGroup() const {
        // The sample is copied only when no copy exists yet, so every row and slot uses the same
        // file in the shared folder.
        QString copy = dir.filePath("Groep.k09");
        if (!QFileInfo::exists(copy))
            QFile::copy(QString(testpaths::sourceDir) + "/samples/Groep.k09", copy);
        return copy;
    }
    // The folder is made with the test object and lasts through every slot. The group copy, the
    // PDF and the XDG folders all live in it.
    QTemporaryDir dir;
};

// The test process itself opens no window; only the dravo processes it starts are checked for how
// they handle a display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
