// The project file's writer and reader at the edges no other test reaches:
// a window whose status pop-up has no status yet writes "0", never "-1".
#include "ledger/project_file.h"
#include "support/test_main.h"

#include <QTest>

class SweepLedgerTest : public QObject {
    Q_OBJECT
private slots:
    void aStatusOutsideTheCodesIsWrittenAsZero_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("none chosen") << -1;
        QTest::newRow("one past Paid") << 5;
    }
    void aStatusOutsideTheCodesIsWrittenAsZero()
    {
        QFETCH(int, status);
        ProjectData p;
        p.status = status;
        p.number = "100001";
        p.grandTotal = "$0.00";
        p.rate = "50";
        QCOMPARE(serializeProject(p), QByteArray("#####\n0\n100001\n$0.00\n#####\n\n#####\n50\n"));
    }
};

HL_TEST(SweepLedgerTest)
#include "tst_sweep_ledger.moc"
