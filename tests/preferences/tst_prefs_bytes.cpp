// The preferences keep what they hold: opening the window and saving writes
// back every character of text the user did not edit, fields of any length,
// a header picture whose name begins with ":".
#include "app/app.h"
#include "app/prefs_file.h"
#include "prefs_fixture.h"
#include "support/all_dialogs.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextEdit>
#include <QtTest>

using namespace PrefsFixture;

namespace {

QString prefsPath()
{
    return gDataFolder + "/Preferences";
}

// A preferences file as the program writes it, with `line` (from 1) holding
// `text`.
QByteArray storedWith(int line, const QByteArray &text)
{
    QList<QByteArray> lines = {"7", "false", "",   "N", "S",  "C", "P", "E", "Co", "0", "0", "0",
                               "",  "$",     "50", "0", "24", "",  "7", "0", "0",  "0", ""};
    lines[line - 1] = text;
    return lines.join('\n') + '\n';
}

// A preferences file of random lines: texts made of the pieces of its
// format and of what another program may leave in it, numbers in the
// program's form and others. The default rate is never empty, the header
// size is 24 and no header picture is named (the window sets each of them
// when it opens).
QByteArray randomPreferences(QRandomGenerator &random)
{
    static const QList<QByteArray> pieces = {
        "Ann", " ", "x", "\xc2\xa0", "\xe9", "\xc3\xa9", "@#$", "@#@", "\xe2\x80\xa8", "\t", "\xef\xbb\xbf", "/", "",
    };
    const QList<QByteArray> numbers = {"0", "7", "007", "-3", " 5", "x", "", "99999999999999999999"};
    const QList<QByteArray> components = {"0", "63", "255", "300", "", "-1"};
    const auto text = [&] {
        QByteArray t;
        for (int i = random.bounded(0, 8); i > 0; --i)
            t += pieces.at(random.bounded(int(pieces.size())));
        if (random.bounded(10) == 0)
            t += QByteArray(random.bounded(32000, 33000), 'a');
        return t;
    };
    const auto pick = [&](const QList<QByteArray> &from) { return from.at(random.bounded(int(from.size()))); };
    QList<QByteArray> lines;
    for (int n = 1; n <= 23; ++n) {
        switch (n) {
        case 1:
        case 16:
            lines << pick(numbers);
            break;
        case 2:
            lines << pick({"true", "false", "TRUE", "yes", ""});
            break;
        case 10:
        case 11:
        case 12:
        case 20:
        case 21:
        case 22:
            lines << pick(components);
            break;
        case 15:
            lines << "50" + text();
            break;
        case 17:
            lines << "24";   // the size popup shows 0 as 20
            break;
        case 18:
            lines << pick({"", "No Such Font Family"});
            break;
        case 19:
            lines << pick({"1", "7"});
            break;
        case 23:
            lines << "";
            break;
        default:
            lines << text();
        }
    }
    if (random.bounded(6) == 0)
        lines << text();   // from a later version
    QByteArray out;
    for (const QByteArray &line : lines)
        out += line + (random.bounded(12) == 0 ? "\r\n" : "\n");
    return out;
}

QByteArray pngBytes()
{
    QImage image(40, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}

class PrefsBytesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { close(); }

    // Opening the window puts every setting into its field and reads it
    // back; Save then writes the file. Text nobody edited comes back whole.
    void openingAndSavingKeepsEveryCharacter_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("text");
        const QByteArray nbsp = "\xc2\xa0";
        QTest::newRow("no-break space in the footer") << 13 << QByteArray("Thank you" + nbsp + "very much");
        QTest::newRow("no-break spaces around a footer line end")
            << 13 << QByteArray(nbsp + "Bank" + nbsp + "@#$" + nbsp + "IBAN" + nbsp);
        QTest::newRow("line separator in the footer") << 13 << QByteArray("one\xe2\x80\xa8two");
        QTest::newRow("e-mail of 40,000 characters") << 8 << QByteArray(40000, 'e');
        QTest::newRow("name of 32,768 characters") << 4 << QByteArray(32768, 'n');
        QTest::newRow("footer of 40,000 characters") << 13 << QByteArray(40000, 'f');
        QTest::newRow("no-break space in the address") << 5 << QByteArray("1" + nbsp + "Main Street");
    }
    void openingAndSavingKeepsEveryCharacter()
    {
        QFETCH(int, line);
        QFETCH(QByteArray, text);
        TempHome home;
        home.makeProgramFolders();
        const QByteArray stored = storedWith(line, text);
        Fixture::write(prefsPath(), stored);
        gOpenPrefs();
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        w->TabPanel1->setCurrentIndex(1);
        click(w->PushButton4);
        destroyClosed();
        QVERIFY(!exists<PrefsWindow>());
        QCOMPARE(Fixture::read(prefsPath()), stored);
    }

