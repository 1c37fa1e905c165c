// The preferences file: 23 lines in a fixed order, read back to the same
// settings, and never written after it could not be read.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/list_file.h"
#include "app/prefs_file.h"
#include "app/versioned_file.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <unistd.h>

namespace {
// Gives 19 settings values that differ from their start values, so a setting that is skipped on
// save or load shows up in a comparison. Each of the two colours is written as three lines, which
// makes 17 + 2 × 3 = 23 lines, the same ones as in kEveryLine.
void setEverySetting()
{
    gInvoiceNumber = 1042;
    gOpenInvoice = true;
    gInvoiceFolder = "/home/ann/Invoices";
    gName = "Ann Lee";
    gStreetAddress = "12 Harbour Road";
    gCity_Code = "Portsmouth, NH 03801";
    gPhone = "603-555-0100";
    gEmail = "ann@example.com";
    gCompanyName = "Lee Design";
    gInvoiceColour = QColor(63, 168, 218);
    // The footer may hold line ends although the file keeps one setting per line; this one is
    // stored as "Thank you!@#$Payment within 30 days."
    gFooterText = "Thank you!\nPayment within 30 days.";
    gCurrency = "\u20ac";
    gDefaultRate = "85";
    gMinTime = 15;
    gFSize = 24;
    gHeaderfont = "Helvetica";
    gSortCol = 3;
    gSessionWindowColour = QColor(200, 10, 0);
    gInvoiceImageName = "header.png";
}

const QStringList kEveryLine = {"1042",
                                "true",
                                "/home/ann/Invoices",
                                "Ann Lee",
                                "12 Harbour Road",
                                "Portsmouth, NH 03801",
                                "603-555-0100",
                                "ann@example.com",
                                "Lee Design",
                                "63",
                                "168",
                                "218",
                                "Thank you!@#$Payment within 30 days.",
                                "\u20ac",
                                "85",
                                "15",
                                "24",
                                "Helvetica",
                                "3",
                                "200",
                                "10",
                                "0",
                                "header.png"};

QString prefsPath()
{
    return gDataFolder + "/Preferences";
}

// Pads a short list with empty lines up to 23, so a test can spell out just the first values. A
// longer list comes back uncut.
QStringList twentyThree(QStringList lines)
{
    while (lines.size() < 23)
        lines << QString();
    return lines;
}
}

class PrefsFileTest : public QObject {
    Q_OBJECT
private slots:
    // A failed read leaves write protection behind that outlives the test that caused it. Without
    // this reset, later saves would be refused for a reason that is not theirs.
    void init() { ListFile::clearProtection(); }
    void cleanup() { ListFile::clearProtection(); }

    void writesTwentyThreeLinesInOrder()
    {
        TempHome home;
        home.makeProgramFolders();
        setEverySetting();
        QVERIFY(gSavePrefs());
        QCOMPARE(Fixture::read(prefsPath()), Fixture::lines(kEveryLine));
    }

    void startValuesWriteAsEmptyAndZero()
    {
        TempHome home;
        home.makeProgramFolders();   // currency "$"
        QVERIFY(gSavePrefs());
        QCOMPARE(Fixture::read(prefsPath()),
                 Fixture::lines({"0", "false", "", "",  "",  "", "",  "",  "",  "0", "0", "0",
                                 "",  "$",     "", "0", "0", "", "0", "0", "0", "0", ""}));
    }

