// Mistakes in the preferences' code that no other test would notice: each
// case here fails when one plausible slip is made in the code it drives.
#include "preferences/header_image.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTest>

namespace {

QByteArray bmp(QRgb colour)
{
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

}

class SweepPreferencesTest : public QObject {
    Q_OBJECT

private slots:
    // A picture in the data folder of the chosen one's name and size but
    // other bytes is another picture: it stays, and the chosen one is kept
    // beside it under a name of its own.
    void aPictureOfTheSameSizeButOtherBytesIsNotTakenForTheChosenOne()
    {
        TempHome home;
        const QString data = home.path() + "/Data";
        const QByteArray red = bmp(qRgb(255, 0, 0));
        const QByteArray blue = bmp(qRgb(0, 0, 255));
        QCOMPARE(red.size(), blue.size());
        QVERIFY(red != blue);
        Fixture::write(data + "/logo.bmp", red);
        const QString chosen = Fixture::write(home.path() + "/Pictures/logo.bmp", blue);

        const HeaderImage::Choice c = HeaderImage::choose(chosen, data);
        QVERIFY2(c.ok, qPrintable(c.error));
        QCOMPARE(c.name, QString("logo (2).bmp"));
        QCOMPARE(Fixture::read(data + "/logo (2).bmp"), blue);
        QCOMPARE(Fixture::read(data + "/logo.bmp"), red);
    }
};

HL_TEST(SweepPreferencesTest)
#include "tst_sweep_preferences.moc"