    // What the user types into the footer is saved, and the no-break space
    // beside it stays.
    void anEditedFooterIsSavedAsTyped()
    {
        TempHome home;
        home.makeProgramFolders();
        Fixture::write(prefsPath(), storedWith(13, "Thanks\xc2\xa0you"));
        gOpenPrefs();
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        w->TabPanel1->setCurrentIndex(1);
        w->FooterTextField->setFocus();
        w->FooterTextField->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->FooterTextField, "!");
        click(w->PushButton4);
        QCOMPARE(Fixture::read(prefsPath()), storedWith(13, "Thanks\xc2\xa0you!"));
    }

    // Preferences the settings cannot write back whole (a Windows-1252
    // letter, lines after the 23rd) stay as they are at a quit with nothing
    // changed; the first write of a change, or a Save, keeps the file as it
    // was in "Other versions" and says so.
    void preferencesTheSettingsCannotWriteBackAreKeptAsTheyWere_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("written");
        const QByteArray latin = storedWith(4, "Jos\xe9");
        const QByteArray longer = storedWith(4, "N") + "from a later version\n";
        const QByteArray replaced = storedWith(4, "Jos\xef\xbf\xbd");
        QTest::newRow("Windows-1252, quit with nothing changed") << latin << "quit" << latin;
        QTest::newRow("Windows-1252, quit after a change") << latin << "change and quit" << storedWith(4, "Ann");
        QTest::newRow("Windows-1252, Save") << latin << "Save" << replaced;
        QTest::newRow("a 24th line, quit with nothing changed") << longer << "quit" << longer;
        QTest::newRow("a 24th line, Save") << longer << "Save" << storedWith(4, "N");
    }
    void preferencesTheSettingsCannotWriteBackAreKeptAsTheyWere()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, how);
        QFETCH(QByteArray, written);
        TempHome home;
        const QString data = home.appSupport() + "/Hourloom/Data";
        Fixture::write(data + "/Preferences", stored);
        ScriptedDialogs dialogs;
        App app;
        QVERIFY(app.Event_Open());
        if (how != "quit")
            dialogs.message("held content Hourloom cannot show");
        if (how == "change and quit") {
            gName = "Ann";
        } else if (how == "Save") {
            PrefsWindow *w = open();
            click(w->PushButton4);
        }
        QVERIFY(app.quit());
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(Fixture::read(data + "/Preferences"), written);
        const QStringList kept = QDir(data + "/Other versions").entryList(QDir::Files);
        if (how == "quit") {
            QVERIFY(kept.isEmpty());
            return;
        }
        QCOMPARE(kept.size(), 1);
        QVERIFY2(kept.first().startsWith("Preferences (as it was "), qPrintable(kept.first()));
        QCOMPARE(Fixture::read(data + "/Other versions/" + kept.first()), stored);
        QVERIFY(dialogs.seen().last().explanation.contains(kept.first()));
    }

    // Random preferences through the real start-up, window and save: the
    // window opened on each tab and closed and the program quit: the file
    // keeps every byte. Then the window's Save: the file keeps every byte,
    // or it was kept as it was and the user told once.
    void randomPreferencesKeepEveryByte()
    {
        QRandomGenerator random(29);
        AllDialogs dialogs;
        for (int round = 0; round < 150; ++round) {
            const QByteArray stored = randomPreferences(random);
            const QByteArray shown = stored.left(300).toPercentEncoding();
            TempHome home;
            const QString data = home.appSupport() + "/Hourloom/Data";
            Fixture::write(data + "/Preferences", stored);
            {
                App app;
                QVERIFY(app.Event_Open());
                PrefsWindow *w = open();
                for (int tab = 0; tab < w->TabPanel1->count(); ++tab)
                    w->TabPanel1->setCurrentIndex(tab);
                click(w->PushButton3);   // Cancel
                destroyClosed();
                QVERIFY(app.quit());
            }
            QVERIFY2(dialogs.take().isEmpty(), shown.constData());
            QVERIFY2(Fixture::read(data + "/Preferences") == stored, shown.constData());

            Globals::resetAll();
            Prefs::forgetVersion();
            {
                App app;
                QVERIFY(app.Event_Open());
                PrefsWindow *w = open();
                click(w->PushButton4);   // Save
                destroyClosed();
                QVERIFY(app.quit());
            }
            const QByteArray written = Fixture::read(data + "/Preferences");
            const QList<Dialogs::Request> told = dialogs.take();
            const QStringList kept = QDir(data + "/Other versions").entryList(QDir::Files);
            if (written == stored) {
                QVERIFY2(told.isEmpty() && kept.isEmpty(), shown.constData());
                continue;
            }
            QVERIFY2(told.size() == 1 && told.first().message.contains("held content Hourloom cannot show"),
                     shown.constData());
            QCOMPARE(kept.size(), 1);
            QVERIFY(told.first().explanation.contains(kept.first()));
            QVERIFY2(Fixture::read(data + "/Other versions/" + kept.first()) == stored, shown.constData());
            QCOMPARE(written.count('\n'), 23);
        }
    }

    // Qt reads a name beginning with ":" as one of its resources; a picture
    // of that name is a file like any other.
    void aHeaderPictureWhoseNameBeginsWithAColonIsKept()
    {
        TempHome home;
        home.makeProgramFolders();
        const QByteArray bytes = pngBytes();
        const QString chosen = Fixture::write(home.path() + "/Pictures/:logo.png", bytes);
        {
            ClosedAtEnd closed;
            PrefsWindow *w = open();
            w->TabPanel1->setCurrentIndex(1);
            ScriptedDialogs d;
            d.openFile(chosen);
            click(w->PushButton6);
            QVERIFY2(d.ok(), d.failures());
            QCOMPARE(gInvoiceImageName, QString(":logo.png"));
            QCOMPARE(Fixture::read(gDataFolder + "/:logo.png"), bytes);
            QVERIFY(!w->CheckBox2->isChecked());
            click(w->PushButton4);
        }
        QCOMPARE(Fixture::read(prefsPath()).split('\n').value(22), QByteArray(":logo.png"));

        // The next start reads line 23 and loads the picture; opening the
        // window keeps it.
        const QString root = gRootFolder, program = gHRLFolder, data = gDataFolder;
        Globals::resetAll();
        Prefs::forgetVersion();
        gRootFolder = root;
        gHRLFolder = program;
        gDataFolder = data;
        gOpenPrefs();
        QCOMPARE(gInvoiceImageName, QString(":logo.png"));
        QCOMPARE(gInvoiceImage.size(), QSize(40, 10));
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        QVERIFY(!w->CheckBox2->isChecked());
        QCOMPARE(gInvoiceImageName, QString(":logo.png"));
    }
};

HL_TEST(PrefsBytesTest)
#include "tst_prefs_bytes.moc"
