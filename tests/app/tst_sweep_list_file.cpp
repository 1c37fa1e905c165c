// What a list file holds that the program would not write back is named
// by its kind, as the user is told it when the file is kept as it was.
#include "app/list_file.h"
#include "support/test_main.h"

#include <QTest>

class SweepListFileTest : public QObject {
    Q_OBJECT
private slots:
    void whatCannotBeWrittenBackIsNamedByItsKind_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("kinds");
        const QString notText = QStringLiteral("bytes that are not UTF-8 text");
        const QString beyond = QStringLiteral("cells beyond the list's columns");
        const QString laidOut = QStringLiteral("lines laid out otherwise than Hourloom writes them");
        QTest::newRow("as written") << QByteArray("A@#@B@#@\n") << QStringList();
        QTest::newRow("a byte that is not UTF-8") << QByteArray("Caf\xe9@#@B@#@\n") << QStringList{notText};
        QTest::newRow("a cell beyond the columns") << QByteArray("A@#@B@#@x@#@\n") << QStringList{beyond};
        QTest::newRow("both") << QByteArray("Caf\xe9@#@B@#@x@#@\n") << QStringList{notText, beyond};
        QTest::newRow("a missing separator") << QByteArray("A@#@B\n") << QStringList{laidOut};
    }
    void whatCannotBeWrittenBackIsNamedByItsKind()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, kinds);
        QStringList unplaced{"left from before"};
        ListFile::parse(bytes, 2, &unplaced);
        QCOMPARE(unplaced, kinds);
    }
};

HL_TEST(SweepListFileTest)
#include "tst_sweep_list_file.moc"
