// "Stuur aanvullingen naar secretaris" on the main window: the .k19 file beside
// the loaded group file, the question, and the mail a stand-in transport
// receives.

#include "mail/mail_test_support.h"
#include "mainwin/main_window_harness.h"
#include "platform/message_box.h"

#include <sys/stat.h>

using fixture::Cell;
using fixture::Publisher;

namespace {

// The exact texts that follow the question when the transport reports no mail system or a failed
// send.
const QString loadFailed = QStringLiteral("Unable to load mail system support.");
const QString sendFailed = QStringLiteral("Send Mail failed to send message.");

// March list of group 3, read in April 2025.
fixture::Group additionsGroup(const std::string& secretary) {
    // Three publishers, of whom only the first has phone, mail address and filled-in cell details;
    // the secretary string is passed through unchanged.
    fixture::Group group;
    group.month(2).number(3).secretary(secretary);
    group.publisher(Publisher("Zoë", "Jansen")
                        .phones("030-2345678")
                        .email("zoe@example.nl")
                        .cell(Cell(2, 1).participated().studies(2).hours(12).remark("ziek")));
    group.publisher(Publisher("José", "Fernandes").cell(Cell(1, 1).participated()));
    group.publisher(Publisher("Pieter", "de Vries"));
    return group;
}

// The secretary text appears verbatim, so a list separated by ";" shows as typed.
QString question(const QString& k19, const QString& secretary) {
    return "Jouw aanvullingen zijn opgeslagen in een bestand op " + k19 +
           "\n\nKlik Ja om het .k19 bestand te E-mailen " + secretary +
           ",\n       of\nKlik Nee om het bestand later naar de secretaris te sturen.";
}

} // namespace

// Lets MailResult be a QTest column type.
Q_DECLARE_METATYPE(MailResult)

class TestSendAdditions : public QObject {
    Q_OBJECT

private slots:
    void askedAndMailed_data();
    void askedAndMailed();
    void fileBesideTheGroupFile_data();
    void fileBesideTheGroupFile();
    void saveFailsBeforeAnyQuestion_data();
    void saveFailsBeforeAnyQuestion();
    void additionsAreAsPrivateAsTheGroupFile_data();
    void additionsAreAsPrivateAsTheGroupFile();
};

void TestSendAdditions::askedAndMailed_data() {
    QTest::addColumn<QString>("secretary");
    QTest::addColumn<int>("answer");
    QTest::addColumn<MailResult>("result");
    QTest::addColumn<QStringList>("to");            // empty: nothing handed to the transport
    QTest::addColumn<QStringList>("afterQuestion"); // messages after the question

    // A default MailResult serves as a successful send: those rows expect no message after the
    // question.
    const MailResult sent;
    QTest::newRow("yes mails the file") << "secretaris@example.nl" << int(platform::IDYES) << sent
                                        << QStringList{"secretaris@example.nl"} << QStringList();
    // The secretary field, split at ";", gives two recipients in their original order.
    QTest::newRow("yes, two addresses")
        << "secretaris@example.nl;hulp@example.org" << int(platform::IDYES) << sent
        << QStringList{"secretaris@example.nl", "hulp@example.org"} << QStringList();
    // With No the transport is never called.
    QTest::newRow("no sends nothing")
        << "secretaris@example.nl" << int(platform::IDNO) << sent << QStringList() << QStringList();
    // Even without a mail system, the mail is still handed to the transport before loadFailed is
    // shown.
    QTest::newRow("yes without a mail system")
        << "secretaris@example.nl" << int(platform::IDYES)
        << MailResult{MailResult::Status::NoMailSystem, {}} << QStringList{"secretaris@example.nl"}
        << QStringList{loadFailed};
    QTest::newRow("yes, the mail fails")
        << "secretaris@example.nl" << int(platform::IDYES) << MailResult::failed()
        << QStringList{"secretaris@example.nl"} << QStringList{sendFailed};
}

