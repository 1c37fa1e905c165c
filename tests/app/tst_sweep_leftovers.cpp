// The start-up clean-up of cut-off moves: a leftover whose name only
// begins the name of the folder in use does not hold that folder.
#include "app/leftover_copies.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

class SweepLeftoversTest : public QObject {
    Q_OBJECT
private slots:
    void aLeftoverWhoseNameBeginsTheFolderInUseIsStillRemoved()
    {
        TempHome home;
        const QString root = home.path() + "/Dropbox";
        const QString inUse = root + "/.Hourloom-moving-abc123";
        const QString leftover = root + "/.Hourloom-moving-abc";
        for (const QString &folder : {inUse, leftover})
            Fixture::write(folder + "/Data/Clients", "Acme@#@\n");
        const LeftoverCopies::Report r = LeftoverCopies::cleanRoots({root}, inUse);
        QCOMPARE(r.removed, QStringList{leftover});
        QCOMPARE(r.kept, QStringList());
        QVERIFY(!QFileInfo::exists(leftover));
        QCOMPARE(Fixture::read(inUse + "/Data/Clients"), QByteArray("Acme@#@\n"));
    }
};

HL_TEST(SweepLeftoversTest)
#include "tst_sweep_leftovers.moc"
