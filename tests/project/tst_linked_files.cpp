// Links to files and folders: pictures by name, drops, opening, removing.
#include "app/pictures.h"
#include "project/linked_files.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QSet>
#include <QTest>
#include <QUrl>

using LinkedFiles::Picture;
// Lets Qt Test carry a Picture in its data tables. The macro has to stand outside any namespace
// and be given the full type name.
Q_DECLARE_METATYPE(LinkedFiles::Picture)

namespace {

// Catches what would be opened with the system.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Qt finds the handler by its slot name, so "opened" must stay the name of a public slot
    // taking a QUrl. While the handler is set, file addresses are recorded here and no program
    // starts.
    OpenedUrls() { QDesktopServices::setUrlHandler("file", this, "opened"); }
    // The handler is global to the process, so it is given back here; otherwise later tests would
    // not reach the system's own handling.
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> urls;
public slots:
    void opened(const QUrl &url) { urls << url; }
};

// The Resources tab as the project window sets it up.
struct ResourcesTab {
    // Declared before the list because the list is created as its child, and members are
    // initialised in the order of declaration. The window also deletes the list.
    QWidget window;
    ResourceListBox *list;
    // Counts the drops the list announces, whether or not a link comes of them. That lets a test
    // tell a refused drop from one that was taken and added nothing.
    int drops = 0;
    ResourcesTab() : list(new ResourceListBox(&window))
    {
        window.resize(400, 300);
        list->setGeometry(0, 0, 400, 300);
        LinkedFiles::setUpList(list);
        // The list only announces a drop; adding the link is left to whoever is connected. The
        // data belongs to the drop event, so it is used within the call.
        QObject::connect(list, &ResourceListBox::dropObject, list, [this](const QMimeData *obj, Qt::DropAction) {
            ++drops;
            LinkedFiles::addDroppedItem(list, obj);
        });
        window.show();
    }
    // What the file browser does when the user lets go over the list.
    bool drop(QMimeData *data)
    {
        // The events go to the viewport, since that is where a scrolling widget gets its drags and
        // drops. As in a real drag, the drop is sent only if the list accepted the entry.
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &drop);
        return drop.isAccepted();
    }
    // Offers the paths as local file addresses, in the given order. The data may live on the stack
    // because sendEvent returns only when the event has been handled.
    bool dropPaths(const QStringList &paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        return drop(&data);
    }
};

// One letter of content is enough, since the tests look at names and at whether the file exists,
// not at what is in it.
QString makeFile(const QString &path)
{
    return Fixture::write(path, "x");
}

}

