// The checked writer's steps that no other test sees go wrong: a save
// through a link replaces the link's target and keeps the link, and the
// folder is synced once the new file has its name; a named pipe is
// refused as no plain file, never read as an empty one.
#include "app/safe_file.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

class SweepSafeFileTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        SafeFile::Testing::setTrace({});
        SafeFile::Testing::clearFault();
    }

    void aSaveThroughALinkReplacesItsTarget()
    {
        TempHome home;
        const QString target = Fixture::write(home.path() + "/real/Clients", "old\n");
        const QString link = home.path() + "/Clients";
        QVERIFY(QFile::link(target, link));
        const SafeFile::Result r = SafeFile::replace(link, "new\n");
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
        QCOMPARE(Fixture::read(target), QByteArray("new\n"));
        // Nothing is left beside either name.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"Clients"});
        QCOMPARE(QDir(home.path() + "/real").entryList(QDir::Files | QDir::Hidden), QStringList{"Clients"});
    }

    void theFolderIsSyncedAfterTheNewFileHasItsName_data()
    {
        QTest::addColumn<bool>("swapped");
        QTest::newRow("replace") << false;
        QTest::newRow("exchange") << true;
    }
    void theFolderIsSyncedAfterTheNewFileHasItsName()
    {
        QFETCH(bool, swapped);
        TempHome home;
        const QString path = Fixture::write(home.path() + "/data/Preferences", "old\n");
        QStringList steps;
        SafeFile::Testing::setTrace([&](const char *step, const QString &at) {
            steps << QString::fromLatin1(step) + QLatin1Char(' ') + QDir(home.path()).relativeFilePath(at);
        });
        bool placed = false;
        SafeFile::Testing::setObserver([&](const QString &) {
            placed = true;
            steps << QStringLiteral("in place");
        });
        QString outgoing;
        const SafeFile::Result r =
            swapped ? SafeFile::exchange(path, "new\n", &outgoing) : SafeFile::replace(path, "new\n");
        SafeFile::Testing::setObserver({});
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(placed);
        QCOMPARE(Fixture::read(path), QByteArray("new\n"));
        QVERIFY2(steps.endsWith(QStringLiteral("in place")), qPrintable(steps.join(", ")));
        QVERIFY2(steps.contains(QStringLiteral("sync folder data")), qPrintable(steps.join(", ")));
        if (swapped)
            QFile::remove(outgoing);
    }

    void aCopyKeepsTheTimeItsSourceWasLastChanged()
    {
        TempHome home;
        const QString source = Fixture::write(home.path() + "/from/Clients", "Acme@#@\n");
        const QDateTime then = QDateTime::fromSecsSinceEpoch(1700000000);
        {
            QFile f(source);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(then, QFileDevice::FileModificationTime));
        }
        QVERIFY(QDir().mkpath(home.path() + "/to"));
        const SafeFile::CopyResult r = SafeFile::copyNew(source, home.path() + "/to/Clients");
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(Fixture::read(home.path() + "/to/Clients"), QByteArray("Acme@#@\n"));
        QCOMPARE(QFileInfo(home.path() + "/to/Clients").lastModified(), then);
    }

    void aCopyWhoseFolderCannotBeSyncedIsTakenAway()
    {
        TempHome home;
        const QString source = Fixture::write(home.path() + "/from/Clients", "Acme@#@\n");
        QVERIFY(QDir().mkpath(home.path() + "/to"));
        SafeFile::Testing::Fault fault;
        fault.failFolderSync = true;
        fault.error = EIO;
        SafeFile::Testing::setFault(fault);
        const SafeFile::CopyResult r = SafeFile::copyNew(source, home.path() + "/to/Clients");
        SafeFile::Testing::clearFault();
        QVERIFY(!r.ok);
        QCOMPARE(r.error, SafeFile::errorText(EIO));
        QCOMPARE(QDir(home.path() + "/to").entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
        QCOMPARE(Fixture::read(source), QByteArray("Acme@#@\n"));
    }

    // A link is never a save's leftover, whatever its name: it and what it
    // points at stay.
    void aLinkNamedLikeALeftoverIsNotRemoved()
    {
        TempHome home;
        const QString target = Fixture::write(home.path() + "/kept", "bytes\n");
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        }
        QVERIFY(QDir().mkpath(home.path() + "/data"));
        const QString link = home.path() + "/data/.Clients.abcdef@elsewhere.hourloom-save";
        QVERIFY(QFile::link(target, link));
        QCOMPARE(SafeFile::removeLeftovers(home.path() + "/data"), 0);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(Fixture::read(target), QByteArray("bytes\n"));
    }

    void aNamedPipeIsNoPlainFile()
    {
        TempHome home;
        const QString path = home.path() + "/Clients";
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QByteArray bytes = "left";
        const SafeFile::ReadResult r = SafeFile::readAll(path, &bytes);
        QVERIFY(!r.ok);
        QVERIFY(!r.missing);
        QCOMPARE(r.error, QStringLiteral("It is not a plain file."));
        QVERIFY(bytes.isEmpty());
    }
};

HL_TEST(SweepSafeFileTest)
#include "tst_sweep_safe_file.moc"
