// The message on the wire, read back by Python's email package: what a
// receiving mail program sees of the subject, names, body and attachments,
// and that no text can add a header line.

#include "mail/mail_test_support.h"
#include "mail/mime_message.h"

#include <QJsonArray>
#include <QTimeZone>
#include <QtTest>

// Checks the message that buildMimeMessage writes, by reading it back with inspectMail, and also
// checks normalizedMailAddress and rfc5322Date on their own; each _data slot fills a table that
// its paired slot then runs once per row.
class TestMimeMessage : public QObject {
    Q_OBJECT

private slots:
    // A failed check here makes Qt Test skip every test function, so a missing Python interpreter
    // is reported once and not as a failure in each row.
    void initTestCase();
    void receivedAsWritten_data();
    void receivedAsWritten();
    void addresses_data();
    void addresses();
    void dates_data();
    void dates();
};

void TestMimeMessage::initTestCase() {
    QVERIFY2(!pythonProgram().isEmpty(), "python3 is needed to check the messages");
}

// Gives 780 bytes: each byte value 0 to 255 three times (768), then a line holding only a dot and
// a line starting "From ". Those two lines are what SMTP and mbox treat as special, so the
// attachment must come back byte for byte despite them.
static QByteArray allBytes() {
    QByteArray bytes;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b)
            bytes += char(b);
    return bytes + "\r\n.\r\nFrom x\n";
}

// body is what goes in and expectedBody what the receiver parses: every line end comes back as
// "\n", with one added at the end. A null fileName means no attachment. receivedName is the file
// name the receiver reads.
void TestMimeMessage::receivedAsWritten_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("fromName");
    QTest::addColumn<QString>("toName");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expectedBody");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("receivedName");
    QTest::addColumn<QByteArray>("data");

    // The same subject, body and file name that the main window sends with its additions.
    QTest::newRow("additions") << "Verzamellijst - Maart - Groep 3"
                               << "Drav" << QString() << "Maart .k19 bestand voor Groep 3"
                               << "Maart .k19 bestand voor Groep 3\n"
                               << "Groep.k19"
                               << "Groep.k19" << allBytes();
    // Without an attachment the message has a single part, so the expected headers gain
    // Content-Transfer-Encoding; the blank before the line break must survive.
    QTest::newRow("reminder without attachment")
        << "Report"
        << "Drav" << QString() << "Dien alstublieft uw rapport in voor Maart. \nDank je."
        << "Dien alstublieft uw rapport in voor Maart. \nDank je.\n"
        << QString() << QString() << QByteArray();
    // CRLF, a lone CR and a lone LF all come back as "\n"; the emoji lie outside the Basic
    // Multilingual Plane.
    QTest::newRow("non-ASCII texts")
        << QString::fromUtf8("Ré: verzamellijst – Maart ✓ 😀 groep Ōsaka")
        << QString::fromUtf8("Drävö Zoë") << QString::fromUtf8("Secretaris Jörg")
        << QString::fromUtf8("Ëën regel — met é en 😀\r\nTweede\rDerde\n")
        << QString::fromUtf8("Ëën regel — met é en 😀\nTweede\nDerde\n")
        << QString::fromUtf8("Groep ë 😀.k19") << QString::fromUtf8("Groep ë 😀.k19")
        << QByteArray("\0\x01\xff", 3);
    // 40 words of five characters minus the last blank gives 199 characters, far over a
    // 78-character line, so the subject must be folded.
    const QString longWords = QStringLiteral("lang ").repeated(40).trimmed();
    // 303 characters ending in "=", a blank and a tab; the encoder must break the line and still
    // return those three unchanged.
    const QString longLine = QStringLiteral("x").repeated(300) + QStringLiteral("= \t");
    // Lines ".", "From me" and ".." in the body must reach the receiver as written; the file name
    // is 124 characters long.
    QTest::newRow("long texts") << longWords << "Drav" << QString()
                                << longLine + "\n.\nFrom me\n..\n" + longWords
                                << longLine + "\n.\nFrom me\n..\n" + longWords + "\n"
                                << QStringLiteral("n").repeated(120) + ".k19"
                                << QStringLiteral("n").repeated(120) + ".k19" << allBytes();
    // A subject that looks like an encoded word must come back literally and not decoded. In the
    // file name the quotes, ";" and "=" are kept, but the backslash arrives as "_".
    QTest::newRow("specials in names") << "=?UTF-8?B?ZXZpbA==?= stays as typed"
                                       << "Jan \"de\" Vries, <x@y.nl> (c)"
                                       << "Back\\slash"
                                       << "a"
                                       << "a\n"
                                       << "with \"quote\"; and = and \\.k19"
                                       << "with \"quote\"; and = and _.k19" << QByteArray("1");
    // Each CR or LF becomes a blank and "/" becomes "_", so "a\r\nContent-Type: text/html.k19"
    // arrives as "a  Content-Type: text_html.k19". In the body the blank line stays in the body,
    // so "Bcc:" never becomes a header.
    QTest::newRow("line breaks in texts cannot add headers")
        << "Report\r\nBcc: evil@example.com\nX-Evil: 1"
        << "Drav\r\nReply-To: evil@example.com"
        << "Jan\nCc: evil@example.com"
        << "Body\r\n\r\nBcc: not a header"
        << "Body\n\nBcc: not a header\n"
        << "a\r\nContent-Type: text/html.k19"
        << "a  Content-Type: text_html.k19" << QByteArray("x");
}