class LinkedFilesTest : public QObject {
    Q_OBJECT
private slots:
    void pictureByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<Picture>("picture");
        QTest::newRow("webloc") << "Site.webloc" << false << Picture::Web;
        QTest::newRow("rtf") << "letter.rtf" << false << Picture::RTF;
        // Upper and lower case make no difference to the extension.
        QTest::newRow("PDF upper case") << "Report.PDF" << false << Picture::PDF;
        QTest::newRow("mp3") << "song.mp3" << false << Picture::Music;
        QTest::newRow("app file") << "Thing.app" << false << Picture::App;
        QTest::newRow("eml") << "mail.EML" << false << Picture::Email;
        QTest::newRow("jpg") << "a.jpg" << false << Picture::Image;
        QTest::newRow("JPEG") << "photo.JPEG" << false << Picture::Image;
        QTest::newRow("png") << "shot.png" << false << Picture::Image;
        QTest::newRow("tiff") << "scan.Tiff" << false << Picture::Image;
        QTest::newRow("txt") << "notes.txt" << false << Picture::PlainFile;
        QTest::newRow("no extension") << "README" << false << Picture::PlainFile;
        // The extension is the second field between dots, not the last. Here the fields are my,
        // photo and jpg, so "photo" decides and the plain picture is used. In archive.tar.gz it is
        // "tar".
        QTest::newRow("second field decides") << "my.photo.jpg" << false << Picture::PlainFile;
        QTest::newRow("tar.gz") << "archive.tar.gz" << false << Picture::PlainFile;
        QTest::newRow("hidden extension") << "Report" << false << Picture::PlainFile;
        // For folders just the app extension counts, in either case. Other endings, even pdf,
        // still give the folder picture.
        QTest::newRow("app folder") << "Tools.app" << true << Picture::App;
        QTest::newRow("APP folder") << "Tools.APP" << true << Picture::App;
        QTest::newRow("folder") << "Photos" << true << Picture::Folder;
        QTest::newRow("folder with a dot") << "Photos.2024" << true << Picture::Folder;
        QTest::newRow("folder named like a pdf") << "Scans.pdf" << true << Picture::Folder;
    }
    void pictureByName()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(Picture, picture);
        QCOMPARE(LinkedFiles::pictureFor(name, folder), picture);
        // Tries the same name through a list row, with the name in column 0 and the path in column
        // 1. The folder flag comes from the caller, and the expected picture does not depend on
        // the path.
        ListBox list(nullptr, 2);
        list.addRow({name, "/x"});
        QCOMPARE(LinkedFiles::getIcon(&list, 0, folder), LinkedFiles::pixmapOf(picture));
    }

    void namedPictures()
    {
        QCOMPARE(LinkedFiles::pixmapOf(Picture::PDF), Pictures::PDFIcon());
        QCOMPARE(LinkedFiles::pixmapOf(Picture::Folder), Pictures::PlainFolderIcon());
        QCOMPARE(LinkedFiles::pixmapOf(Picture::Image), Pictures::ImageIcon());
        QCOMPARE(LinkedFiles::pixmapOf(Picture::PlainFile), Pictures::PlainFileIcon());
        QCOMPARE(LinkedFiles::pixmapOf(Picture::App), Pictures::AppIcon());
        QCOMPARE(LinkedFiles::pixmapOf(Picture::Web), Pictures::WebIcon());
        QCOMPARE(LinkedFiles::pixmapOf(Picture::RTF), Pictures::RTFIcon());
        QCOMPARE(LinkedFiles::pixmapOf(Picture::Music), Pictures::MusicIcon());
        QCOMPARE(LinkedFiles::pixmapOf(Picture::Email), Pictures::EmailIcon());
        // nine different pictures, so a wrong choice shows
        QSet<const QPixmap *> all;
        // Collects the pixmaps by address: if two kinds shared one pixmap, the set would hold
        // fewer than nine.
        for (Picture p : {Picture::Folder, Picture::Web, Picture::RTF, Picture::PDF, Picture::Music, Picture::App,
                          Picture::Email, Picture::Image, Picture::PlainFile}) {
            QVERIFY(LinkedFiles::pixmapOf(p) != nullptr);
            all.insert(LinkedFiles::pixmapOf(p));
        }
        QCOMPARE(all.size(), 9);
    }

    void droppedFolderFileAndOddExtension_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Picture>("picture");
        QTest::newRow("folder") << "Client Work" << true << "Client Work" << Picture::Folder;
        QTest::newRow("app folder") << "Tools.app" << true << "Tools.app" << Picture::App;
        QTest::newRow("file without extension") << "README" << false << "README" << Picture::PlainFile;
        QTest::newRow("odd extension") << "drawing.xcf" << false << "drawing.xcf" << Picture::PlainFile;
        QTest::newRow("pdf") << "Invoice 12.pdf" << false << "Invoice 12.pdf" << Picture::PDF;
    }
    void droppedFolderFileAndOddExtension()
    {
        QFETCH(QString, relative);
        QFETCH(bool, folder);
        QFETCH(QString, shown);
        QFETCH(Picture, picture);
        TempHome home;
        // The item is made on disk first, because a path alone, such as "Client Work", does not
        // say whether it is a folder or a file.
        const QString path = home.path() + "/stuff/" + relative;
        if (folder)
            QDir().mkpath(path);
        else
            makeFile(path);
        ResourcesTab tab;
        QVERIFY(tab.dropPaths({path}));
        QCOMPARE(tab.list->rowCount(), 1);
        QCOMPARE(tab.list->cell(0, 0), shown);
        // The full path sits in the second column, in the platform's own separators. The user sees
        // just the name, and that column has to stay hidden.
        QCOMPARE(tab.list->cell(0, 1), QDir::toNativeSeparators(path));
        QCOMPARE(tab.list->rowPicture(0), LinkedFiles::pixmapOf(picture));
        QVERIFY(tab.list->isColumnHidden(1));
    }

    // Of three items dropped together, the first alone becomes a link. Dropping the same file
    // again is not treated as a duplicate: it adds a second row equal to the first.
    void severalItemsAddTheFirstAndRepeatsAreKept()
    {
        TempHome home;
        const QString a = makeFile(home.path() + "/a.rtf");
        const QString b = makeFile(home.path() + "/b.txt");
        const QString c = makeFile(home.path() + "/c.png");
        ResourcesTab tab;
        QVERIFY(tab.dropPaths({a, b, c}));
        QCOMPARE(tab.list->rowCount(), 1);
        QCOMPARE(tab.list->cell(0, 0), QString("a.rtf"));
        QVERIFY(tab.dropPaths({a}));
        QCOMPARE(tab.list->rowCount(), 2);
        QCOMPARE(tab.list->rowCells(1), tab.list->rowCells(0));
    }

    void droppedTextAddsNothing()
    {
        ResourcesTab tab;
        QMimeData text;
        text.setText("just words");
        tab.drop(&text);
        QCOMPARE(tab.drops, 1);              // the list takes text drops...
        QCOMPARE(tab.list->rowCount(), 0);   // ...which add no link
        QMimeData web;
        web.setUrls({QUrl("https://example.com/x.pdf")});
        tab.drop(&web);   // a web address is no file or folder
        QCOMPARE(tab.list->rowCount(), 0);
    }

    void openingAnItemHandsItToTheSystem()
    {
        TempHome home;
        const QString file = makeFile(home.path() + "/docs/brief; rm -rf x.pdf");
        ResourcesTab tab;
        LinkedFiles::addItem(tab.list, file);
        tab.list->setSelectedRow(0);
        OpenedUrls opened;
        ScriptedDialogs dialogs;
        LinkedFiles::openSelected(tab.list, &tab.window);
        QCOMPARE(opened.urls.size(), 1);
        QVERIFY(opened.urls.first().isLocalFile());
        QCOMPARE(opened.urls.first().toLocalFile(), file);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void doubleClickWithoutSelectionDoesNothing()
    {
        ResourcesTab tab;
        tab.list->addRow({"gone.pdf", "/nowhere/gone.pdf"});
        tab.list->setSelectedRow(-1);
        OpenedUrls opened;
        ScriptedDialogs dialogs;
        LinkedFiles::openSelected(tab.list, &tab.window);
        QVERIFY(opened.urls.isEmpty());
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void missingItemIsReportedAndKept()
    {
        TempHome home;
        const QString file = makeFile(home.path() + "/moved.pdf");
        ResourcesTab tab;
        LinkedFiles::addItem(tab.list, file);
        QFile::remove(file);
        tab.list->setSelectedRow(0);
        OpenedUrls opened;
        ScriptedDialogs dialogs;
        dialogs.message("The item was not found. It may have been moved or deleted.");
        QObject::connect(tab.list, &ListBox::doubleClick, tab.list,
                         [&] { LinkedFiles::openSelected(tab.list, &tab.window); });
        // the user double-clicks the row
        const QRect cell = tab.list->visualItemRect(tab.list->item(0, 0));
        QTest::mouseDClick(tab.list->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(dialogs.seen().size(), 1);
        QCOMPARE(dialogs.seen().first().message, LinkedFiles::kNotFound);
        QVERIFY(opened.urls.isEmpty());
        QCOMPARE(tab.list->rowCount(), 1);
    }

    // Here the disk decides first. The folder exists, so its picture is both returned and set on
    // the row. The file old.pdf was never made, so the answer is null and the row has no picture,
    // although the name alone would give the PDF one.
    void storedLinkGetsAPictureOnlyWhileItsItemExists()
    {
        TempHome home;
        const QString folder = home.path() + "/Designs";
        QDir().mkpath(folder);
        ListBox list(nullptr, 2);
        list.addRow({"Designs", folder});
        list.addRow({"old.pdf", home.path() + "/old.pdf"});
        QCOMPARE(LinkedFiles::pictureForStoredLink(&list, 0), LinkedFiles::pixmapOf(Picture::Folder));
        QCOMPARE(list.rowPicture(0), LinkedFiles::pixmapOf(Picture::Folder));
        QCOMPARE(LinkedFiles::pictureForStoredLink(&list, 1), nullptr);
        QCOMPARE(list.rowPicture(1), nullptr);
    }

    void removingALinkLeavesTheItem()
    {
        TempHome home;
        const QString file = makeFile(home.path() + "/keep.txt");
        ResourcesTab tab;
        LinkedFiles::addItem(tab.list, file);
        tab.list->setSelectedRow(0);
        LinkedFiles::removeSelected(tab.list);
        QCOMPARE(tab.list->rowCount(), 0);
        QVERIFY(QFile::exists(file));
    }
};

HL_TEST(LinkedFilesTest)
#include "tst_linked_files.moc"
