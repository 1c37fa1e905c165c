// The folder walk under the data move and the start-up clean-up: every
// item at every depth, each folder before what it holds, and a copy that
// differs anywhere is told apart.
#include "app/folder_tree.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDir>
#include <QSet>
#include <QTest>

namespace {

QByteArray bytesOf(const QString &path)
{
    return QFile::encodeName(path);
}

// A program folder and its copy, alike: "from/Hourloom" and "to/Hourloom".
struct TwoTrees {
    QString original, copy;
};
TwoTrees twoLikeTrees(const TempHome &home)
{
    const TwoTrees t{home.path() + "/from/Hourloom", home.path() + "/to/Hourloom"};
    for (const QString &root : {t.original, t.copy})
        Fixture::write(root + "/Data/Clients", "Acme@#@\n");
    return t;
}

}

class SweepFolderTreeTest : public QObject {
    Q_OBJECT
private slots:
    void everyItemAtEveryDepth()
    {
        TempHome home;
        const QString root = home.path() + "/Hourloom";
        Fixture::write(root + "/Data/Clients", "Acme@#@\n");
        Fixture::write(root + "/Data/pictures/old/logo.png", "png");
        Fixture::write(root + "/0|2024-03-05|Acme|Website|100001", "#####\n");
        const FolderTree::Listing l = FolderTree::list(bytesOf(root));
        QVERIFY2(l.ok, qPrintable(l.error));
        QStringList seen;
        for (const FolderTree::Item &item : l.items)
            seen << QString::fromUtf8(item.relative);
        seen.sort();
        QCOMPARE(seen,
                 QStringList({"0|2024-03-05|Acme|Website|100001", "Data", "Data/Clients", "Data/pictures",
                              "Data/pictures/old", "Data/pictures/old/logo.png"}));
        // Each folder comes before what it holds.
        QSet<QByteArray> listed;
        for (const FolderTree::Item &item : l.items) {
            const qsizetype slash = item.relative.lastIndexOf('/');
            if (slash > 0)
                QVERIFY2(listed.contains(item.relative.left(slash)), item.relative.constData());
            listed.insert(item.relative);
        }
    }

    void aCopyWhoseLinkPointsElsewhereDiffers()
    {
        TempHome home;
        const auto [original, copy] = twoLikeTrees(home);
        QVERIFY(QFile::link("Clients", original + "/Data/picture"));
        QVERIFY(QFile::link("Clients", copy + "/Data/picture"));
        QCOMPARE(FolderTree::difference(bytesOf(original), bytesOf(copy)), QString());
        QVERIFY(QFile::remove(copy + "/Data/picture"));
        QVERIFY(QFile::link("Elsewhere", copy + "/Data/picture"));
        QCOMPARE(FolderTree::difference(bytesOf(original), bytesOf(copy)),
                 QStringLiteral("The link %1 points elsewhere in the copy.").arg(original + "/Data/picture"));
    }

    void aCopyHoldingMoreThanItsOriginalDiffers()
    {
        TempHome home;
        const auto [original, copy] = twoLikeTrees(home);
        Fixture::write(copy + "/Data/Stray", "x");
        QCOMPARE(FolderTree::difference(bytesOf(original), bytesOf(copy)),
                 QStringLiteral("%1 is not in the original.").arg(copy + "/Data/Stray"));
    }
};

HL_TEST(SweepFolderTreeTest)
#include "tst_sweep_folder_tree.moc"