void TestSendAdditions::askedAndMailed() {
    QFETCH(QString, secretary);
    QFETCH(int, answer);
    QFETCH(MailResult, result);
    QFETCH(QStringList, to);
    QFETCH(QStringList, afterQuestion);

    RecordingMailTransport transport;
    transport.result = result;
    harness::MainWindow run;
    const QString k09 = run.writeGroup("Groep.k09", additionsGroup(secretary.toStdString()));
    // These bytes are taken before the window starts, so the checks below can show the .k19 file
    // is an exact copy of the group file as loaded.
    const QByteArray groupBytes = harness::fileBytes(k09);
    run.startWith(k09);
    const QString k19 = run.path("Groep.k19");

    // The answer must be queued before the click, because the question box is modal and the script
    // answers it when it opens.
    run.script.answerMessageBox(answer);
    run.click(res::IDC_SEND_ADDITIONS);

    // A non-empty list means a window appeared that the script did not expect.
    QCOMPARE(run.script.unexpected(), QStringList());
    const auto& boxes = run.script.messageBoxes();
    QVERIFY(!boxes.empty());
    QCOMPARE(boxes.front().text, question(k19, secretary));
    QCOMPARE(boxes.front().type, unsigned(platform::MB_YESNO | platform::MB_ICONQUESTION));
    QCOMPARE(boxes.front().caption, platform::AfxGetAppName());
    QStringList later;
    // The first box is the question; all later texts are compared with afterQuestion, in order.
    for (std::size_t i = 1; i < boxes.size(); ++i)
        later << boxes[i].text;
    QCOMPARE(later, afterQuestion);

    // The whole store, unchanged since the load, whatever the answer; the
    // group file itself is left alone.
    QCOMPARE(harness::fileBytes(k19), groupBytes);
    QCOMPARE(harness::fileBytes(k09), groupBytes);
    // Focus goes back to the publisher list once the boxes close.
    QVERIFY(run.list()->hasFocus());

    // A failed send still counts as handed over; only No leaves the transport untouched.
    QCOMPARE(transport.sent.size(), std::size_t(to.isEmpty() ? 0 : 1));
    if (to.isEmpty())
        return;
    const MailContent& sent = transport.sent.front();
    QCOMPARE(sent.recipients, to);
    QCOMPARE(sent.originatorName, QStringLiteral("Drav"));
    QCOMPARE(sent.subject, QStringLiteral("Verzamellijst - Maart - Groep 3"));
    // The body has no line break at the end here.
    QCOMPARE(sent.body, QStringLiteral("Maart .k19 bestand voor Groep 3"));
    QCOMPARE(sent.attachments, QStringList{k19});
}

void TestSendAdditions::fileBesideTheGroupFile_data() {
    QTest::addColumn<QString>("loaded"); // relative to the test folder
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("secretary"); // no "@": only the notice

    // The last extension is replaced by lower-case ".k19" whatever its case; earlier ".k09" parts
    // and folder names stay as they are.
    QTest::newRow("lower-case extension") << "Groep.k09"
                                          << "Groep.k19"
                                          << "";
    QTest::newRow("upper-case extension") << "Groep.K09"
                                          << "Groep.k19"
                                          << "secretariaat";
    QTest::newRow("folder named .k09 keeps its name") << "lijst.k09/Groep.k09"
                                                      << "lijst.k09/Groep.k19"
                                                      << "";
    QTest::newRow("folder named .K09, file .K09") << "Oud.K09/Groep.K09"
                                                  << "Oud.K09/Groep.k19"
                                                  << "";
    QTest::newRow(".k09 twice in the name") << "Groep.k09.k09"
                                            << "Groep.k09.k19"
                                            << "";
}

