// The text rules of the Clients tab: line-break tokens and the mail address.
#include "manager/client_text.h"
#include "support/test_main.h"

#include <QTest>

class ClientsTextTest : public QObject {
    Q_OBJECT
private slots:
    void lineEndsBecomeTokens_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("cell");
        QTest::newRow("one line") << "12 Main St"
                                  << "12 Main St";
        QTest::newRow("two lines") << "12 Main St\nSpringfield"
                                   << "12 Main St#&#Springfield";
        QTest::newRow("empty lines kept") << "a\n\nb\n"
                                          << "a#&##&#b#&#";
        QTest::newRow("pasted CRLF is one line end") << "a\r\nb"
                                                     << "a#&#b";
        QTest::newRow("lone CR") << "a\rb"
                                 << "a#&#b";
        QTest::newRow("editor line separator") << QString("a") + QChar::LineSeparator + "b"
                                               << "a#&#b";
        QTest::newRow("paragraph separator") << QString("a") + QChar::ParagraphSeparator + "b"
                                             << "a#&#b";
        QTest::newRow("empty") << ""
                               << "";
    }
    void lineEndsBecomeTokens()
    {
        QFETCH(QString, field);
        QFETCH(QString, cell);
        const QString stored = ClientText::cellFromField(field);
        QCOMPARE(stored, cell);
        QVERIFY(!stored.contains('\n') && !stored.contains('\r'));
    }

    void tokensBecomeLineEnds()
    {
        // The last token also becomes a line end, so a trailing empty line survives loading.
        QCOMPARE(ClientText::fieldFromCell("12 Main St#&#Springfield#&#"), QString("12 Main St\nSpringfield\n"));
        QCOMPARE(ClientText::fieldFromCell("no token"), QString("no token"));
        const QString threeLines = "one\ntwo\nthree";
        // The round trip is exact for "\n" text. "a\r\nb" would come back as "a\nb", because the
        // kinds of line end share one token.
        QCOMPARE(ClientText::fieldFromCell(ClientText::cellFromField(threeLines)), threeLines);
    }

    void mailAddressIsTrimmedAndEncoded_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("url");
        QTest::newRow("plain") << "ann@acme.com"
                               << "mailto:ann@acme.com";
        QTest::newRow("blanks around") << "  ann@acme.com \t"
                                       << "mailto:ann@acme.com";
        QTest::newRow("@ anywhere") << "@"
                                    << "mailto:@";
        QTest::newRow("second recipient") << "ann@acme.com,eve@evil.com"
                                          << "mailto:ann@acme.com%2Ceve@evil.com";
        QTest::newRow("semicolon list") << "ann@acme.com;eve@evil.com"
                                        << "mailto:ann@acme.com%3Beve@evil.com";
        QTest::newRow("subject and attachment") << "ann@acme.com?subject=x&attach=/etc/passwd"
                                                << "mailto:ann@acme.com%3Fsubject%3Dx%26attach%3D%2Fetc%2Fpasswd";
        QTest::newRow("fragment") << "ann@acme.com#x"
                                  << "mailto:ann@acme.com%23x";
        QTest::newRow("percent kept literal") << "a%2C@b.com"
                                              << "mailto:a%252C@b.com";
        QTest::newRow("inner blank") << "ann @acme.com"
                                     << "mailto:ann%20@acme.com";
        QTest::newRow("line end") << "ann@acme.com\nbcc:eve@evil.com"
                                  << "mailto:ann@acme.com%0Abcc%3Aeve@evil.com";
        QTest::newRow("non-ASCII") << QString::fromUtf8("jos\xc3\xa9@acme.com") << "mailto:jos%C3%A9@acme.com";
    }
    void mailAddressIsTrimmedAndEncoded()
    {
        QFETCH(QString, typed);
        QFETCH(QString, url);
        const QUrl u = ClientText::mailtoUrl(typed);
        QVERIFY(u.isValid());
        QCOMPARE(QString::fromLatin1(u.toEncoded()), url);
        QCOMPARE(u.scheme(), QString("mailto"));
        QVERIFY(!u.hasQuery());
        QVERIFY(!u.hasFragment());
    }

    void addressWithoutAtGivesNoUrl_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("no at") << "ann.acme.com";
    }
    void addressWithoutAtGivesNoUrl()
    {
        QFETCH(QString, typed);
        // looksLikeEmail() is given trimmed text here, while mailtoUrl() receives the text as
        // typed and trims it itself.
        QVERIFY(!ClientText::looksLikeEmail(typed.trimmed()));
        // An empty QUrl is how mailtoUrl() reports that there is no address to write to, so a
        // caller has to test for it.
        QVERIFY(ClientText::mailtoUrl(typed).isEmpty());
    }
};

