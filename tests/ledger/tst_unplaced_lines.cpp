// The readers name the lines they cannot write back as they were: the list
// file's and the project file's, by line number, every other line being
// written byte for byte.
#include "app/list_file.h"
#include "ledger/project_file.h"
#include "support/test_main.h"

#include <QTest>

class UnplacedLinesTest : public QObject {
    Q_OBJECT
private slots:
    void listFileLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("named");
        QTest::newRow("as written") << QByteArray("A@#@B@#@\nC@#@@#@\n") << QList<int>{};
        QTest::newRow("an empty line") << QByteArray("A@#@B@#@\n\nC@#@@#@\n") << QList<int>{2};
        QTest::newRow("a CR LF line end") << QByteArray("A@#@B@#@\r\nC@#@@#@\n") << QList<int>{1};
        QTest::newRow("no line end at the end") << QByteArray("A@#@B@#@\nC@#@@#@") << QList<int>{2};
        QTest::newRow("a field after the columns") << QByteArray("A@#@B@#@x@#@\nC@#@@#@\n") << QList<int>{1};
        QTest::newRow("a byte that is not UTF-8") << QByteArray("A@#@B@#@\nCaf\xe9@#@@#@\n") << QList<int>{2};
        QTest::newRow("a missing separator") << QByteArray("A@#@B\nC@#@@#@\n") << QList<int>{1};
    }
    void listFileLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, named);
        QStringList unplaced;
        QList<int> lines;
        ListFile::parse(bytes, 2, &unplaced, &lines);
        QCOMPARE(lines, named);
        QCOMPARE(unplaced.isEmpty(), named.isEmpty());
    }

    void projectFileLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("named");
        const QByteArray tail = "#####\n0\n7\n$0.00\n#####\n\n#####\n50\n";
        const QByteArray session = "session@#@2024-03-05@#@1:00@#@50@#@$50.00@#@@#@$50.00@#@\n";
        const QByteArray payment = "payment@#@2024-03-06@#@$50.00@#@@#@$50.00@#@\n";
        QTest::newRow("as written") << QByteArray(session + payment + tail) << QList<int>{};
        QTest::newRow("a session after a payment") << QByteArray(payment + session + tail) << QList<int>{2};
        QTest::newRow("a line of another kind") << QByteArray("other@#@x@#@\n" + session + tail) << QList<int>{1};
        QTest::newRow("a status that is no code")
            << QByteArray(session + "#####\n03\n7\n$0.00\n#####\n\n#####\n50\n") << QList<int>{3};
        QTest::newRow("a line after the rate") << QByteArray(session + tail + "more\n") << QList<int>{10};
        QTest::newRow("the rate without its line end") << QByteArray(session + tail.chopped(1)) << QList<int>{9};
        QTest::newRow("a CR LF session") << QByteArray(session.chopped(1) + "\r\n" + tail) << QList<int>{1};
        QTest::newRow("an empty line for the first marker")
            << QByteArray(session + "\n" + tail.mid(6)) << QList<int>{2};
    }
    void projectFileLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, named);
        QStringList unplaced;
        QList<int> lines;
        parseProject(bytes, {}, &unplaced, &lines);
        QCOMPARE(lines, named);
        QCOMPARE(unplaced.isEmpty(), named.isEmpty());
    }
};

HL_TEST(UnplacedLinesTest)
#include "tst_unplaced_lines.moc"
