// The named pictures and the drop file type.
#include "app/pictures.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

namespace {
using Accessor = const QPixmap *(*)();

// One picture as the tests see it. The name serves as the test's tag, as the key for byName() and,
// with .svg added, as the file name in the resources, so it must match in upper and lower case.
struct Named {
    const char *name;
    Accessor get;
    QSize size;   // the size in points of the place that shows it
};

// The list is built at the first call and then shared. It holds the accessor functions and not
// their results, so building it loads no picture. A picture added to the resources needs a row
// here, or the test that compares the two fails.
const QList<Named> &everyPicture()
{
    static const QList<Named> all = {
        {"HourloomWords2", Pictures::HourloomWords2, {495, 113}},
        {"HourloomIconNoComputer2", Pictures::HourloomIconNoComputer2, {304, 292}},
        {"HourloomIconNoComputer22", Pictures::HourloomIconNoComputer22, {132, 132}},
        {"invoiceIconSM", Pictures::invoiceIconSM, {64, 66}},
        {"invoiceIconSMDark2", Pictures::invoiceIconSMDark2, {64, 66}},
        {"invoiceIcon", Pictures::invoiceIcon, {32, 33}},
        {"FolderIconPlus48", Pictures::FolderIconPlus48, {48, 48}},
        {"FolderIconPlus48D", Pictures::FolderIconPlus48D, {48, 48}},
        {"FolderIconMinus48", Pictures::FolderIconMinus48, {48, 48}},
        {"FolderIconMinus48D", Pictures::FolderIconMinus48D, {48, 48}},
        {"reportPlain", Pictures::reportPlain, {44, 48}},
        {"reportPlain2D", Pictures::reportPlain2D, {44, 48}},
        {"UserPlus48", Pictures::UserPlus48, {48, 48}},
        {"UserPlus48D", Pictures::UserPlus48D, {48, 48}},
        {"Userminus48", Pictures::Userminus48, {48, 48}},
        {"UserMinus48D", Pictures::UserMinus48D, {48, 48}},
        {"list", Pictures::list, {48, 48}},
        {"listD", Pictures::listD, {48, 48}},
        {"importClient", Pictures::importClient, {48, 48}},
        {"importClientD", Pictures::importClientD, {48, 48}},
        {"invoiceSent", Pictures::invoiceSent, {48, 48}},
        {"invoiceSentD", Pictures::invoiceSentD, {48, 48}},
        {"FolderIconPlus128", Pictures::FolderIconPlus128, {131, 100}},
        {"clockIcon", Pictures::clockIcon, {24, 24}},
        {"holdIcon", Pictures::holdIcon, {24, 24}},
        {"sentIcon", Pictures::sentIcon, {24, 24}},
        {"overdueIcon", Pictures::overdueIcon, {24, 24}},
        {"paidIcon", Pictures::paidIcon, {24, 24}},
        {"PlainFolderIcon", Pictures::PlainFolderIcon, {20, 20}},
        {"AppIcon", Pictures::AppIcon, {20, 20}},
        {"WebIcon", Pictures::WebIcon, {20, 20}},
        {"RTFIcon", Pictures::RTFIcon, {20, 20}},
        {"PDFIcon", Pictures::PDFIcon, {20, 20}},
        {"MusicIcon", Pictures::MusicIcon, {20, 20}},
        {"EmailIcon", Pictures::EmailIcon, {20, 20}},
        {"ImageIcon", Pictures::ImageIcon, {20, 20}},
        {"PlainFileIcon", Pictures::PlainFileIcon, {20, 20}},
    };
    return all;
}

// Mean lightness and colourfulness of the opaque part of a picture.
struct Look {
    double lightness = 0;
    double saturation = 0;
};
// Adds up both values over the pixels that count and divides by their number. Each counted pixel
// weighs the same, however opaque it is. Both results lie between 0 and 1.
Look lookOf(const QPixmap &pm)
{
    const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    double weight = 0;
    Look look;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Pixels less than half opaque are left out. Otherwise a clear background, often
            // stored as black, would pull the mean lightness towards 0 and hide the difference
            // between two drawings.
            if (c.alphaF() < 0.5)
                continue;
            look.lightness += c.lightnessF();
            look.saturation += c.hslSaturationF();
            weight += 1;
        }
    // A picture with no opaque pixel keeps 0 for both values instead of dividing by zero.
    if (weight > 0) {
        look.lightness /= weight;
        look.saturation /= weight;
    }
    return look;
}