void TestMimeMessage::receivedAsWritten() {
    QFETCH(QString, subject);
    QFETCH(QString, fromName);
    QFETCH(QString, toName);
    QFETCH(QString, body);
    QFETCH(QString, expectedBody);
    QFETCH(QString, fileName);
    QFETCH(QString, receivedName);
    QFETCH(QByteArray, data);

    MimeContent content;
    content.from = {fromName, QStringLiteral("drav@example.nl")};
    // The first recipient's name is its own address; the checks below expect the receiver to see
    // no name for it.
    content.to = {
        {QStringLiteral("secretaris@example.nl"), QStringLiteral("secretaris@example.nl")},
        {toName, QStringLiteral("tweede@example.org")}};
    content.subject = subject;
    content.body = body;
    if (!fileName.isNull())
        content.attachments = {{fileName, data}};
    // For the same moment the dates rows expect rfc5322Date to write the day as "5", while the
    // received date below reads "05". That check therefore compares what inspectMail reports, not
    // the raw header bytes.
    content.date = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3), QTimeZone(3600));

    const auto message = buildMimeMessage(content);
    QVERIFY(message);
    const QJsonObject mail = inspectMail(*message);
    QVERIFY(!mail.isEmpty());

    // On a too-long line the whole message is printed, to show where the folding went wrong.
    QCOMPARE(mail["defects"].toArray(), QJsonArray());
    QVERIFY(!mail["mixedLineEnds"].toBool());
    QVERIFY2(mail["longestLine"].toInt() <= 78, qPrintable(QString::fromLatin1(*message)));
    QStringList headers;
    for (const auto& name : mail["headers"].toArray())
        headers << name.toString();
    // The header order is fixed as listed.
    QStringList expectedHeaders{"From",       "To",           "Subject",     "Date",
                                "Message-ID", "MIME-Version", "Content-Type"};
    if (fileName.isNull())
        expectedHeaders << "Content-Transfer-Encoding";
    QCOMPARE(headers, expectedHeaders);

    const QJsonArray from = mail["from"].toArray();
    QCOMPARE(from.size(), 1);
    // Names are compared after headerSafeText and trimming, because line breaks become blanks and
    // blanks at the ends are not kept.
    QCOMPARE(from[0].toArray()[0].toString(), headerSafeText(fromName).trimmed());
    QCOMPARE(from[0].toArray()[1].toString(), QStringLiteral("drav@example.nl"));
    const QJsonArray to = mail["to"].toArray();
    QCOMPARE(to.size(), 2);
    QCOMPARE(to[0].toArray()[0].toString(), QString());
    QCOMPARE(to[0].toArray()[1].toString(), QStringLiteral("secretaris@example.nl"));
    QCOMPARE(to[1].toArray()[0].toString(), headerSafeText(toName).trimmed());
    QCOMPARE(to[1].toArray()[1].toString(), QStringLiteral("tweede@example.org"));

    QCOMPARE(mail["subject"].toString(), headerSafeText(subject));
    QCOMPARE(mail["date"].toString(), QStringLiteral("Tue, 05 Mar 2024 09:07:03 +0100"));
    // The Message-ID is bracketed and ends in the sender's domain.
    QVERIFY(mail["messageId"].toString().startsWith(u'<'));
    QVERIFY(mail["messageId"].toString().endsWith(u"@example.nl>"));
    QCOMPARE(mail["mimeVersion"].toString(), QStringLiteral("1.0"));
    QCOMPARE(mail["body"].toString(), expectedBody);
    QCOMPARE(mail["bodyCharset"].toString(), QStringLiteral("utf-8"));

    const QJsonArray attachments = mail["attachments"].toArray();
    QCOMPARE(attachments.size(), fileName.isNull() ? 0 : 1);
    if (!fileName.isNull()) {
        QCOMPARE(mail["contentType"].toString(), QStringLiteral("multipart/mixed"));
        QCOMPARE(attachments[0]["fileName"].toString(), receivedName);
        // Comparing in hex lets a NUL or a CR show up in a failure message instead of cutting the
        // text short.
        QCOMPARE(attachments[0]["hex"].toString(), QString::fromLatin1(data.toHex()));
    }
}