void TestSendAdditions::fileBesideTheGroupFile() {
    QFETCH(QString, loaded);
    QFETCH(QString, written);
    QFETCH(QString, secretary);
    RecordingMailTransport transport;
    harness::MainWindow run;
    // Creates the subfolder that rows with a "/" in the loaded path need.
    QVERIFY(QDir(run.dir.path()).mkpath(QFileInfo(run.path(loaded)).path()));
    const QString k09 = run.writeGroup(loaded, additionsGroup(secretary.toStdString()));
    const QByteArray groupBytes = harness::fileBytes(k09);
    run.startWith(k09);

    // Twice: each use writes the file again.
    for (int use = 0; use < 2; ++use) {
        // Removing the file first proves that this click wrote it again.
        QFile::remove(run.path(written));
        run.click(res::IDC_SEND_ADDITIONS);

        const auto& boxes = run.script.messageBoxes();
        // Boxes pile up over both clicks: one notice per click, never a question.
        QCOMPARE(boxes.size(), std::size_t(use + 1));
        QCOMPARE(boxes.back().text,
                 "Jouw aanvullingen zijn opgeslagen in een bestand op " + run.path(written));
        QCOMPARE(boxes.back().type, unsigned(platform::MB_OK | platform::MB_ICONEXCLAMATION));
        QCOMPARE(harness::fileBytes(run.path(written)), groupBytes);
    }
    QVERIFY(transport.sent.empty());
    // Nothing else was made: no renamed folder, no second file.
    QStringList made;
    // Walks the temporary folder including subfolders; the harness settings file is dropped from
    // the list, because it lives there too.
    QDirIterator it(run.dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        made << QDir(run.dir.path()).relativeFilePath(it.next());
    made.removeAll(QStringLiteral("dravo.ini"));
    made.sort();
    QStringList expected{loaded, written};
    // For the folder rows the folder itself is an entry as well.
    if (loaded.contains(u'/'))
        expected << QFileInfo(loaded).path();
    expected.sort();
    QCOMPARE(made, expected);
}

void TestSendAdditions::saveFailsBeforeAnyQuestion_data() {
    QTest::addColumn<int>("publishers");
    QTest::addColumn<bool>("folderInTheWay");
    // "%1" in the message stands for the .k19 path and is replaced before the prefix is compared.
    QTest::addColumn<QString>("message"); // how the only message begins

    QTest::newRow("one publisher") << 1 << false << "Groep has less than 3 publishers";
    QTest::newRow("a folder where the file goes") << 3 << true << "Kan bestand %1 niet maken.";
}

void TestSendAdditions::saveFailsBeforeAnyQuestion() {
    QFETCH(int, publishers);
    QFETCH(bool, folderInTheWay);
    QFETCH(QString, message);
    RecordingMailTransport transport;
    harness::MainWindow run;
    fixture::Group group = additionsGroup("secretaris@example.nl");
    // Shrinking the list keeps only the first publishers; one publisher is too few to save.
    group.publishers.resize(std::size_t(publishers));
    const QString k09 = run.writeGroup("Groep.k09", group);
    const QString k19 = run.path("Groep.k19");
    // A folder at the .k19 name stops the file from being created.
    if (folderInTheWay)
        QVERIFY(QDir().mkpath(k19));
    run.startWith(k09);

    run.click(res::IDC_SEND_ADDITIONS);

    // Exactly one message appears, so the question never comes when saving fails.
    const QStringList shown = run.script.takeMessageTexts();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.front().startsWith(message.replace("%1", k19)), qPrintable(shown.front()));
    // Neither row leaves a regular file at the .k19 name.
    QCOMPARE(QFileInfo(k19).isFile(), false);
    QVERIFY(transport.sent.empty());
}

void TestSendAdditions::additionsAreAsPrivateAsTheGroupFile_data() {
    QTest::addColumn<QString>("before"); // what is at the .k19 name beforehand
    QTest::newRow("nothing") << "";
    QTest::newRow("an older .k19 that anyone may read") << "file";
    QTest::newRow("a link to another file") << "link";
}

// The additions hold what the group file holds: with a group file of mode
// 0600 they are never readable by others, whatever the umask or an older
// file allowed, and a link planted at their name is not followed.
void TestSendAdditions::additionsAreAsPrivateAsTheGroupFile() {
    QFETCH(QString, before);
    RecordingMailTransport transport;
    harness::MainWindow run;
    const QString k09 = run.writeGroup("Groep.k09", additionsGroup(""));
    // The group file is made readable by its owner only.
    QCOMPARE(::chmod(QFile::encodeName(k09).constData(), 0600), 0);
    const QString k19 = run.path("Groep.k19");
    const QString victim = run.path("victim.txt");
    // The file the planted link points to; its text must survive the save.
    writeFile(victim, "not yours");
    if (before == "file") {
        QVERIFY(QFile::copy(victim, k19));
        // An older .k19 that anyone may read; saving must not keep its 0644 mode.
        QCOMPARE(::chmod(QFile::encodeName(k19).constData(), 0644), 0);
    } else if (before == "link") {
        QVERIFY(QFile::link(victim, k19));
    }
    // Under umask 022 a new file would normally get 0644, so this checks that the mode is set
    // explicitly; the old mask is restored straight after the click.
    const mode_t oldMask = ::umask(022);
    run.startWith(k09);
    run.click(res::IDC_SEND_ADDITIONS);
    ::umask(oldMask);

    // With an empty secretary only the notice appears.
    QCOMPARE(run.script.takeMessageTexts(),
             QStringList{"Jouw aanvullingen zijn opgeslagen in een bestand op " + k19});
    // The link has been replaced by a regular file, not written through.
    QVERIFY(!QFileInfo(k19).isSymLink());
    QCOMPARE(harness::fileBytes(k19), harness::fileBytes(k09));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(k19).constData(), &st), 0);
    // Only the permission bits are compared; they must be 0600.
    QCOMPARE(st.st_mode & 0777, 0600u);
    // The link's target is left as it was, so nothing was written through the link.
    QCOMPARE(harness::fileBytes(victim), QByteArray("not yours"));
}

QTEST_MAIN(TestSendAdditions)
#include "test_send_additions.moc"
