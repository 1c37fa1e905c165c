// Versions kept aside in "Other versions": a link that has the name a
// version would get is never written through, whatever it points at; a
// version that came in during the save and cannot be kept is put back, and
// nothing of this program's is left beside it.
#include "app/globals.h"
#include "app/safe_file.h"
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

    void aVersionThatCameMeanwhileAndCannotBeKeptIsPutBack()
    {
        TempHome home;
        const QString path = Fixture::write(home.path() + "/Clients", "read\n");
        // No folder can be made where a file is.
        const QString noFolder = Fixture::write(home.path() + "/Other versions", "a file\n");
        SafeFile::Testing::setBeforeSwap([&](const QString &) { Fixture::write(path, "theirs\n"); });
        const QByteArray expected = "read\n";
        QString other;
        const SafeFile::Result r = VersionedFile::swapIn(path, "mine\n", &expected, noFolder, &other);
        SafeFile::Testing::setBeforeSwap({});
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith("The file was changed by another program, and that version could not be kept ("),
                 qPrintable(r.error));
        QVERIFY2(r.error.endsWith("so it is not written over."), qPrintable(r.error));
        QVERIFY(other.isEmpty());
        QCOMPARE(Fixture::read(path), QByteArray("theirs\n"));
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList({"Clients", "Other versions"}));
    }

    // A file this run has not read or written yet has no version to hold
    // against it: it is written, and nothing is kept aside.
    void aFileOfNoKnownVersionIsWrittenWithoutKeepingACopy()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString path = Fixture::write(gDataFolder + "/Clients", "before\n");
        FileVersion version;
        const VersionedWrite r = VersionedFile::write(path, "after\n", version);
        QCOMPARE(r.outcome, VersionedWrite::Written);
        QVERIFY2(r.otherVersion.isEmpty(), qPrintable(r.otherVersion));
        QCOMPARE(Fixture::read(path), QByteArray("after\n"));
        QVERIFY(QDir(VersionedFile::otherVersionsFolder()).isEmpty());
    }

    // An empty list is written where no file is yet: "nothing to write" is
    // only for a file that holds the bytes.
    void anEmptyListIsWrittenWhereNoFileIs()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString path = gDataFolder + "/Clients";
        FileVersion version;
        const VersionedWrite r = VersionedFile::write(path, QByteArray(), version);
        QCOMPARE(r.outcome, VersionedWrite::Written);
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(Fixture::read(path), QByteArray());
    }
};

HL_TEST(SweepVersionsTest)
#include "tst_sweep_versions.moc"
