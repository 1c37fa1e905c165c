// The invoice header image (choosing, copying, the preview, "Use default
// header") and the Style Options tab (colours, font, size, the sample).
#include "app/canvas.h"
#include "documents/pdf_page.h"
#include "preferences/header_image.h"
#include "prefs_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

using namespace PrefsFixture;

namespace {

// A PNG made in memory, for tests that write the same bytes to a file and later compare the copy
// with them. The size tells pictures apart where a test checks which one was loaded.
QByteArray pngBytes(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save needs a device that is open for writing; the buffer puts what it gets into
    // bytes.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Files only, hidden ones included and sorted by name, so a test can compare with a fixed list and
// also catch a temporary file left by a copy.
QStringList dataFolderFiles()
{
    return QDir(gDataFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Renders the widget as it looks now. The image size is in device pixels, so the exact sizes
// checked below hold at a pixel ratio of 1.
QImage shot(QWidget *w)
{
    return w->grab().toImage();
}

}

class HeaderImageTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { close(); }

    void choosingAPictureCopiesItAndShowsIt()
    {
        TempHome home;
        home.makeProgramFolders();
        const QByteArray bytes = pngBytes(1060, 270, Qt::red);
        const QString chosen = Fixture::write(home.path() + "/Pictures/logo.png", bytes);
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        w->TabPanel1->setCurrentIndex(1);
        QVERIFY(w->CheckBox2->isChecked());   // no picture yet

        ScriptedDialogs d;
        d.openFile(chosen);
        click(w->PushButton6);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(d.seen().first().title, QString("Select an Image file"));
        QVERIFY(d.seen().first().filter.isEmpty());   // any file may be chosen
        QCOMPARE(gInvoiceImageName, QString("logo.png"));
        QCOMPARE(gInvoiceImage.size(), QSize(1060, 270));   // full size, not the preview
        QCOMPARE(Fixture::read(gDataFolder + "/logo.png"), bytes);
        QVERIFY(!w->CheckBox2->isChecked());

        // The preview fills its width: 251 x 63.9, transparent below.
        QVERIFY(w->Canvas1->backdrop());
        const QImage preview = w->Canvas1->backdrop()->toImage();
        QCOMPARE(preview.size(), QSize(251, 68));
        QCOMPARE(preview.pixelColor(250, 0).rgb(), QColor(Qt::red).rgb());
        QCOMPARE(preview.pixelColor(125, 62).rgb(), QColor(Qt::red).rgb());
        QCOMPARE(preview.pixelColor(125, 66).alpha(), 0);

        // The next opening shows it again, box unchecked.
        w->close();
        destroyClosed();
        w = open();
        QVERIFY(!w->CheckBox2->isChecked());
        QVERIFY(w->Canvas1->backdrop());
        QCOMPARE(gInvoiceImageName, QString("logo.png"));
    }

    // The chooser starts in the pictures folder, or in the home folder when
    // there is none.
    void theChooserStartsInAFolderThatExists_data()
    {
        QTest::addColumn<bool>("withPictures");
        QTest::newRow("a pictures folder") << true;
        QTest::newRow("no pictures folder") << false;
    }
    void theChooserStartsInAFolderThatExists()
    {
        QFETCH(bool, withPictures);
        TempHome home;
        home.makeProgramFolders();
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (!pictures.startsWith(home.path() + "/"))
            QSKIP("the pictures folder is not under HOME here");
        if (withPictures)
            QVERIFY(QDir().mkpath(pictures));
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        w->TabPanel1->setCurrentIndex(1);
        ScriptedDialogs d;
        d.openFile(QString());   // cancelled
        click(w->PushButton6);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(d.seen().first().folder, withPictures ? pictures : home.path());
        QVERIFY(QFileInfo(d.seen().first().folder).isDir());
    }

    // The scale is the smaller of the two ratios, so the whole picture fits. For 100 x 20 they are
    // 2.51 and 3.4, giving 251 x 50.2; for 100 x 400 they are 2.51 and 0.17, giving 17 x 68.
    void previewScale_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<double>("scale");
        QTest::newRow("1060 x 270 fills the width") << QSize(1060, 270) << 251.0 / 1060.0;
        QTest::newRow("100 x 20 is enlarged") << QSize(100, 20) << 2.51;
        QTest::newRow("tall fills the height") << QSize(100, 400) << 68.0 / 400.0;
    }

    void previewScale()
    {
        QFETCH(QSize, picture);
        QFETCH(double, scale);
        QCOMPARE(HeaderImage::previewScale(picture.width(), picture.height(), 251, 68), scale);
    }

    void aFileThatIsNoPictureChangesNothing()
    {
        TempHome home;
        home.makeProgramFolders();
        gInvoiceImageName = "old.png";
        // The name needs a loaded image with it, since opening the window drops a name whose image
        // is null.
        gInvoiceImage = QImage(10, 10, QImage::Format_RGB32);
        const QString chosen = Fixture::write(home.path() + "/notes.txt", "just text");
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        // Kept as a pointer: the check below asks for the very same pixmap, so a preview rebuilt
        // from the old picture would fail it too.
        const QPixmap *previewBefore = w->Canvas1->backdrop();
        ScriptedDialogs d;
        d.openFile(chosen);
        d.message("Open failed!");
        click(w->PushButton6);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(gInvoiceImageName, QString("old.png"));
        QCOMPARE(gInvoiceImage.size(), QSize(10, 10));
        QCOMPARE(w->Canvas1->backdrop(), previewBefore);
        QVERIFY(!w->CheckBox2->isChecked());
        // Nothing was copied either, so the file is tested before it reaches the data folder.
        QCOMPARE(dataFolderFiles(), QStringList());
    }

    void cancellingTheFileDialogChangesNothing()
    {
        TempHome home;
        home.makeProgramFolders();
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        ScriptedDialogs d;
        // An empty name stands for a cancelled dialog. No message is scripted, so cancelling has
        // to pass silently.
        d.openFile(QString());
        click(w->PushButton6);
        QVERIFY2(d.ok(), d.failures());
        QVERIFY(gInvoiceImageName.isEmpty());
        QVERIFY(w->CheckBox2->isChecked());
    }

    void anOlderCopyOfTheSameNameIsNeverWrittenOver()
    {
        TempHome home;
        home.makeProgramFolders();
        // 20 pixels wide against 30 for the newer one, so the size of gInvoiceImage shows which
        // was loaded.
        const QByteArray older = pngBytes(20, 10, Qt::blue);
        Fixture::write(gDataFolder + "/logo.png", older);
        const QByteArray newer = pngBytes(30, 10, Qt::green);
        const QString chosen = Fixture::write(home.path() + "/logo.png", newer);
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        ScriptedDialogs d;
        d.openFile(chosen);
        click(w->PushButton6);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(Fixture::read(gDataFolder + "/logo.png"), older);
        // The picture chosen is the one named, so the next start finds it.
        QCOMPARE(gInvoiceImageName, QString("logo (2).png"));
        QCOMPARE(Fixture::read(gDataFolder + "/logo (2).png"), newer);
        QCOMPARE(gInvoiceImage.size(), QSize(30, 10));

        // The same picture again makes no third copy.
        d.openFile(chosen);
        // logo.png still holds other bytes, but "logo (2).png" already has those of the chosen
        // picture, so that copy is used again instead of making "logo (3).png".
        click(w->PushButton6);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(gInvoiceImageName, QString("logo (2).png"));
        QCOMPARE(dataFolderFiles(), (QStringList{"logo (2).png", "logo.png"}));
    }

    void choosingTheCopyItselfCopiesNothing()
    {
        TempHome home;
        home.makeProgramFolders();
        const QByteArray bytes = pngBytes(50, 10, Qt::red);
        // The chosen file is itself in the data folder, so it needs neither a copy nor a new name.
        const QString copy = Fixture::write(gDataFolder + "/logo.png", bytes);
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        ScriptedDialogs d;
        d.openFile(copy);
        click(w->PushButton6);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(gInvoiceImageName, QString("logo.png"));
        QCOMPARE(dataFolderFiles(), QStringList{"logo.png"});
        QCOMPARE(Fixture::read(copy), bytes);
    }

    // The data folder also holds the files Preferences and Clients. A picture copied under one of
    // these names would stand where the program reads and writes its own data.
    void aPictureNamedLikeTheProgramsOwnFilesTakesAnotherName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Preferences") << "Preferences";
        QTest::newRow("Clients") << "Clients";
    }

