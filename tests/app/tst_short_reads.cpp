// Reads that fail part-way: a data file that cannot be read to its end is
// never taken for the whole file, never shown in part and never written over
// from what was read.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/list_file.h"
#include "app/prefs_file.h"
#include "app/safe_file.h"
#include "app/versioned_file.h"
#include "ledger/project_file.h"
#include "preferences/header_image.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QTest>

#include <cerrno>

namespace {

const QByteArray kClients = "Acme@#@Ann@#@Smith@#@ann@acme.com@#@555@#@1 Main St@#@Pays late@#@\n"
                            "Beta@#@Bob@#@Jones@#@@#@@#@@#@@#@\n"
                            "Gamma@#@Cy@#@Young@#@cy@gamma.org@#@@#@@#@@#@\n";

QByteArray prefsBytes()
{
    QStringList lines(23);
    lines[0] = "1042";
    lines[3] = "Ann Lee";
    lines[8] = "Lee Design";
    lines[13] = "$";
    lines[22] = "header.png";
    return Fixture::lines(lines);
}

QByteArray pictureBytes()
{
    QImage image(300, 80, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QString kProject = QStringLiteral("0|2024-03-05|Acme|Website|100001");
const QByteArray kProjectBytes = "session@#@2024-03-05@#@01:30@#@50.00@#@$75.00@#@Logo@#@$75.00@#@\n"
                                 "#####\n0\n100001\n$175.00\n#####\n\n#####\n50.00\n";

// Where a read of `size` bytes fails: at once, or part-way.
qint64 failingAt(const QString &where, qint64 size)
{
    return where == QLatin1String("first read") ? 0 : size / 2;
}

}

class ShortReadsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        SafeFile::Testing::clearReadFault();
        ListFile::clearProtection();
        Prefs::forgetVersion();
    }

    // The checked read itself: a part of the file and then an error is a
    // failure with the system's reason, and gives no bytes.
    void aReadThatFailsPartWayGivesNoBytes_data()
    {
        QTest::addColumn<qint64>("failAt");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("EIO at once") << qint64(0) << EIO << "Input/output error.";
        QTest::newRow("EIO after 1 byte") << qint64(1) << EIO << "Input/output error.";
        QTest::newRow("EIO one byte before the end") << qint64(kClients.size() - 1) << EIO << "Input/output error.";
        QTest::newRow("EACCES part-way") << qint64(40) << EACCES << "Permission denied.";
    }
    void aReadThatFailsPartWayGivesNoBytes()
    {
        QFETCH(qint64, failAt);
        QFETCH(int, error);
        QFETCH(QString, reason);
        TempHome home;
        const QString path = Fixture::write(home.path() + "/Clients", kClients);
        SafeFile::Testing::setReadFault({failAt, error, "Clients"});
        QByteArray bytes = "before";
        const SafeFile::ReadResult r = SafeFile::readAll(path, &bytes);
        QVERIFY(!r.ok);
        QVERIFY(!r.missing);
        QCOMPARE(r.error, reason);
        QVERIFY(bytes.isEmpty());
        qint64 length = -1;
        QByteArray buffer;
        QVERIFY(!SafeFile::readInto(path, buffer, &length).ok);
        QCOMPARE(length, 0);
        int pieces = 0;
        QVERIFY(!SafeFile::readPieces(path, 7, [&](const QByteArray &) { return ++pieces > 0; }).ok);

        SafeFile::Testing::clearReadFault();
        QVERIFY(SafeFile::readAll(path, &bytes).ok);
        QCOMPARE(bytes, kClients);
        QCOMPARE(Fixture::read(path), kClients);
    }

