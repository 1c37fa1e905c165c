// Reading a comma-separated client file: records and fields, the field
// numbers typed into the import dialog, and the client rows made from them.
#include "manager/csv_import.h"
#include "support/test_main.h"

#include <QTest>

using Records = QList<QStringList>;

class ImportCsvTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Records>("records");
        QTest::newRow("six plain fields") << "Acme,Ann,Smith,ann@acme.com,555-1234,1 Main St\n"
                                          << Records{{"Acme", "Ann", "Smith", "ann@acme.com", "555-1234", "1 Main St"}};
        QTest::newRow("no final line end") << "a,b\nc,d" << Records{{"a", "b"}, {"c", "d"}};
        QTest::newRow("CR LF") << "a,b\r\nc,d\r\n" << Records{{"a", "b"}, {"c", "d"}};
        // A lone CR ends a record too. When a CR is the last character of a piece, the parser must
        // remember it so that an LF opening the next piece does not count as a second line end.
        QTest::newRow("CR alone") << "a,b\rc,d\r" << Records{{"a", "b"}, {"c", "d"}};
        QTest::newRow("spaces are kept") << " a , b \n" << Records{{" a ", " b "}};
        // Fields are counted by commas plus one, so ",," is a record of three empty fields.
        QTest::newRow("empty fields") << ",,\n" << Records{{"", "", ""}};
        QTest::newRow("one comma") << ",\n" << Records{{"", ""}};
        // A line without a single character is skipped, whichever line end it has. Blanks or a
        // comma are enough to make it a record, as the neighbouring rows show.
        QTest::newRow("empty lines give no record") << "a\n\n\r\n\nb\n" << Records{{"a"}, {"b"}};
        QTest::newRow("empty text") << "" << Records{};
        QTest::newRow("only line ends") << "\n\r\n" << Records{};
        QTest::newRow("blank line is a record") << "  \n" << Records{{"  "}};
        QTest::newRow("quoted comma") << "\"Smith, Jones & Co\",Ann\n" << Records{{"Smith, Jones & Co", "Ann"}};
        QTest::newRow("quotes are removed") << "\"Acme\",\"Ann\"\n" << Records{{"Acme", "Ann"}};
        QTest::newRow("doubled quote") << "\"The \"\"Best\"\" Shop\",x\n" << Records{{"The \"Best\" Shop", "x"}};
        // Of the four quotes the first opens the field, the middle two stand for one literal quote
        // and the last closes it.
        QTest::newRow("only a doubled quote") << "\"\"\"\"\n" << Records{{"\""}};
        QTest::newRow("empty quoted field") << "\"\",b\n" << Records{{"", "b"}};
        QTest::newRow("line break in quotes") << "Acme,\"1 Main St\nSpringfield\",x\nBeta,y,z\n"
                                              << Records{{"Acme", "1 Main St\nSpringfield", "x"}, {"Beta", "y", "z"}};
        // Inside quotes CR LF is stored as a plain "\n" and does not end the record; the CR LF
        // after the closing quote does.
        QTest::newRow("CR LF in quotes") << "a,\"l1\r\nl2\"\r\nb\r\n" << Records{{"a", "l1\nl2"}, {"b"}};
        QTest::newRow("empty line in quotes") << "\"a\n\nb\"\n" << Records{{"a\n\nb"}};
        // A quote opens a quoted field just when it is the field's first character. Later in a
        // plain field it is ordinary text and is kept.
        QTest::newRow("quote inside a plain field") << "5\" floppy,O\"Neil\n" << Records{{"5\" floppy", "O\"Neil"}};
        // The space comes first, so the quote after it is ordinary and the comma splits: the
        // result is three fields, not two.
        QTest::newRow("space before a quote") << "a, \"b,c\"\n" << Records{{"a", " \"b", "c\""}};
        // Text after the closing quote is appended to the field instead of being dropped or
        // reported: "ab" and cd give abcd.
        QTest::newRow("text after the closing quote") << "\"ab\"cd,e\n" << Records{{"abcd", "e"}};
        QTest::newRow("quoted last field, no line end") << "a,\"b\"" << Records{{"a", "b"}};
        QTest::newRow("unicode") << "Café Müller,Zoë\n" << Records{{"Café Müller", "Zoë"}};
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(Records, records);
        const CsvImport::Table t = CsvImport::parse(text);
        QVERIFY(t.ok());
        QCOMPARE(t.records, records);
        // Read in two pieces, split anywhere, the text gives the same records.
        for (qsizetype cut = 0; cut <= text.size(); ++cut) {
            // A fresh parser for each cut position. Some cuts fall between CR and LF or between
            // the halves of a doubled quote, where the meaning of the last character depends on
            // the next piece. Cuts at 0 and at the end also feed an empty piece.
            CsvImport::Parser parser;
            Records pieces;
            parser.feed(QStringView(text).left(cut), pieces);
            parser.feed(QStringView(text).mid(cut), pieces);
            // finish() adds the record still being read. Without it "a,b\nc,d" would lose its
            // second record, which has no line end.
            QVERIFY(parser.finish(pieces));
            QCOMPARE(pieces, records);
        }
    }

    void unclosedQuoteIsFound_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::newRow("first line") << "\"Acme,Ann\nBeta,Bob\n" << 1;
        // Lines count from 1, and the number is that of the opening quote, not of the end of the
        // text where the fault shows.
        QTest::newRow("third line") << "a\nb\nc,\"d\ne\n" << 3;
        QTest::newRow("after a closed one") << "\"a\nb\",c\nd,\"e" << 3;
    }
    void unclosedQuoteIsFound()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        const CsvImport::Table t = CsvImport::parse(text);
        QVERIFY(!t.ok());
        QCOMPARE(t.unclosedQuoteLine, line);
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9\n") << QString("Café\n");
        QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBF"
                                                               "Acme,Ann\n")
                                                 << QString("Acme,Ann\n");
        QTest::newRow("Windows-1252 letters") << QByteArray("Caf\xE9,M\xFCller\n") << QString("Café,Müller\n");
        QTest::newRow("Windows-1252 punctuation") << QByteArray("O\x92"
                                                                "Brien \x96 \x80"
                                                                "5 \x93q\x94\n")
                                                  << QString("O’Brien – €5 “q”\n");
        QTest::newRow("unused Windows-1252 byte") << QByteArray("a\x81z") << QString("a\uFFFDz");
        QTest::newRow("UTF-8 with a byte-order mark, not at the start") << QByteArray("\xEF\xBB\xBFO\xE2\x80\x99"
                                                                                      "Brien,\xEF\xBB\xBF")
                                                                        << QString("O’Brien,\uFEFF");
        QTest::newRow("C1 control in UTF-8") << QByteArray("O\xC2\x92"
                                                           "Brien")
                                             << QString("O’Brien");
        QTest::newRow("overlong UTF-8 is no UTF-8") << QByteArray("\xC0\xAF\xE9") << QString("À¯é");
        QTest::newRow("surrogate is no UTF-8") << QByteArray("\xED\xA0\x80") << QString("í\u00A0€");
        QTest::newRow("cut off at the end") << QByteArray("Caf\xC3") << QString("CafÃ");
        QTest::newRow("byte-order mark of a file that is no UTF-8") << QByteArray("\xEF\xBB\xBF\xE9") << QString("é");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(CsvImport::decode(bytes), text);
        // Read piece by piece, split anywhere, the bytes give the same text.
        for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
            CsvImport::EncodingCheck check;
            check.feed(bytes.left(cut));
            check.feed(bytes.mid(cut));
            CsvImport::Decoder decoder(check.isUtf8());
            QString pieces = decoder.decode(bytes.left(cut));
            pieces += decoder.decode(bytes.mid(cut));
            pieces += decoder.finish();
            QCOMPARE(pieces, text);
        }
    }

    void columnNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("12") << "12" << 12;
        QTest::newRow("zero") << "0" << 0;
        // The fraction is cut off, not rounded: 3.7 gives 3.
        QTest::newRow("fraction cut") << "3.7" << 3;
        QTest::newRow("2.9") << "2.9" << 2;
        // Cutting goes toward zero; rounding down would give -1 here.
        QTest::newRow("negative fraction toward zero") << "-0.5" << 0;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("plus sign") << "+4" << 4;
        QTest::newRow("blanks before") << "  5" << 5;
        QTest::newRow("text after") << "6th" << 6;
        QTest::newRow("comma is not a decimal mark here") << "2,5" << 2;
        QTest::newRow("empty") << "" << 0;
        // Text that does not start with a number gives 0, which field() treats as no column.
        QTest::newRow("no number at the start") << "x3" << 0;
        QTest::newRow("fraction only") << ".5" << 0;
        QTest::newRow("sign only") << "-" << 0;
        // Large numbers are held at 1000000, so they fit an int and simply name a field past the
        // end of a shorter record.
        QTest::newRow("huge") << "99999999999999999999" << 1000000;
    }
    void columnNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(CsvImport::columnNumber(text), number);
    }

    void field_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("value");
        QTest::newRow("first") << 1 << "a";
        QTest::newRow("last") << 3 << "c";
        // Numbers outside 1 to the record's length give an empty string rather than an error, so
        // short records need no check by the caller.
        QTest::newRow("past the end") << 4 << "";
        QTest::newRow("none") << 0 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void field()
    {
        QFETCH(int, n);
        QFETCH(QString, value);
        QCOMPARE(CsvImport::field({"a", "b", "c"}, n), value);
    }

    void clientRow_data()
    {
        QTest::addColumn<QStringList>("record");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QStringList>("cells");
        const QStringList six{"Acme", "Ann", "Smith", "ann@acme.com", "555", "1 Main St"};
        QTest::newRow("defaults") << six << QList<int>{1, 2, 3, 4, 5, 6}
                                  << QStringList({"Acme", "Ann", "Smith", "ann@acme.com", "555", "1 Main St", ""});
        QTest::newRow("no company") << six << QList<int>{0, 2, 3, 4, 5, 6}
                                    << QStringList({"", "Ann", "Smith", "ann@acme.com", "555", "1 Main St", ""});
        QTest::newRow("email past the end")
            << six << QList<int>{1, 2, 3, 7, 5, 6} << QStringList({"Acme", "Ann", "Smith", "", "555", "1 Main St", ""});
        QTest::newRow("one field twice") << six << QList<int>{1, 2, 3, 2, 5, 6}
                                         << QStringList({"Acme", "Ann", "Smith", "Ann", "555", "1 Main St", ""});
        QTest::newRow("other order") << QStringList({"Smith", "Ann", "Acme"}) << QList<int>{3, 2, 1, 0, 0, 0}
                                     << QStringList({"Acme", "Ann", "Smith", "", "", "", ""});
        QTest::newRow("short record") << QStringList({"Acme"}) << QList<int>{1, 2, 3, 4, 5, 6}
                                      << QStringList({"Acme", "", "", "", "", "", ""});
        QTest::newRow("address lines") << QStringList({"Acme", "", "", "", "", "1 Main St\nSpringfield"})
                                       << QList<int>{1, 2, 3, 4, 5, 6}
                                       << QStringList({"Acme", "", "", "", "", "1 Main St#&#Springfield", ""});
        QTest::newRow("company that would break a file name")
            << QStringList({"A|B/C", "x|y/z"}) << QList<int>{1, 2, 0, 0, 0, 0}
            << QStringList({"A-B-C", "x|y/z", "", "", "", "", ""});
        QTest::newRow("line break elsewhere") << QStringList({"Acme\nLtd", "Ann"}) << QList<int>{1, 2, 0, 0, 0, 0}
                                              << QStringList({"Acme Ltd", "Ann", "", "", "", "", ""});
    }
    void clientRow()
    {
        QFETCH(QStringList, record);
        QFETCH(QList<int>, columns);
        QFETCH(QStringList, cells);
        CsvImport::Columns c{};
        for (int i = 0; i < CsvImport::kDetails; ++i)
            c[size_t(i)] = columns.at(i);
        QCOMPARE(CsvImport::clientRow(record, c), cells);
    }
};

HL_TEST(ImportCsvTest)
#include "tst_import_csv.moc"