void TestMimeMessage::addresses_data() {
    QTest::addColumn<QString>("address");
    // A null value in this column means the address is refused.
    QTest::addColumn<QString>("normalized"); // null: refused

    QTest::newRow("plain") << "secretaris@example.nl"
                           << "secretaris@example.nl";
    QTest::newRow("dots, dash and plus") << "jan.de-vries+groep3@mail.example.org"
                                         << "jan.de-vries+groep3@mail.example.org";
    // A leading dash passes; that address is not confused with an option.
    QTest::newRow("leading dash") << "-oQ@example.nl"
                                  << "-oQ@example.nl";
    // The domain is converted to its IDNA form.
    QTest::newRow("international domain")
        << QString::fromUtf8("jan@café.nl") << "jan@xn--caf-dma.nl";
    // Refused: blanks, quotes, brackets, line breaks, commas, a second "@", leading or doubled
    // dots, a domain label starting with "-", "_", empty parts, a local part starting with "|" or
    // "/", non-ASCII local parts, address literals, comments, backslashes, and a local part of 65
    // characters, one more than 64.
    const QStringList refused{
        "",
        "secretaris",
        "jan vries@example.nl",
        " jan@example.nl",
        "jan@example.nl\t",
        "\"jan\"@example.nl",
        "<jan@example.nl>",
        "Jan <jan@example.nl>",
        "jan@example.nl>",
        "jan@example.nl\r\nBcc: evil@example.com",
        "jan@example.nl\nBcc: evil@example.com",
        "jan@example.nl,evil@example.com",
        "jan@b@example.nl",
        ".jan@example.nl",
        "jan..vries@example.nl",
        "jan@-example.nl",
        "jan@example_nl",
        "jan@example..nl",
        "jan@",
        "@example.nl",
        "|/bin/sh@example.nl",
        "/tmp/file@example.nl",
        QString::fromUtf8("jörg@example.nl"),
        "jan@[127.0.0.1]",
        "jan(x)@example.nl",
        "jan\\@example.nl",
        QStringLiteral("j").repeated(65) + "@example.nl",
    };
    // The row name carries the address, so a failing row shows which address it was; the empty
    // address gives just "refused: ".
    for (const QString& address : refused)
        QTest::newRow(qPrintable("refused: " + address)) << address << QString();
}

void TestMimeMessage::addresses() {
    QFETCH(QString, address);
    QFETCH(QString, normalized);
    const auto result = normalizedMailAddress(address);
    QCOMPARE(result.has_value(), !normalized.isNull());
    if (result)
        QCOMPARE(*result, normalized);

    // A refused address also stops the whole message.
    MimeContent content;
    content.from.address = QStringLiteral("drav@example.nl");
    // The only recipient has no name, so the address alone decides whether the message is built.
    content.to = {{QString(), address}};
    QString refusedAddress;
    // buildMimeMessage returns nothing for a refused address and reports that address in
    // refusedAddress exactly as given; for an accepted address refusedAddress stays null.
    QCOMPARE(buildMimeMessage(content, &refusedAddress).has_value(), !normalized.isNull());
    QCOMPARE(refusedAddress, normalized.isNull() ? address : QString());
}

// rfc5322Date uses the offset the QDateTime carries and writes the day without a leading zero.
void TestMimeMessage::dates_data() {
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("east of Greenwich")
        << QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3), QTimeZone(3600))
        << QByteArray("Tue, 5 Mar 2024 09:07:03 +0100");
    // -(3 * 3600 + 1800) is -12600 seconds, which is written as "-0330".
    QTest::newRow("west, half hours")
        << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59), QTimeZone(-(3 * 3600 + 1800)))
        << QByteArray("Fri, 31 Dec 1999 23:59:59 -0330");
    QTest::newRow("UTC") << QDateTime(QDate(2025, 1, 20), QTime(0, 0), QTimeZone::utc())
                         << QByteArray("Mon, 20 Jan 2025 00:00:00 +0000");
}

void TestMimeMessage::dates() {
    QFETCH(QDateTime, when);
    QFETCH(QByteArray, text);
    QCOMPARE(rfc5322Date(when), text);
}

QTEST_MAIN(TestMimeMessage)
#include "test_mime_message.moc"