    void aReadGivesTheWholeFileInAnySizeOfPiece_data()
    {
        QTest::addColumn<qint64>("piece");
        QTest::newRow("1") << qint64(1);
        QTest::newRow("7") << qint64(7);
        QTest::newRow("larger than the file") << qint64(1 << 20);
    }
    void aReadGivesTheWholeFileInAnySizeOfPiece()
    {
        QFETCH(qint64, piece);
        TempHome home;
        QByteArray big;
        for (int i = 0; i < 5000; ++i)
            big += kClients;   // beyond one buffer's first size
        const QString path = Fixture::write(home.path() + "/Clients", big);
        QByteArray all;
        QVERIFY(SafeFile::readAll(path, &all).ok);
        QCOMPARE(all, big);
        QByteArray pieces;
        QVERIFY(SafeFile::readPieces(path, piece, [&](const QByteArray &p) {
                    pieces += p;
                    return true;
                }).ok);
        QCOMPARE(pieces, big);
        QVERIFY(SafeFile::readAll(home.path() + "/none", &all).missing);
        QVERIFY(!SafeFile::readAll(home.path(), &all).ok);   // a folder
    }

    // Every reader of a data file that needs no window, with a read that
    // fails at once and one that fails part-way: nothing read is taken in,
    // the user hears the system's reason where the reader tells, and the
    // file keeps its bytes through the write moments that follow.
    void everyReaderRefusesAFileItCannotReadToTheEnd_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("where");
        for (const char *reader : {"clients file", "new-project pop-up", "preferences", "header picture at start-up",
                                   "header picture chosen", "project file", "project list amount"})
            for (const char *where : {"first read", "part-way"})
                QTest::newRow(QByteArray(reader) + ", " + where) << QString(reader) << QString(where);
    }
    void everyReaderRefusesAFileItCannotReadToTheEnd()
    {
        QFETCH(QString, reader);
        QFETCH(QString, where);
        TempHome home;
        home.makeProgramFolders();

        if (reader == "clients file" || reader == "new-project pop-up") {
            const QString path = Fixture::write(gDataFolder + "/Clients", kClients);
            SafeFile::Testing::setReadFault({failingAt(where, kClients.size()), EIO, "Clients"});
            ListBox list(nullptr, 7);
            list.addRow({"Held", "row"});
            FileVersion version;
            ScriptedDialogs dialogs;
            dialogs.message("could not be read");
            if (reader == "clients file") {
                gLoadListbox(&list, path, version);
                QCOMPARE(list.rowCount(), 1);   // as it was
                QCOMPARE(list.cell(0, 0), QString("Held"));
            } else {
                QComboBox popup;
                popup.addItem("Held");
                gLoadPopup(&popup, path);
                QCOMPARE(popup.count(), 1);
            }
            QVERIFY2(dialogs.ok(), dialogs.failures());
            QVERIFY(dialogs.seen().first().explanation.contains("Input/output error"));
            QVERIFY(!dialogs.seen().first().explanation.contains("another program"));
            SafeFile::Testing::clearReadFault();
            // Written at the next write moment: refused, quietly (the user
            // has been told), and the file holds every client still.
            QVERIFY(!gSaveListbox(&list, path, version));
            QCOMPARE(Fixture::read(path), kClients);
            QVERIFY(!QDir(VersionedFile::otherVersionsFolder()).exists());
        } else if (reader == "preferences") {
            const QString path = Fixture::write(Prefs::filePath(), prefsBytes());
            SafeFile::Testing::setReadFault({failingAt(where, prefsBytes().size()), EIO, Prefs::kFileName});
            gOpenPrefs();
            QVERIFY(gQuiting);   // the program stops before any window
            QVERIFY(Prefs::lastError().contains("Input/output error"));
            QCOMPARE(gName, QString());
            QCOMPARE(gInvoiceNumber, 0);
            SafeFile::Testing::clearReadFault();
            QVERIFY(!gSavePrefs());
            QCOMPARE(Fixture::read(path), prefsBytes());
        } else if (reader == "header picture at start-up") {
            Fixture::write(Prefs::filePath(), prefsBytes());
            const QString picture = Fixture::write(gDataFolder + "/header.png", pictureBytes());
            SafeFile::Testing::setReadFault({failingAt(where, pictureBytes().size()), EIO, "header.png"});
            gOpenPrefs();
            QVERIFY(!gQuiting);
            QCOMPARE(gName, QString("Ann Lee"));
            QVERIFY(gInvoiceImage.isNull());   // never half a picture
            QCOMPARE(gInvoiceImageName, QString("header.png"));
            QCOMPARE(Fixture::read(picture), pictureBytes());
            SafeFile::Testing::clearReadFault();
            gInvoiceImage = QImage();
            gOpenPrefs();
            QCOMPARE(gInvoiceImage.size(), QSize(300, 80));
        } else if (reader == "header picture chosen") {
            const QString chosen = Fixture::write(home.path() + "/Pictures/logo.png", pictureBytes());
            SafeFile::Testing::setReadFault({failingAt(where, pictureBytes().size()), EIO, "logo.png"});
            const HeaderImage::Choice c = HeaderImage::choose(chosen, gDataFolder);
            QVERIFY(!c.ok);
            QVERIFY(!c.notAPicture);
            QVERIFY2(c.error.contains("Input/output error"), qPrintable(c.error));
            QCOMPARE(QDir(gDataFolder).entryList(QDir::Files | QDir::Hidden), QStringList());   // no copy
            QCOMPARE(Fixture::read(chosen), pictureBytes());
        } else if (reader == "project file") {
            const QString path = Fixture::write(gHRLFolder + "/" + kProject, kProjectBytes);
            SafeFile::Testing::setReadFault({failingAt(where, kProjectBytes.size()), EIO, kProject});
            QByteArray content = "before";
            QString why;
            QCOMPARE(readProjectFile(path, &content, &why), ListFile::ReadResult::Unreadable);
            QVERIFY(content.isEmpty());
            QCOMPARE(why, QString("Input/output error."));
            // A save over it compares versions first: refused, with the reason.
            SaveBasis basis;
            basis.known = true;
            basis.read = kProjectBytes;
            basis.saved = kProjectBytes;
            basis.otherVersionsFolder = VersionedFile::otherVersionsFolder();
            const QByteArray edited = QByteArray(kProjectBytes).replace("50.00\n", "60.00\n");
            for (const QString &name : {kProject, QString("1|2024-03-05|Acme|Website|100001")}) {
                const SaveResult r = saveProjectFile(gHRLFolder, name, edited, path, basis);
                QCOMPARE(r.outcome, SaveResult::Unreadable);
                QVERIFY2(r.error.contains("Input/output error"), qPrintable(r.error));
                QVERIFY(!r.error.contains("another program"));
            }
            QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files | QDir::Hidden), QStringList{kProject});
            QCOMPARE(Fixture::read(path), kProjectBytes);
            QVERIFY(!QDir(VersionedFile::otherVersionsFolder()).exists());
        } else if (reader == "project list amount") {
            // Cut off inside the grand total, a read would give "$1".
            const QString path = Fixture::write(gHRLFolder + "/" + kProject, kProjectBytes);
            const qint64 inTotal = kProjectBytes.indexOf("$175.00") + 2;
            SafeFile::Testing::setReadFault({where == "first read" ? 0 : inTotal, EIO, kProject});
            ListFile::ReadResult status = ListFile::ReadResult::Read;
            QCOMPARE(readProjectAmount(path, &status), QString());
            QCOMPARE(status, ListFile::ReadResult::Unreadable);
            SafeFile::Testing::clearReadFault();
            QCOMPARE(readProjectAmount(path, &status), QString("$175.00"));
            QCOMPARE(status, ListFile::ReadResult::Read);
        } else {
            QFAIL("no such reader");
        }
    }
};

HL_TEST(ShortReadsTest)

#include "tst_short_reads.moc"