    void readsBackTheSameSettings()
    {
        TempHome home;
        home.makeProgramFolders();
        setEverySetting();
        // No header.png exists in this data folder, so the name is left empty and the test stays
        // about the other settings.
        gInvoiceImageName.clear();
        QVERIFY(gSavePrefs());
        const QByteArray written = Fixture::read(prefsPath());
        // Wipes the settings in memory so that the values checked below can come only from the
        // file. The folders are set up again before gOpenPrefs() needs to find that file.
        Globals::resetAll();
        home.makeProgramFolders();
        // Setting up the folders leaves "$" as the currency. Clearing it makes sure that the euro
        // sign was read from the file.
        gCurrency.clear();
        gOpenPrefs();
        QVERIFY(!gQuiting);
        QCOMPARE(gInvoiceNumber, 1042);
        QCOMPARE(gOpenInvoice, true);
        QCOMPARE(gInvoiceFolder, QString("/home/ann/Invoices"));
        QCOMPARE(gName, QString("Ann Lee"));
        QCOMPARE(gStreetAddress, QString("12 Harbour Road"));
        QCOMPARE(gCity_Code, QString("Portsmouth, NH 03801"));
        QCOMPARE(gPhone, QString("603-555-0100"));
        QCOMPARE(gEmail, QString("ann@example.com"));
        QCOMPARE(gCompanyName, QString("Lee Design"));
        QCOMPARE(gInvoiceColour, QColor(63, 168, 218));
        QCOMPARE(gFooterText, QString("Thank you!\nPayment within 30 days."));
        QCOMPARE(gCurrency, QString("\u20ac"));
        QCOMPARE(gDefaultRate, QString("85"));
        QCOMPARE(gMinTime, 15);
        QCOMPARE(gFSize, 24);
        QCOMPARE(gHeaderfont, QString("Helvetica"));
        QCOMPARE(gSortCol, 3);
        QCOMPARE(gSessionWindowColour, QColor(200, 10, 0));
        QVERIFY(gInvoiceImage.isNull());
        // Saving what was just read must give the same bytes, so opening and saving over and over
        // cannot slowly change the file.
        QVERIFY(gSavePrefs());
        QCOMPARE(Fixture::read(prefsPath()), written);
    }

    void firstRunKeepsStartValues()
    {
        TempHome home;
        home.makeProgramFolders();
        gCurrency.clear();
        gOpenPrefs();
        QVERIFY(!gQuiting);
        QCOMPARE(gInvoiceNumber, 0);
        QCOMPARE(gMinTime, 0);
        QCOMPARE(gFSize, 0);
        QCOMPARE(gSortCol, 0);
        QCOMPARE(gCurrency, QString("$"));
        QCOMPARE(gOpenInvoice, false);
        QVERIFY(gInvoiceFolder.isEmpty());
        QVERIFY(gName.isEmpty() && gCompanyName.isEmpty() && gFooterText.isEmpty());
        QCOMPARE(gDefaultRate, QString("50"));   // as the preferences window shows it
        QCOMPARE(gInvoiceColour, QColor(0, 0, 0));
        QCOMPARE(gSessionWindowColour, QColor(0, 0, 0));
        QVERIFY(gInvoiceImage.isNull());
        QVERIFY(!QFile::exists(prefsPath()));
    }

