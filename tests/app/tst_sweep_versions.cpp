// Versions kept aside in "Other versions": a link that has the name a
// version would get is never written through, whatever it points at.
#include "app/versioned_file.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTest>

class SweepVersionsTest : public QObject {
    Q_OBJECT
private slots:
    void aLinkWithTheVersionsNameIsNeverWrittenThrough()
    {
        TempHome home;
        const QString folder = home.path() + "/Other versions";
        QVERIFY(QDir().mkpath(folder));
        const QString elsewhere = home.path() + "/elsewhere";
        // Links, pointing at nothing yet, under the names of this second and
        // the next few.
        const QDateTime now = QDateTime::currentDateTime();
        QStringList links;
        for (int s = 0; s < 5; ++s) {
            const QString name = QStringLiteral("Clients (changed elsewhere %1)")
                                     .arg(now.addSecs(s).toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")));
            links << folder + "/" + name;
            QVERIFY(QFile::link(elsewhere + QString::number(s), links.last()));
        }
        QString error;
        const QString kept = VersionedFile::keepOtherVersion(folder, "Clients", "theirs\n", &error);
        QVERIFY2(!kept.isEmpty(), qPrintable(error));
        QVERIFY2(!links.contains(kept), qPrintable(kept));
        QVERIFY(!QFileInfo(kept).isSymLink());
        QCOMPARE(Fixture::read(kept), QByteArray("theirs\n"));
        for (int s = 0; s < 5; ++s)
            QVERIFY(!QFileInfo::exists(elsewhere + QString::number(s)));
    }
};

HL_TEST(SweepVersionsTest)
#include "tst_sweep_versions.moc"