// The comparison is exact, upper and lower case included. An unknown name gives null, which the
// caller must check before it uses the picture.
const QPixmap *byName(const QString &name)
{
    for (const Named &n : everyPicture())
        if (name == QLatin1String(n.name))
            return n.get();
    return nullptr;
}
}

// Qt Test keeps table values in QVariant, which needs this function pointer type declared as a
// metatype. It has to stand before the first use in addColumn and QFETCH.
Q_DECLARE_METATYPE(Accessor)

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void everyPictureLoadsOnceAtItsSize_data()
    {
        QTest::addColumn<Accessor>("get");
        QTest::addColumn<QSize>("size");
        for (const Named &n : everyPicture())
            QTest::newRow(n.name) << n.get << n.size;
    }
    void everyPictureLoadsOnceAtItsSize()
    {
        QFETCH(Accessor, get);
        QFETCH(QSize, size);
        const QPixmap *first = get();
        QVERIFY(first != nullptr);
        QVERIFY(!first->isNull());
        // The size is compared in points, after dividing by the pixmap's device pixel ratio. A
        // picture of 128 by 132 pixels at ratio 2 counts as 64 by 66.
        QCOMPARE(first->deviceIndependentSize().toSize(), size);
        // The counter is shared by all pictures and keeps growing, so only the difference counts.
        // It is read after the first call, which may have had to load the picture; the second call
        // must return the same address without another lookup.
        const int before = Pictures::internal::lookups();
        QCOMPARE(get(), first);
        QCOMPARE(Pictures::internal::lookups(), before);
        // Not an empty drawing: a good part of it is painted.
        const QImage img = first->toImage().convertToFormat(QImage::Format_ARGB32);
        int painted = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                painted += qAlpha(img.pixel(x, y)) > 128;
        // More than a tenth of the pixels must be over half opaque. For 48 by 48 pixels that is
        // 2304 / 10 = 230, so at least 231. The number found is printed on failure.
        QVERIFY2(painted > img.width() * img.height() / 10, qPrintable(QString::number(painted)));
    }

    // The comparison works in both directions: a picture without a file fails, and so does a file
    // without a row in the table. Both lists are sorted first because the table follows its own
    // order.
    void theResourcesHoldExactlyTheNamedPictures()
    {
        QStringList expected;
        for (const Named &n : everyPicture())
            expected << QLatin1String(n.name) + QStringLiteral(".svg");
        QStringList present = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
        expected.sort();
        present.sort();
        QCOMPARE(present, expected);
    }

    void namesAreExact_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("small m, normal") << "Userminus48" << true;
        QTest::newRow("capital M, pressed") << "UserMinus48D" << true;
        // The two delete-client pictures differ in the case of their m, so each spelling exists in
        // only one of the two states. These rows keep a lookup that ignores case, or one that just
        // adds a D, from passing.
        QTest::newRow("capital M, normal") << "UserMinus48" << false;
        QTest::newRow("small m, pressed") << "Userminus48D" << false;
        QTest::newRow("report pressed") << "reportPlain2D" << true;
        QTest::newRow("report plus D") << "reportPlainD" << false;
        QTest::newRow("invoice pressed") << "invoiceIconSMDark2" << true;
        QTest::newRow("invoice plus D") << "invoiceIconSMD" << false;
        QTest::newRow("with extension") << "clockIcon.png" << false;
    }
    void namesAreExact()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        // A fresh empty slot for each row makes load() search for the name rather than answer from
        // a picture found earlier.
        const QPixmap *slot = nullptr;
        QCOMPARE(Pictures::internal::load(slot, name.toLatin1().constData()) != nullptr, exists);
    }

    void pressedPicturesAreDarkerVersions_data()
    {
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("greyed");
        QTest::newRow("new project") << "FolderIconPlus48"
                                     << "FolderIconPlus48D" << false;
        QTest::newRow("delete projects") << "FolderIconMinus48"
                                         << "FolderIconMinus48D" << true;
        QTest::newRow("report") << "reportPlain"
                                << "reportPlain2D" << false;
        QTest::newRow("add client") << "UserPlus48"
                                    << "UserPlus48D" << false;
        QTest::newRow("delete client") << "Userminus48"
                                       << "UserMinus48D" << true;
        QTest::newRow("client list") << "list"
                                     << "listD" << false;
        QTest::newRow("import") << "importClient"
                                << "importClientD" << false;
        QTest::newRow("e-mail") << "invoiceSent"
                                << "invoiceSentD" << false;
        QTest::newRow("invoice") << "invoiceIconSM"
                                 << "invoiceIconSMDark2" << false;
    }
    void pressedPicturesAreDarkerVersions()
    {
        QFETCH(QString, normal);
        QFETCH(QString, pressed);
        QFETCH(bool, greyed);
        const QPixmap *up = byName(normal);
        const QPixmap *down = byName(pressed);
        QVERIFY(up && down);
        QVERIFY(up != down);
        QCOMPARE(down->size(), up->size());
        const Look a = lookOf(*up);
        const Look b = lookOf(*down);
        if (greyed) {
            // Also the disabled look: without colour.
            QVERIFY2(b.saturation < 0.1, qPrintable(QString::number(b.saturation)));
            QVERIFY(a.saturation > 0.3);
        } else {
            QVERIFY2(b.lightness < a.lightness - 0.08,
                     qPrintable(QStringLiteral("%1 vs %2").arg(b.lightness).arg(a.lightness)));
        }
    }

    // Addresses are compared here, not contents. Repeated calls must give the same pointer and
    // different pictures different ones, so that code can tell by the pointer which picture is
    // set.
    void aBackdropIsTheSamePictureAsLaterCalls()
    {
        const QPixmap *backdrop = Pictures::listD();
        QCOMPARE(Pictures::listD(), backdrop);
        QVERIFY(Pictures::list() != backdrop);
        QVERIFY(Pictures::Userminus48() != Pictures::UserMinus48D());
    }

    void aMissingPictureIsSoughtAgainAtEveryCall()
    {
        const QPixmap *slot = nullptr;
        const int before = Pictures::internal::lookups();
        QCOMPARE(Pictures::internal::load(slot, "NoSuchPicture"), nullptr);
        QCOMPARE(Pictures::internal::load(slot, "NoSuchPicture"), nullptr);
        QCOMPARE(slot, nullptr);
        QCOMPARE(Pictures::internal::lookups(), before + 2);

        const QPixmap *other = nullptr;
        QCOMPARE(Pictures::internal::load(slot, "NoSuchPicture"), Pictures::internal::load(other, "NeitherThisOne"));
    }

    // The slot belongs to the caller and is the whole memory of load(): the first call fills it
    // and the second answers from it, so the counter rises by 1. A local slot keeps this test
    // independent of whether the paidIcon accessor has already been used.
    void aFoundPictureIsReadOnlyOnce()
    {
        const QPixmap *slot = nullptr;
        const int before = Pictures::internal::lookups();
        const QPixmap *first = Pictures::internal::load(slot, "paidIcon");
        QVERIFY(first != nullptr);
        QCOMPARE(slot, first);
        QCOMPARE(Pictures::internal::load(slot, "paidIcon"), first);
        QCOMPARE(Pictures::internal::lookups(), before + 1);
    }

    void allFilesIsFoundByNameInAnyCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("as the linked-files list names it") << "allfiles" << true;
        QTest::newRow("as registered") << "AllFiles" << true;
        QTest::newRow("shouting") << "ALLFILES" << true;
        QTest::newRow("other") << "images" << false;
        QTest::newRow("empty") << "" << false;
    }
    void allFilesIsFoundByNameInAnyCase()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        // Called for each row, so it runs many times in one program and has to bear repetition.
        FileTypeGroup2::_Initialize();
        const FileType *t = FileTypeGroup2::lookup(name);
        QCOMPARE(t != nullptr, found);
        // The address is compared, so lookup() must hand out the one shared record and not an
        // equal copy.
        if (found)
            QCOMPARE(t, &FileTypeGroup2::AllFiles());
    }

    void allFilesIsOneRecordWithItsFields()
    {
        // Run twice on purpose: a second call must neither replace the record nor change its
        // fields.
        FileTypeGroup2::_Initialize();
        FileTypeGroup2::_Initialize();
        const FileType &t = FileTypeGroup2::AllFiles();
        QCOMPARE(&FileTypeGroup2::AllFiles(), &t);
        QCOMPARE(t.name, QString("AllFiles"));
        QVERIFY(t.extensions.isEmpty());
        QVERIFY(t.macType.isEmpty());
        QVERIFY(t.macCreator.isEmpty());
        QVERIFY(t.mimeType.isEmpty());
        QVERIFY(t.conformsTo.isEmpty());
        QVERIFY(t.uniformTypeIdentifier.isEmpty());
        QVERIFY(t.imported);
    }

    void allFilesAcceptsEveryItem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("folder");
        QTest::newRow("folder") << "Photos" << true;
        QTest::newRow("folder with a dot") << "Photos.2024" << true;
        QTest::newRow("application") << "Tools.app" << true;
        QTest::newRow("no extension") << "README" << false;
        QTest::newRow("unusual extension") << "drawing.xq7z" << false;
        QTest::newRow("pdf") << "Report.PDF" << false;
        QTest::newRow("hidden file") << ".profile" << false;
    }
    // The items are really made on disk because accepts() looks at a QFileInfo, and a path that
    // does not exist is refused even by AllFiles. The file object closes at the end of its block,
    // before the check.
    void allFilesAcceptsEveryItem()
    {
        QFETCH(QString, item);
        QFETCH(bool, folder);
        QTemporaryDir dir;
        const QString path = dir.filePath(item);
        if (folder) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(FileTypeGroup2::AllFiles().accepts(QFileInfo(path)));
    }

    void aTypeWithExtensionsTakesOnlyThose()
    {
        QTemporaryDir dir;
        for (const char *n : {"a.PDF", "b.txt", "c"}) {
            QFile f(dir.filePath(QLatin1String(n)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        FileType pdf;
        pdf.name = QStringLiteral("Pdf");
        // The list is split at the semicolon, and the space after it must not matter. Case is
        // ignored: "a.PDF" matches ".pdf". A name with no extension, such as "c", matches nothing
        // in the list.
        pdf.extensions = QStringLiteral(".pdf; .ai");
        QVERIFY(pdf.accepts(QFileInfo(dir.filePath("a.PDF"))));
        QVERIFY(!pdf.accepts(QFileInfo(dir.filePath("b.txt"))));
        QVERIFY(!pdf.accepts(QFileInfo(dir.filePath("c"))));
        // This file was never created. AllFiles takes items of every kind, but they have to exist.
        QVERIFY(!FileTypeGroup2::AllFiles().accepts(QFileInfo(dir.filePath("gone.pdf"))));
    }
};

HL_TEST(PicturesTest)
#include "tst_pictures.moc"