    void readsEachLine_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::newRow("true opens invoices") << 2 << "true"
                                             << "open"
                                             << "1";
        QTest::newRow("false") << 2 << "false"
                               << "open"
                               << "0";
        QTest::newRow("empty is false") << 2 << ""
                                        << "open"
                                        << "0";
        QTest::newRow("yes is false") << 2 << "yes"
                                      << "open"
                                      << "0";
        QTest::newRow("no invoice folder") << 3 << ""
                                           << "folder"
                                           << "";
        QTest::newRow("folder that is gone") << 3 << "/no/such/folder"
                                             << "folder"
                                             << "/no/such/folder";
        QTest::newRow("empty number is 0") << 1 << ""
                                           << "number"
                                           << "0";
        QTest::newRow("text for a number is 0") << 1 << "twelve"
                                                << "number"
                                                << "0";
        QTest::newRow("footer token") << 13 << "a@#$b@#$"
                                      << "footer"
                                      << "a\nb\n";
        QTest::newRow("empty currency becomes $") << 14 << ""
                                                  << "currency"
                                                  << "$";
        QTest::newRow("colour component above 255") << 10 << "300"
                                                    << "red"
                                                    << "255";
    }
    void readsEachLine()
    {
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(QString, property);
        QFETCH(QString, value);
        TempHome home;
        home.makeProgramFolders();
        QStringList lines = twentyThree({"7", "true", "/x", "", "", "", "", "", "", "1", "2", "3", "", "\u00a3"});
        lines[line - 1] = text;
        Fixture::write(prefsPath(), Fixture::lines(lines));
        gCurrency.clear();
        gOpenPrefs();
        const QMap<QString, QString> got = {{"open", gOpenInvoice ? "1" : "0"},
                                            {"folder", gInvoiceFolder},
                                            {"number", QString::number(gInvoiceNumber)},
                                            {"footer", gFooterText},
                                            {"currency", gCurrency},
                                            {"red", QString::number(gInvoiceColour.red())}};
        QCOMPARE(got.value(property), value);
    }

    void shortFileReadsMissingLinesAsEmpty()
    {
        TempHome home;
        home.makeProgramFolders();
        Fixture::write(prefsPath(), Fixture::lines({"12", "true", "", "Ann", "Road"}));
        gOpenPrefs();
        QCOMPARE(gInvoiceNumber, 12);
        QCOMPARE(gStreetAddress, QString("Road"));
        QVERIFY(gCity_Code.isEmpty() && gCompanyName.isEmpty() && gHeaderfont.isEmpty());
        QCOMPARE(gMinTime, 0);
        QCOMPARE(gInvoiceColour, QColor(0, 0, 0));
        QCOMPARE(gCurrency, QString("$"));
        QCOMPARE(gDefaultRate, QString("50"));
        QVERIFY(gInvoiceImage.isNull());
    }

    void linesAfterTheTwentyThirdAreIgnored()
    {
        TempHome home;
        home.makeProgramFolders();
        QStringList lines = kEveryLine;
        lines << "extra"
              << "more";
        Fixture::write(prefsPath(), Fixture::lines(lines));
        gOpenPrefs();
        QCOMPARE(gInvoiceImageName, QString("header.png"));
        // A quit with nothing changed leaves them; a Save writes 23 lines
        // and keeps the file as it was.
        QVERIFY(gSavePrefs());
        QCOMPARE(Fixture::read(prefsPath()), Fixture::lines(lines));
        QVERIFY(gSavePrefs(true));
        QCOMPARE(Fixture::read(prefsPath()), Fixture::lines(kEveryLine));
        QCOMPARE(Fixture::read(Prefs::lastWrite().keptAsItWas), Fixture::lines(lines));
    }

    void footerWithTheTokenComesBackWithALineEnd()
    {
        TempHome home;
        home.makeProgramFolders();
        // The token has no escape, so one typed by the user cannot be told from a stored line end.
        // The spaces around it stay: "30 @#$ thanks" comes back as "30 ", line end, " thanks".
        gFooterText = "Net 30 @#$ thanks";
        QVERIFY(gSavePrefs());
        gFooterText.clear();
        gOpenPrefs();
        QCOMPARE(gFooterText, QString("Net 30 \n thanks"));
    }

    void lineEndsNeverSplitALine()
    {
        TempHome home;
        home.makeProgramFolders();
        // A raw line end in any setting would push all later settings down by a line. In the name
        // it becomes a space; in the footer it becomes the token, and the pair "\r\n" counts as
        // one line end, not two.
        gName = "Ann\nLee";
        gFooterText = "one\r\ntwo\rthree";
        QVERIFY(gSavePrefs());
        const QList<QByteArray> lines = Fixture::read(prefsPath()).split('\n');
        QCOMPARE(lines.size(), 24);   // 23 lines and the empty text after the last line end
        QCOMPARE(lines.at(3), QByteArray("Ann Lee"));
        QCOMPARE(lines.at(12), QByteArray("one@#$two@#$three"));
    }

    void headerImageComesFromItsCopyInTheDataFolder()
    {
        TempHome home;
        home.makeProgramFolders();
        // The unusual size of 40 by 10 shows that this very picture was loaded.
        QImage copy(40, 10, QImage::Format_RGB32);
        copy.fill(Qt::red);
        QVERIFY(copy.save(gDataFolder + "/header.png"));
        Fixture::write(prefsPath(), Fixture::lines(kEveryLine));
        gOpenPrefs();
        QCOMPARE(gInvoiceImage.size(), QSize(40, 10));
        QCOMPARE(gInvoiceImageName, QString("header.png"));
    }

    void headerImageNameCannotLeadOutOfTheDataFolder()
    {
        TempHome home;
        home.makeProgramFolders();
        QImage outside(5, 5, QImage::Format_RGB32);
        outside.fill(Qt::blue);
        QVERIFY(outside.save(home.path() + "/secret.png"));
        QStringList lines = kEveryLine;
        // Only the last part of the stored name counts, so the folders in front of it are dropped
        // and the picture is looked for as secret.png in the data folder.
        lines[22] = "../../../../secret.png";
        Fixture::write(prefsPath(), Fixture::lines(lines));
        gOpenPrefs();
        QVERIFY(gInvoiceImage.isNull());
        QCOMPARE(gInvoiceImageName, QString("secret.png"));

        // The same file is read again, now with a picture of that name in the data folder. Its
        // size, 7 by 7 against 5 by 5 outside, tells which of the two was loaded.
        QImage inside(7, 7, QImage::Format_RGB32);
        inside.fill(Qt::green);
        QVERIFY(inside.save(gDataFolder + "/secret.png"));
        gOpenPrefs();
        QCOMPARE(gInvoiceImage.size(), QSize(7, 7));
    }

    void missingImageCopyKeepsItsName()
    {
        TempHome home;
        home.makeProgramFolders();
        Fixture::write(prefsPath(), Fixture::lines(kEveryLine));
        gOpenPrefs();
        QVERIFY(gInvoiceImage.isNull());
        QVERIFY(gSavePrefs());
        // The name outlives a picture that cannot be loaded. Were it dropped on save, the setting
        // would be lost even if the copy came back later.
        QCOMPARE(Fixture::read(prefsPath()).split('\n').at(22), QByteArray("header.png"));
    }

    // A folder in place of the file: it exists but cannot be read.
    void unreadableFileSetsQuitingAndIsLeftAlone()
    {
        TempHome home;
        home.makeProgramFolders();
        QVERIFY(QDir().mkpath(prefsPath()));
        const QString clients = Fixture::write(gDataFolder + "/Clients", "Acme@#@\n");
        gOpenPrefs();
        QVERIFY(gQuiting);
        QVERIFY(!Prefs::lastError().isEmpty());
        QCOMPARE(gCurrency, QString("$"));
        // The settings in memory are now only start values, so saving them would replace the
        // user's real ones. gSavePrefs() therefore refuses after a failed read.
        QVERIFY(!gSavePrefs());
        QVERIFY(QFileInfo(prefsPath()).isDir());
        ListBox list(nullptr, 1);
        list.addRow({"Other"});
        // The refusal reaches past the preferences: Clients itself is readable, yet gSaveListbox()
        // must leave it as it is too.
        QVERIFY(!gSaveListbox(&list, clients));
        QCOMPARE(Fixture::read(clients), QByteArray("Acme@#@\n"));
    }

    void fileWithoutReadPermissionIsLeftExactlyAsItWas()
    {
        TempHome home;
        home.makeProgramFolders();
        Fixture::write(prefsPath(), Fixture::lines(kEveryLine));
        QFile::setPermissions(prefsPath(), QFileDevice::Permissions());
        // A user such as root can read the file whatever its permissions say, and then no read
        // failure can be tested. The permissions are put back before skipping.
        if (::access(QFile::encodeName(prefsPath()).constData(), R_OK) == 0) {
            QFile::setPermissions(prefsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QSKIP("running as a user whom file permissions do not stop");
        }
        gOpenPrefs();
        QVERIFY(gQuiting);
        // Leaves out the first letter so that both "Permission" and "permission" match.
        QVERIFY(Prefs::lastError().contains("ermission"));
        QVERIFY(!gSavePrefs());
        // The test itself needs to read the file again to compare its bytes.
        QFile::setPermissions(prefsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(Fixture::read(prefsPath()), Fixture::lines(kEveryLine));
    }

    void failedWriteKeepsTheOldFile()
    {
        TempHome home;
        home.makeProgramFolders();
        Fixture::write(prefsPath(), Fixture::lines(kEveryLine));
        // Without write permission on the folder no new file can be created in it, although the
        // old file itself is still writable.
        QFile::setPermissions(gDataFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Has to be asked while the folder is still locked, but is judged only after the
        // permissions are back. A check that ends the test early would otherwise leave a folder
        // that cannot be emptied.
        const bool locked = ::access(QFile::encodeName(gDataFolder).constData(), W_OK) != 0;
        gInvoiceNumber = 5;
        const bool written = gSavePrefs();
        QFile::setPermissions(gDataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!locked)
            QSKIP("running as a user whom folder permissions do not stop");
        QVERIFY(!written);
        QVERIFY(!Prefs::lastError().isEmpty());
        QCOMPARE(Fixture::read(prefsPath()), Fixture::lines(kEveryLine));
    }

    // Another computer that shares the data folder saves its preferences
    // while this program runs. Its file is written over only where this
    // program has something to save, and then kept in "Other versions".
    void aFileChangedElsewhereIsKept_data()
    {
        QTest::addColumn<bool>("changedHere");
        QTest::addColumn<bool>("asked");   // the preferences' "Save"
        QTest::addColumn<bool>("oursWritten");
        QTest::newRow("quit, nothing changed here") << false << false << false;
        QTest::newRow("quit, a setting changed here") << true << false << true;
        QTest::newRow("Save, nothing changed here") << false << true << true;
        QTest::newRow("Save, a setting changed here") << true << true << true;
    }
    void aFileChangedElsewhereIsKept()
    {
        QFETCH(bool, changedHere);
        QFETCH(bool, asked);
        QFETCH(bool, oursWritten);
        TempHome home;
        home.makeProgramFolders();
        // Read with other line ends than this program writes: unchanged all the same.
        Fixture::write(prefsPath(), Fixture::lines(kEveryLine).replace("\n", "\r\n"));
        gOpenPrefs();
        QStringList theirLines = kEveryLine;
        theirLines[0] = "1050";   // their invoice counter went on
        const QByteArray theirs = Fixture::lines(theirLines);
        Fixture::write(prefsPath(), theirs);
        if (changedHere)
            gCompanyName = "Lee Studio";
        QStringList ourLines = kEveryLine;
        if (changedHere)
            ourLines[8] = "Lee Studio";

        QVERIFY(gSavePrefs(asked));
        const QStringList kept = QDir(gDataFolder + "/Other versions").entryList(QDir::Files);
        if (!oursWritten) {
            QCOMPARE(Fixture::read(prefsPath()), theirs);
            QVERIFY(kept.isEmpty());
            QVERIFY(Prefs::lastOtherVersion().isEmpty());
            return;
        }
        QCOMPARE(Fixture::read(prefsPath()), Fixture::lines(ourLines));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(Prefs::lastOtherVersion(), gDataFolder + "/Other versions/" + kept.first());
        QCOMPARE(Fixture::read(Prefs::lastOtherVersion()), theirs);

        // What was written is now the version this program knows.
        gInvoiceNumber = 2000;
        QVERIFY(gSavePrefs());
        QVERIFY(Prefs::lastOtherVersion().isEmpty());
        QCOMPARE(QDir(gDataFolder + "/Other versions").entryList(QDir::Files).size(), 1);
        QCOMPARE(Fixture::read(prefsPath()).left(5), QByteArray("2000\n"));
    }

    // A file that appeared where there was none at start-up is another
    // program's too.
    void aFileMadeElsewhereAfterStartIsKept()
    {
        TempHome home;
        home.makeProgramFolders();
        gOpenPrefs();   // none yet
        Fixture::write(prefsPath(), Fixture::lines(kEveryLine));
        gInvoiceNumber = 3;
        QVERIFY(gSavePrefs());
        QVERIFY(!Prefs::lastOtherVersion().isEmpty());
        QCOMPARE(Fixture::read(Prefs::lastOtherVersion()), Fixture::lines(kEveryLine));
        QCOMPARE(Fixture::read(prefsPath()).left(2), QByteArray("3\n"));
    }

    void aChangedFileWhoseVersionCannotBeKeptIsNotWrittenOver()
    {
        TempHome home;
        home.makeProgramFolders();
        gOpenPrefs();
        Fixture::write(prefsPath(), "theirs\n");
        Fixture::write(gDataFolder + "/Other versions", "in the way");
        gInvoiceNumber = 9;
        QVERIFY(!gSavePrefs());
        QVERIFY(Prefs::lastError().contains("could not be kept"));
        QCOMPARE(Fixture::read(prefsPath()), QByteArray("theirs\n"));
    }
};

// The class is declared in a .cpp file, so the .moc file has to be included after it for Q_OBJECT
// to work.
HL_TEST(PrefsFileTest)
#include "tst_prefs_file.moc"