    void aPictureNamedLikeTheProgramsOwnFilesTakesAnotherName()
    {
        QFETCH(QString, name);
        TempHome home;
        home.makeProgramFolders();
        const QByteArray bytes = pngBytes(40, 10, Qt::red);
        // The name has no extension, so the picture must be recognised by its content.
        const QString chosen = Fixture::write(home.path() + "/" + name, bytes);
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        ScriptedDialogs d;
        d.openFile(chosen);
        click(w->PushButton6);
        QVERIFY2(d.ok(), d.failures());
        // With no extension the number goes to the end, "Clients (2)", while logo.png gets it
        // before the dot.
        QCOMPARE(gInvoiceImageName, name + " (2)");
        QCOMPARE(Fixture::read(gDataFolder + "/" + name + " (2)"), bytes);
        // The name is refused although no such file exists yet. This has to be checked before the
        // save below, which writes Preferences.
        QVERIFY(!QFile::exists(gDataFolder + "/" + name));
        // Saving the preferences leaves the copy alone.
        click(w->PushButton4);
        QCOMPARE(Fixture::read(gDataFolder + "/" + name + " (2)"), bytes);
        // The picture's name is the line with index 22 of the preferences file, that is the 23rd.
        QCOMPARE(Fixture::read(gDataFolder + "/Preferences").split('\n').value(22), (name + " (2)").toUtf8());
    }