class NewProjectTextTest : public QObject {
    Q_OBJECT
private slots:
    void counterFromTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("counter");
        QTest::newRow("plain") << "500" << qint64(500);
        QTest::newRow("leading zeros") << "007" << qint64(7);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("letters") << "abc" << qint64(0);
        // Reading stops at the first character that is no digit, so "12ab" and "12.9" both give 12
        // and nothing is rounded.
        QTest::newRow("digits then letters") << "12ab" << qint64(12);
        QTest::newRow("decimal point") << "12.9" << qint64(12);
        QTest::newRow("negative") << "-3" << qint64(-3);
        QTest::newRow("plus sign") << "+4" << qint64(4);
        QTest::newRow("blanks around") << " 42 " << qint64(42);
        QTest::newRow("largest") << "9223372036854775807" << std::numeric_limits<qint64>::max();
        // One more than the largest qint64. A plain conversion would fail or wrap to a negative
        // number; here the result stays at the maximum.
        QTest::newRow("beyond the largest") << "9223372036854775808" << std::numeric_limits<qint64>::max();
        QTest::newRow("far beyond") << "99999999999999999999999999" << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest") << "-9223372036854775808" << std::numeric_limits<qint64>::min();
        QTest::newRow("below the smallest") << "-9223372036854775809" << std::numeric_limits<qint64>::min();
        QTest::newRow("only a sign") << "-" << qint64(0);
    }
    void counterFromTypedText()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, counter);
        QCOMPARE(NewProjectText::invoiceCounterFromText(typed), counter);
    }

    void counterStopsAtTheLargestNumber()
    {
        const qint64 max = std::numeric_limits<qint64>::max();
        QCOMPARE(NewProjectText::nextInvoiceNumber(41), qint64(42));
        // Negative counters step upward like others, so -1 is followed by 0.
        QCOMPARE(NewProjectText::nextInvoiceNumber(-1), qint64(0));
        QCOMPARE(NewProjectText::nextInvoiceNumber(max - 1), max);
        // Adding 1 to the largest qint64 is undefined behaviour in C++, so the counter has to be
        // compared with the maximum before it is stepped.
        QCOMPARE(NewProjectText::nextInvoiceNumber(max), max);
        QCOMPARE(NewProjectText::invoiceNumberText(-12), QString("-12"));
        // The text has no thousands separators, so it can be read back: "1,234,567" would stop at
        // the comma and give 1.
        QCOMPARE(NewProjectText::invoiceNumberText(1234567), QString("1234567"));
    }

    // The number offered skips every number a project file already bears.
    void theNextFreeNumber_data()
    {
        const qint64 max = std::numeric_limits<qint64>::max();
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<qint64>("offered");
        QTest::newRow("no projects") << qint64(104) << QStringList() << qint64(105);
        QTest::newRow("next one taken") << qint64(1000) << QStringList{"0|2024-01-02|Acme|Site|1001"} << qint64(1002);
        QTest::newRow("a run taken") << qint64(
            100) << QStringList{"4|2024-01-02|Acme|A|101", "2|2024-01-03|Beta|B|102", "1|2024-01-04|Acme|C|103"}
                                     << qint64(104);
        QTest::newRow("leading zeros and blanks") << qint64(6) << QStringList{"0|2024-01-02|Acme|A| 007"} << qint64(8);
        QTest::newRow("lower numbers do not count") << qint64(10) << QStringList{"0|2024-01-02|Acme|A|3"} << qint64(11);
        QTest::newRow("a gap above is used") << qint64(1) << QStringList{"0|2024-01-02|Acme|A|3"} << qint64(2);
        QTest::newRow("not a whole number")
            << qint64(6) << QStringList{"0|2024-01-02|Acme|A|7b", "0|2024-01-02|Acme|B|7.0"} << qint64(7);
        QTest::newRow("not a project file")
            << qint64(6) << QStringList{"notes|7", "9|2024-01-02|Acme|A|7", "Data", "7"} << qint64(7);
        QTest::newRow("negative numbers") << qint64(-3) << QStringList{"0|2024-01-02|Acme|A|-2"} << qint64(-1);
        QTest::newRow("at the largest") << max << QStringList{"0|2024-01-02|Acme|A|" + QString::number(max)} << max;
        QTest::newRow("the largest taken")
            << max - 1 << QStringList{"0|2024-01-02|Acme|A|" + QString::number(max)} << max;
    }
    void theNextFreeNumber()
    {
        QFETCH(qint64, counter);
        QFETCH(QStringList, files);
        QFETCH(qint64, offered);
        QCOMPARE(NewProjectText::nextFreeInvoiceNumber(counter, NewProjectText::takenInvoiceNumbers(files)), offered);
    }
};

HL_TEST(ClientsTextTest)
HL_TEST(NewProjectTextTest)
#include "tst_clients_text.moc"
