// The preferences window: what it shows when it opens, that every control
// writes its setting at once, Cancel, the close box and Save.
#include "app/prefs_file.h"
#include "ledger/money.h"
#include "manager/manager_window.h"
#include "prefs_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolTip>
#include <QtTest>

using namespace PrefsFixture;

class PrefsWindowTest : public QObject {
    Q_OBJECT

    QString prefsPath() const { return gDataFolder + "/Preferences"; }

private slots:
    // Qt Test calls this after each test function, and after each data row. A failed check returns
    // from its function at once, so closing here does not depend on how far the test got.
    void cleanup() { close(); }

    void isAFixedMovableModalWindowOnItsGeneralTab()
    {
        TempHome home;
        home.makeProgramFolders();
        // Declared after home, so it is destroyed before it, also when a failed check leaves the
        // function early. The other tests keep the same order.
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        QCOMPARE(w->windowTitle(), QString("Preferences"));
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);
        QCOMPARE(w->size(), QSize(606, 520));
        // Equal minimum and maximum sizes are what make the window impossible to resize.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(w->TabPanel1->count(), 3);
        QCOMPARE(w->TabPanel1->tabText(0), QString("General"));
        QCOMPARE(w->TabPanel1->tabText(1), QString("Invoice"));
        QCOMPARE(w->TabPanel1->tabText(2), QString("Style Options"));
        QCOMPARE(w->TabPanel1->currentIndex(), 0);
        QCOMPARE(w->PushButton3->text(), QString("Cancel"));
        QCOMPARE(w->PushButton4->text(), QString("Save"));
        QVERIFY(w->PushButton4->isDefault());
        // Controls stand where the form puts them in the window.
        QCOMPARE(w->currencyField->mapTo(w, QPoint(0, 0)), QPoint(525, 317));
        // geometry() counts from the button's parent, while mapTo() above adds up the offsets of
        // the parents between the field and the window.
        QCOMPARE(w->PushButton4->geometry(), QRect(506, 479, 80, 20));
        QCOMPARE(single<PrefsWindow>(), w);   // one window only
    }

    void opensShowingEverySetting()
    {
        TempHome home;
        home.makeProgramFolders();
        // Values that differ from the start values where there is one, such as 75.5 against 50 for
        // the rate and 30 against 20 for the font size, so a control left at its start value
        // fails.
        gInvoiceFolder = home.path() + "/Invoices";
        gCurrency = "€";
        gDefaultRate = "75.5";
        gMinTime = 15;
        gSortCol = 3;
        gCompanyName = "Acme Services";
        gName = "Jane Doe";
        gStreetAddress = "1 Main Street";
        gCity_Code = "Springfield";
        gPhone = "555 1212";
        gEmail = "jane@example.com";
        gFooterText = "Thank you.\nPayable in 30 days.";
        gInvoiceNumber = -42;
        gOpenInvoice = true;
        gFSize = 30;
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        // The label shows the path with the platform's separators; the setting itself keeps
        // forward slashes.
        QCOMPARE(w->Label24->text(), QDir::toNativeSeparators(gInvoiceFolder));
        QCOMPARE(w->currencyField->text(), QString("€"));
        QCOMPARE(w->TextField1->text(), QString("75.5"));
        QCOMPARE(w->MInTimeField->text(), QString("15"));
        // Sort value 3 belongs to the Client button, as listed in sortButtons_data().
        QVERIFY(w->clientBtn->isChecked());
        QVERIFY(!w->nosortBtn->isChecked());
        QVERIFY(w->RadioButton8->isChecked());
        QVERIFY(!w->RadioButton7->isChecked());
        QCOMPARE(w->compnayNameField->text(), QString("Acme Services"));
        QCOMPARE(w->invNameField->text(), QString("Jane Doe"));
        QCOMPARE(w->invAddressField->text(), QString("1 Main Street"));
        QCOMPARE(w->invCityField->text(), QString("Springfield"));
        QCOMPARE(w->invPhoneField->text(), QString("555 1212"));
        QCOMPARE(w->invEmailField->text(), QString("jane@example.com"));
        QCOMPARE(w->FooterTextField->toPlainText(), QString("Thank you.\nPayable in 30 days."));
        QCOMPARE(w->invNumFiled->text(), QString("-42"));
        QVERIFY(w->CheckBox1->isChecked());
        QCOMPARE(w->PopupMenu1->currentText(), QString("30"));
        // Opening changed nothing.
        QCOMPARE(gSortCol, qint64(3));
        // Filling a control from code can emit the same change signals as typing. These checks
        // catch a handler that would write a converted or shortened value back while the window is
        // still being filled.
        QCOMPARE(gInvoiceNumber, qint64(-42));
        QCOMPARE(gFooterText, QString("Thank you.\nPayable in 30 days."));
        QCOMPARE(gFSize, qint64(30));
    }

    void opensWithNoPreferencesAsAFirstRunDoes()
    {
        TempHome home;
        home.makeProgramFolders();   // start values, currency "$"
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        QCOMPARE(w->Label24->text(), QString("Desktop"));
        QCOMPARE(w->TextField1->text(), QString("50"));
        QCOMPARE(gDefaultRate, QString("50"));   // what the field shows becomes the setting
        QCOMPARE(w->MInTimeField->text(), QString("00"));
        QCOMPARE(gMinTime, qint64(0));
        QVERIFY(w->nosortBtn->isChecked());
        QCOMPARE(gSortCol, qint64(0));   // until a sort button is checked
        QCOMPARE(w->invNumFiled->text(), QString("0"));
        QVERIFY(!w->CheckBox1->isChecked());
        QVERIFY(w->CheckBox2->isChecked());
        QVERIFY(w->compnayNameField->text().isEmpty());
        QCOMPARE(w->compnayNameField->placeholderText(), QString("Acme Services"));
        QCOMPARE(w->PopupMenu1->currentText(), QString("20"));
        QCOMPARE(gFSize, qint64(20));
        QCOMPARE(w->Listbox1->selectedItems().size(), 0);
        QCOMPARE(w->fontLabel->text(), QString("Helvetica"));
        QVERIFY(!QFile::exists(prefsPath()));
    }

    // A symbol with a digit or a sign would read back as part of every amount
    // written with it: such characters are refused, as typed or pasted, and
    // the user is told why. Symbols ending in a point are the usual ones of
    // several currencies; their amounts read back whole.
    void currencySymbolRefusesWhatWouldReadAsAnAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("refused");
        QTest::newRow("digit") << "1"
                               << "$" << true;
        QTest::newRow("digit after a letter") << "R1"
                                              << "R" << true;
        QTest::newRow("plus") << "+"
                              << "$" << true;
        QTest::newRow("minus") << "-"
                               << "$" << true;
        QTest::newRow("minus sign") << "\u2212"
                                    << "$" << true;
        QTest::newRow("krone") << "kr."
                               << "kr." << false;
        QTest::newRow("rupee") << "Rs."
                               << "Rs." << false;
        QTest::newRow("sol") << "S/."
                             << "S/." << false;
        QTest::newRow("comma") << "kr,"
                               << "kr," << false;
        QTest::newRow("letters and a blank") << "CHF "
                                             << "CHF " << false;
        QTest::newRow("euro") << "€"
                              << "€" << false;
    }
    void currencySymbolRefusesWhatWouldReadAsAnAmount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, symbol);
        QFETCH(bool, refused);
        TempHome home;
        home.makeProgramFolders();
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        typeOver(w->currencyField, "$");
        if (symbol != "$")
            w->currencyField->selectAll();
        QToolTip::hideText();
        bool ascii = true;
        for (QChar c : typed)
            ascii = ascii && c.unicode() < 128;
        if (ascii) {
            QTest::keyClicks(w->currencyField, typed);
        } else {
            w->currencyField->selectAll();
            w->currencyField->insert(typed);   // as a paste
        }
        QCOMPARE(w->currencyField->text(), symbol);
        QCOMPARE(gCurrency, symbol);
        QCOMPARE(QToolTip::isVisible() && QToolTip::text().contains("cannot contain digits or signs"), refused);
        gCurrency = symbol;
        QCOMPARE(formatMoneyCents(1250), symbol + "12.50");
        QCOMPARE(parseMoneyCents(formatMoneyCents(1250)), qint64(1250));
        // A pasted "12" is refused whole.
        w->currencyField->selectAll();
        w->currencyField->insert("12");
        QCOMPARE(w->currencyField->text(), symbol);
    }

    void textFieldsWriteTheirSettingAtEveryKeystroke()
    {
        TempHome home;
        home.makeProgramFolders();
        ClosedAtEnd closed;
        PrefsWindow *w = open();

        typeOver(w->currencyField, "CHF ");
        QCOMPARE(gCurrency, QString("CHF "));
        typeOver(w->currencyField, "");
        QCOMPARE(gCurrency, QString());   // as typed, even empty
        typeOver(w->TextField1, "abc");
        QCOMPARE(gDefaultRate, QString("abc"));
        typeOver(w->MInTimeField, "9");
        QCOMPARE(gMinTime, qint64(9));
        QTest::keyClick(w->MInTimeField, Qt::Key_0);
        QCOMPARE(gMinTime, qint64(90));
        typeOver(w->MInTimeField, "");
        QCOMPARE(gMinTime, qint64(0));
        QCOMPARE(w->MInTimeField->text(), QString());

        w->TabPanel1->setCurrentIndex(1);
        typeOver(w->invNameField, "Jo");
        QCOMPARE(gName, QString("Jo"));
        QTest::keyClick(w->invNameField, Qt::Key_E);
        QCOMPARE(gName, QString("Joe"));
        typeOver(w->invAddressField, "2 High St");
        typeOver(w->invCityField, "Leeds LS1");
        typeOver(w->invPhoneField, "0113");
        typeOver(w->invEmailField, "no-at-sign");
        QCOMPARE(gStreetAddress, QString("2 High St"));
        QCOMPARE(gCity_Code, QString("Leeds LS1"));
        QCOMPARE(gPhone, QString("0113"));
        QCOMPARE(gEmail, QString("no-at-sign"));   // accepted as typed

        typeOver(w->invNumFiled, "100000");
        QCOMPARE(gInvoiceNumber, qint64(100000));
        typeOver(w->invNumFiled, "12ab");
        QCOMPARE(gInvoiceNumber, qint64(12));
        typeOver(w->invNumFiled, "99999999999999999999999");
        QCOMPARE(gInvoiceNumber, std::numeric_limits<qint64>::max());
        typeOver(w->invNumFiled, "");
        QCOMPARE(gInvoiceNumber, qint64(0));

        w->FooterTextField->setFocus();
        QTest::keyClicks(w->FooterTextField, "Line one");
        QTest::keyClick(w->FooterTextField, Qt::Key_Return);
        QTest::keyClicks(w->FooterTextField, "two");
        QTest::keyClick(w->FooterTextField, Qt::Key_Return);
        QTest::keyClicks(w->FooterTextField, "three");
        QCOMPARE(gFooterText, QString("Line one\ntwo\nthree"));
        // The Tab key moves on instead of typing a tab.
        QTest::keyClick(w->FooterTextField, Qt::Key_Tab);
        QVERIFY(!gFooterText.contains('\t'));
    }

    // A line break pasted into a one-line field becomes a blank at once, in
    // the field and in its setting.
    void aPastedLineBreakInAOneLineFieldBecomesABlank()
    {
        TempHome home;
        home.makeProgramFolders();
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        w->TabPanel1->setCurrentIndex(1);
        for (QLineEdit *field : {w->invNameField, w->invAddressField, w->invCityField, w->invPhoneField,
                                 w->invEmailField, w->compnayNameField}) {
            field->setFocus();
            field->clear();
            field->insert("12 Harbour St\nUnit 4\r\nBuilding C");   // as a paste inserts it
            QCOMPARE(field->text(), QString("12 Harbour St Unit 4 Building C"));
        }
        QCOMPARE(gStreetAddress, QString("12 Harbour St Unit 4 Building C"));
        QCOMPARE(gName, QString("12 Harbour St Unit 4 Building C"));
        QCOMPARE(gEmail, QString("12 Harbour St Unit 4 Building C"));
        QCOMPARE(gCompanyName, QString("12 Harbour St Unit 4 Building C"));

        // Pasted in the middle, the typing goes on after what was pasted.
        w->invNameField->setText("Jane Doe");
        w->invNameField->setCursorPosition(5);
        w->invNameField->insert("Ann\nMarie ");
        QTest::keyClicks(w->invNameField, "X");
        QCOMPARE(w->invNameField->text(), QString("Jane Ann Marie XDoe"));
        QCOMPARE(gName, QString("Jane Ann Marie XDoe"));
    }

    void checkBoxWritesAtOnce()
    {
        TempHome home;
        home.makeProgramFolders();
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        w->TabPanel1->setCurrentIndex(1);
        click(w->CheckBox1);
        QVERIFY(gOpenInvoice);
        // The second click matters as much as the first: unchecking must write false, not just
        // leave the setting as it was.
        click(w->CheckBox1);
        QVERIFY(!gOpenInvoice);
    }

    void sortButtons_data()
    {
        // "button" is the object name that findChild() looks up, and "value" is what gSortCol must
        // hold after the click. The start value 0 has no row because no button writes it.
        QTest::addColumn<QString>("button");
        QTest::addColumn<qint64>("value");
        QTest::newRow("Status") << "statusBtn" << qint64(6);
        QTest::newRow("Date") << "DateBtn" << qint64(1);
        QTest::newRow("Invoice #") << "invoiceBtn" << qint64(2);
        QTest::newRow("Client") << "clientBtn" << qint64(3);
        QTest::newRow("Project") << "projectBtn" << qint64(4);
        QTest::newRow("Amount") << "amountBtn" << qint64(5);
        QTest::newRow("Don't sort") << "nosortBtn" << qint64(7);
    }

    void sortButtons()
    {
        QFETCH(QString, button);
        QFETCH(qint64, value);
        TempHome home;
        home.makeProgramFolders();
        // Clicking a radio button that is already checked changes nothing, so the test starts from
        // another one: 2 for the Date row, whose value is 1, and 1 for the rest.
        gSortCol = value == 1 ? 2 : 1;   // some other order first
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        auto *b = w->findChild<QRadioButton *>(button);
        // findChild() returns null if no button has this object name; the test stops here before
        // the pointer is used.
        QVERIFY(b);
        click(b);
        QVERIFY(b->isChecked());
        QCOMPARE(gSortCol, value);
        // Only one of the seven is checked.
        int checked = 0;
        for (QRadioButton *r : w->GroupBox2->findChildren<QRadioButton *>())
            checked += r->isChecked() ? 1 : 0;
        QCOMPARE(checked, 1);
        w->close();
        // The old window has to be gone before open(), so that the check below sees a button set
        // from gSortCol and not the one clicked above.
        destroyClosed();
        // The reopened window shows it checked.
        PrefsWindow *again = open();
        QVERIFY(again->findChild<QRadioButton *>(button)->isChecked());
    }

    void chooseFolderShowsItAndCancelKeepsIt()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString folder = home.path() + "/My Invoices";
        QDir().mkpath(folder);
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        {
            // Each answer is scripted before the click, because the click itself brings up the
            // folder dialog. The block ends this script before the second one starts.
            ScriptedDialogs d;
            d.chooseFolder(folder);
            click(w->PushButton2);
            QVERIFY2(d.ok(), d.failures());
            QCOMPARE(d.seen().first().title, QString("Choose Folder"));
            QCOMPARE(d.seen().first().prompt, QString("Select a folder to save invoices to. "));
            QCOMPARE(d.seen().first().action, QString("Select"));
            QVERIFY(d.seen().first().folder.isEmpty());   // no initial folder
        }
        QCOMPARE(gInvoiceFolder, folder);
        QCOMPARE(w->Label24->text(), QDir::toNativeSeparators(folder));
        {
            ScriptedDialogs d;
            d.chooseFolder(QString());   // cancelled
            click(w->PushButton2);
            QVERIFY2(d.ok(), d.failures());
        }
        // A cancelled dialog yields an empty path, which must not replace the folder chosen
        // before.
        QCOMPARE(gInvoiceFolder, folder);
        QCOMPARE(w->Label24->text(), QDir::toNativeSeparators(folder));
    }

    void cancelAndTheCloseBoxKeepChangesInMemory_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("close box") << "close box";
        QTest::newRow("Escape key") << "Escape";
    }

    // Edits go straight into the globals, so leaving without Save undoes nothing: the new values
    // last as long as the program runs, and only the file stays untouched. All three ways out must
    // give the same result.
    void cancelAndTheCloseBoxKeepChangesInMemory()
    {
        QFETCH(QString, how);
        TempHome home;
        home.makeProgramFolders();
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        typeOver(w->currencyField, "£");
        click(w->DateBtn);
        w->TabPanel1->setCurrentIndex(1);
        typeOver(w->invNameField, "Kept Name");
        if (how == "close box")
            w->close();
        else if (how == "Escape")
            QTest::keyClick(w->invNameField, Qt::Key_Escape);
        else
            click(w->PushButton3);
        destroyClosed();
        QVERIFY(!exists<PrefsWindow>());
        QCOMPARE(gCurrency, QString("£"));
        QCOMPARE(gSortCol, qint64(1));
        QCOMPARE(gName, QString("Kept Name"));
        QVERIFY(!QFile::exists(prefsPath()));   // nothing written

        PrefsWindow *again = open();
        // The window was left on the Invoice tab; a reopened one starts on General again.
        QCOMPARE(again->TabPanel1->currentIndex(), 0);
        QCOMPARE(again->currencyField->text(), QString("£"));
        QVERIFY(again->DateBtn->isChecked());
        QCOMPARE(again->invNameField->text(), QString("Kept Name"));
    }

    void saveWritesThePreferencesFileAndCloses()
    {
        TempHome home;
        home.makeProgramFolders();
        gInvoiceNumber = 1041;
        gInvoiceFolder = "/srv/invoices";
        gCompanyName = "Acme";
        gInvoiceColour = QColor(63, 168, 218);
        gSessionWindowColour = QColor(1, 2, 3);
        gHeaderfont = "No Such Font Family";   // not among the rows: kept as stored
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        typeOver(w->TextField1, "60");
        typeOver(w->MInTimeField, "15");
        click(w->amountBtn);
        w->TabPanel1->setCurrentIndex(1);
        typeOver(w->invNameField, "Jane Doe");
        typeOver(w->invEmailField, "jane@example.com");
        click(w->CheckBox1);
        w->FooterTextField->setFocus();
        QTest::keyClicks(w->FooterTextField, "Thanks");
        QTest::keyClick(w->FooterTextField, Qt::Key_Return);
        QTest::keyClicks(w->FooterTextField, "Bye");
        click(w->PushButton4);
        destroyClosed();
        QVERIFY(!exists<PrefsWindow>());

        const QByteArray expected = Fixture::lines({
            "1041",
            "true",
            "/srv/invoices",
            "Jane Doe",
            "",
            "",
            "",
            "jane@example.com",
            "Acme",
            "63",
            "168",
            "218",
            "Thanks@#$Bye",
            "$",
            "60",
            "15",
            "20",
            "No Such Font Family",
            "5",
            "1",
            "2",
            "3",
            "",
        });
        QCOMPARE(Fixture::read(prefsPath()), expected);
        QCOMPARE(Fixture::read(prefsPath()).count('\n'), 23);
    }

    void saveWithoutChangesRewritesTheFile()
    {
        TempHome home;
        home.makeProgramFolders();
        const QByteArray stored = Fixture::lines({
            "7", "false", "",   "N", "S",  "C", "P", "E", "Co", "0", "0", "0",
            "",  "$",     "50", "0", "24", "",  "7", "0", "0",  "0", "",
        });
        Fixture::write(prefsPath(), stored);
        gOpenPrefs();
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        // What stands on disk now is not what was read: Save, which the
        // user asked for, brings the read settings back, byte for byte, and
        // keeps the other version beside them.
        Fixture::write(prefsPath(), "written elsewhere\n");
        ScriptedDialogs dialogs;
        dialogs.message("was changed by another program");
        click(w->PushButton4);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(Fixture::read(prefsPath()), stored);
        const QStringList kept = QDir(gDataFolder + "/Other versions").entryList(QDir::Files);
        QCOMPARE(kept.size(), 1);
        QVERIFY(kept.first().startsWith("Preferences (changed elsewhere "));
        QCOMPARE(Fixture::read(gDataFolder + "/Other versions/" + kept.first()), QByteArray("written elsewhere\n"));
    }

    void aFailedSaveKeepsTheWindowOpenAndSaysSo()
    {
        TempHome home;
        home.makeProgramFolders();
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        // The data folder is gone and a file stands in its place.
        QDir(gDataFolder).removeRecursively();
        // With a plain file at the folder's path, nothing can be created below it, so the write of
        // the Preferences file has to fail.
        Fixture::write(gDataFolder, "not a folder");
        ScriptedDialogs d;
        d.message("The preferences could not be saved.");
        click(w->PushButton4);
        QVERIFY2(d.ok(), d.failures());
        // Run before the checks so that a window which had closed in spite of the error would be
        // gone by now.
        destroyClosed();
        QVERIFY(exists<PrefsWindow>());
        QVERIFY(w->isVisible());
        QCOMPARE(Fixture::read(gDataFolder), QByteArray("not a folder"));
    }

    void companyNameReachesTheManagersHeadersWhileItIsOpen()
    {
        TempHome home;
        home.makeProgramFolders();
        gCompanyName = "Old Name";
        // The manager is created before the preferences window, after the company name is set, so
        // its headers start with "Old Name".
        managerWindow *manager = single<managerWindow>();
        QVERIFY(gManagerOpen);
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        QCOMPARE(manager->OwnerNameProjects->text(), QString("Old Name"));
        w->TabPanel1->setCurrentIndex(1);
        typeOver(w->compnayNameField, "Ne");
        // Both headers follow each keystroke: "Ne" first, then "New" after one more key.
        QCOMPARE(manager->OwnerNameProjects->text(), QString("Ne"));
        QCOMPARE(manager->OwnerNameProjects1->text(), QString("Ne"));
        QTest::keyClick(w->compnayNameField, Qt::Key_W);
        QCOMPARE(gCompanyName, QString("New"));
        QCOMPARE(manager->OwnerNameProjects->text(), QString("New"));
        QCOMPARE(manager->OwnerNameProjects1->text(), QString("New"));
        typeOver(w->compnayNameField, "");
        // An empty name brings back each header's own title, "Projects" and "Clients", instead of
        // leaving the headers blank.
        QCOMPARE(manager->OwnerNameProjects->text(), QString("Projects"));
        QCOMPARE(manager->OwnerNameProjects1->text(), QString("Clients"));
        close();
        manager->close();
        destroyClosed();
    }

    void openingWithNoCompanyNameKeepsTheManagersTitles()
    {
        TempHome home;
        home.makeProgramFolders();
        managerWindow *manager = single<managerWindow>();
        QCOMPARE(manager->OwnerNameProjects->text(), QString("Projects"));
        ClosedAtEnd closed;
        // Opening fills the company field with an empty name. That must not blank the titles of a
        // manager that is already open.
        open();
        QCOMPARE(manager->OwnerNameProjects->text(), QString("Projects"));
        QCOMPARE(manager->OwnerNameProjects1->text(), QString("Clients"));
        close();
        manager->close();
        destroyClosed();
        // The flag has to fall with the window, since it tells whether there is a manager to
        // update.
        QVERIFY(!gManagerOpen);
    }

    void companyNameLeavesAClosedManagerAlone()
    {
        TempHome home;
        home.makeProgramFolders();
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        w->TabPanel1->setCurrentIndex(1);
        typeOver(w->compnayNameField, "Solo");
        QCOMPARE(gCompanyName, QString("Solo"));
        // Typing a name must store it without creating a manager window just to have headers to
        // update.
        QVERIFY(!exists<managerWindow>());
        QVERIFY(!gManagerOpen);
    }
};

HL_TEST(PrefsWindowTest)
#include "tst_prefs_window.moc"