    void useDefaultHeaderDropsThePictureButKeepsTheCopy()
    {
        TempHome home;
        home.makeProgramFolders();
        const QByteArray bytes = pngBytes(100, 20, Qt::red);
        Fixture::write(gDataFolder + "/logo.png", bytes);
        gInvoiceImageName = "logo.png";
        // Name and image are set together, as after a start that loaded the picture; otherwise
        // opening would drop the name.
        gInvoiceImage = QImage::fromData(bytes);
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        w->TabPanel1->setCurrentIndex(1);
        QVERIFY(!w->CheckBox2->isChecked());
        QVERIFY(w->Canvas1->backdrop());
        click(w->CheckBox2);
        QVERIFY(w->CheckBox2->isChecked());
        QVERIFY(gInvoiceImage.isNull());
        QVERIFY(gInvoiceImageName.isEmpty());
        QVERIFY(!w->Canvas1->backdrop());
        // The box clears the globals and the preview but leaves the file on disk.
        QCOMPARE(Fixture::read(gDataFolder + "/logo.png"), bytes);
        // Unchecking brings nothing back.
        click(w->CheckBox2);
        QVERIFY(!w->CheckBox2->isChecked());
        QVERIFY(gInvoiceImage.isNull());
        QVERIFY(gInvoiceImageName.isEmpty());
    }

    void aNameWhosePictureDidNotLoadIsDroppedOnOpening()
    {
        TempHome home;
        home.makeProgramFolders();
        // The image stays null, so the window has a name with nothing to show and falls back to
        // the default header.
        gInvoiceImageName = "gone.png";   // named, but no picture was loaded
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        QVERIFY(w->CheckBox2->isChecked());
        QVERIFY(gInvoiceImageName.isEmpty());
    }
};

class StyleOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { close(); }

    void theSampleShowsTheCompanyNameOnTheInvoiceColour()
    {
        TempHome home;
        home.makeProgramFolders();
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        w->TabPanel1->setCurrentIndex(2);
        // No colour chosen yet: a black band with white text.
        QImage sample = shot(w->sampleCanvas);
        QCOMPARE(sample.size(), QSize(325, 80));
        // Close to the corner and so clear of the text, which leaves the band's own colour.
        QCOMPARE(sample.pixelColor(2, 2).rgb(), QColor(Qt::black).rgb());
        // Looks for one fully white pixel in an area of 100 x 22 where the name is drawn. The
        // exact shapes depend on the installed fonts, so no fixed pixel is asked for.
        bool white = false;
        for (int x = 20; x < 120 && !white; ++x)
            for (int y = 20; y < 42 && !white; ++y)
                white = sample.pixelColor(x, y) == QColor(Qt::white);
        QVERIFY(white);

        ScriptedDialogs d;
        d.colour(QColor(63, 168, 218));
        click(w->PushButton1);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(d.seen().first().title, QString("Select a Color"));
        QCOMPARE(d.seen().first().colour, QColor(Qt::black));   // starts at the current colour
        QCOMPARE(gInvoiceColour, QColor(63, 168, 218));
        sample = shot(w->sampleCanvas);
        QCOMPARE(sample.pixelColor(2, 2).rgb(), QColor(63, 168, 218).rgb());
        // The opposite corner of the 325 x 80 canvas, so the new colour fills the whole band.
        QCOMPARE(sample.pixelColor(320, 75).rgb(), QColor(63, 168, 218).rgb());
    }

    // Both pickers are tried by the object name of their button, and both colours are checked in
    // each row.
    void cancellingAColourPickerKeepsTheColour_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("invoice colour") << "PushButton1";
        QTest::newRow("project window colour") << "PushButton5";
    }

    void cancellingAColourPickerKeepsTheColour()
    {
        QFETCH(QString, button);
        TempHome home;
        home.makeProgramFolders();
        gInvoiceColour = QColor(1, 2, 3);
        gSessionWindowColour = QColor(4, 5, 6);
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        w->TabPanel1->setCurrentIndex(2);
        ScriptedDialogs d;
        // A default QColor is invalid, which stands for a cancelled picker.
        d.colour(QColor());   // cancelled
        click(w->findChild<QPushButton *>(button));
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(gInvoiceColour, QColor(1, 2, 3));
        QCOMPARE(gSessionWindowColour, QColor(4, 5, 6));
    }

    void theProjectWindowColourShowsInItsSwatch()
    {
        TempHome home;
        home.makeProgramFolders();
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        w->TabPanel1->setCurrentIndex(2);
        ScriptedDialogs d;
        d.colour(QColor(200, 30, 40, 128));   // only the colour counts, never its transparency
        click(w->PushButton5);
        QVERIFY2(d.ok(), d.failures());
        // QColor comparison includes the alpha value, and this colour is opaque, so the check
        // fails if the 128 from the picker is kept.
        QCOMPARE(gSessionWindowColour, QColor(200, 30, 40));
        QCOMPARE(gInvoiceColour, QColor(Qt::black));
        const QImage swatch = shot(w->windowColorCanvas);
        QCOMPARE(swatch.size(), QSize(195, 31));
        // Two opposite corners of the 195 x 31 swatch, so it is filled up to its edges without a
        // frame.
        QCOMPARE(swatch.pixelColor(0, 0).rgb(), QColor(200, 30, 40).rgb());
        QCOMPARE(swatch.pixelColor(194, 30).rgb(), QColor(200, 30, 40).rgb());
    }

    void theFontListChoosesTheHeaderFont()
    {
        TempHome home;
        home.makeProgramFolders();
        const QStringList rows = PrefsWindow::fontRows();
        QCOMPARE(rows,
                 QStringList({"Adobe Caslon Pro", "Adobe Garamond Pro", "Arial", "Brush Script MT", "Chalkboard SE",
                              "Comic Sans MS", "Copperplate", "Courier", "Geneva", "Gill Sans", "Helvetica", "Impact",
                              "Monaco", "Myriad Pro", "Palatino", "Tahoma", "Times", "Verdana"}));
        gHeaderfont = rows.at(1);
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        w->TabPanel1->setCurrentIndex(2);
        QCOMPARE(w->Listbox1->count(), int(rows.size()));
        QCOMPARE(w->Listbox1->currentRow(), 1);
        QCOMPARE(w->fontLabel->text(), rows.at(1));
        // each row in the face the documents print it in, and a name that
        // is not installed says which face that is
        for (int i = 0; i < w->Listbox1->count(); ++i) {
            const QListWidgetItem *row = w->Listbox1->item(i);
            const QString printed = PdfPage::printedFamily(row->text());
            QCOMPARE(row->font().family(), printed);
            if (printed != row->text())
                QVERIFY2(row->toolTip().contains("print it in " + printed), qPrintable(row->toolTip()));
            else
                QCOMPARE(row->toolTip(), QString());
        }
        QVERIFY(PdfPage::printedFamily("Adobe Caslon Pro") != "Adobe Caslon Pro");
        QCOMPARE(PdfPage::printedFamily("Helvetica"), PdfPage::helveticaFace());

        QListWidgetItem *first = w->Listbox1->item(0);
        QTest::mouseClick(w->Listbox1->viewport(), Qt::LeftButton, Qt::NoModifier,
                          w->Listbox1->visualItemRect(first).center());
        QCOMPARE(gHeaderfont, rows.at(0));
        QCOMPARE(w->fontLabel->text(), rows.at(0));

        // Clearing the selection clears the font.
        QTest::mouseClick(w->Listbox1->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          w->Listbox1->visualItemRect(first).center());
        QCOMPARE(w->Listbox1->selectedItems().size(), 0);
        QCOMPARE(gHeaderfont, QString());
        QCOMPARE(w->fontLabel->text(), QString());
    }

    void aStoredFontNotInTheListSelectsNothingAndStays()
    {
        TempHome home;
        home.makeProgramFolders();
        gHeaderfont = "No Such Font Family";
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        QCOMPARE(w->Listbox1->selectedItems().size(), 0);
        // The label shows Helvetica, but the stored name is not replaced by it, so opening the
        // window alone does not lose a font this list lacks.
        QCOMPARE(w->fontLabel->text(), QString("Helvetica"));
        QCOMPARE(gHeaderfont, QString("No Such Font Family"));
    }

    // Opening turns a stored 0 into 20 and writes it to gFSize. A size without a row, such as 25,
    // is left alone and the popup shows nothing.
    void theSizePopup_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("after");
        QTest::newRow("none stored shows 20") << qint64(0) << "20" << qint64(20);
        QTest::newRow("a listed size") << qint64(32) << "32" << qint64(32);
        QTest::newRow("an unlisted size stays") << qint64(25) << "" << qint64(25);
    }

    void theSizePopup()
    {
        QFETCH(qint64, stored);
        QFETCH(QString, shown);
        QFETCH(qint64, after);
        TempHome home;
        home.makeProgramFolders();
        // Set before open(), because the popup takes its row from it while the window is being
        // built.
        gFSize = stored;
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        QCOMPARE(w->PopupMenu1->count(), 11);
        QCOMPARE(w->PopupMenu1->itemText(0), QString("16"));
        QCOMPARE(w->PopupMenu1->itemText(10), QString("36"));
        QCOMPARE(w->PopupMenu1->currentText(), shown);
        QCOMPARE(gFSize, after);

        w->TabPanel1->setCurrentIndex(2);
        // With 25 stored no row is current and the index is -1, so the next row is 0, which holds
        // 16.
        const int next = w->PopupMenu1->currentIndex() + 1;
        w->PopupMenu1->setFocus();
        // A key press goes the way of a user's choice, so the new row must also arrive in gFSize.
        QTest::keyClick(w->PopupMenu1, Qt::Key_Down);   // the next row
        QCOMPARE(w->PopupMenu1->currentIndex(), next);
        QCOMPARE(gFSize, w->PopupMenu1->itemText(next).toLongLong());
    }
};

// Both classes carry Q_OBJECT and are defined in this source file, so the one moc file included
// below serves them both.
HL_TEST(HeaderImageTest)
HL_TEST(StyleOptionsTest)
#include "tst_header_and_style.moc"
