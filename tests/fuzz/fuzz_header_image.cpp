// The invoice header picture: whatever bytes the chosen file holds, choosing
// it either refuses it (no picture: nothing is written into the data folder)
// or keeps a copy of exactly those bytes in the data folder, and the copy
// that the next start loads (through the preferences file) is the picture
// that was chosen, pixel for pixel.
#include "app/globals.h"
#include "app/prefs_file.h"
#include "preferences/header_image.h"
#include "tests/fuzz/fuzz_check.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
QStringList itemsOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QTemporaryDir home;
    const QString dataFolder = home.filePath("Data");
    QDir().mkpath(dataFolder);
    const QString chosen = home.filePath("picture.png");
    const QByteArray bytes = Fuzz::bytes(data, size);
    {
        QFile f(chosen);
        Fuzz::expect(f.open(QIODevice::WriteOnly), "the chosen file can be written");
        f.write(bytes);
    }

    const HeaderImage::Choice c = HeaderImage::choose(chosen, dataFolder);
    if (!c.ok) {
        Fuzz::expect(itemsOf(dataFolder).isEmpty(), "a refused picture writes nothing");
        return 0;
    }
    Fuzz::expect(!c.image.isNull(), "a chosen picture has an image");
    Fuzz::expect(itemsOf(dataFolder) == QStringList{c.name}, "one copy and nothing else");
    Fuzz::expectSame(read(QDir(dataFolder).filePath(c.name)), bytes, "the copy holds the chosen bytes");

    // The next start: the preferences name the copy, and it is loaded.
    Globals::resetAll();
    gDataFolder = dataFolder;
    gInvoiceImageName = c.name;
    const QByteArray prefs = Prefs::serialize();
    {
        QFile f(QDir(dataFolder).filePath("Preferences"));
        Fuzz::expect(f.open(QIODevice::WriteOnly), "the preferences can be written");
        f.write(prefs);
    }
    Globals::resetAll();
    gDataFolder = dataFolder;
    gOpenPrefs();
    Fuzz::expect(!gQuiting, "the preferences are read");
    Fuzz::expectSame(gInvoiceImageName, c.name, "the start finds the copy's name");
    Fuzz::expectSame(gInvoiceImage.size(), c.image.size(), "the start loads the chosen picture");
    Fuzz::expectSame(gInvoiceImage.convertToFormat(QImage::Format_ARGB32),
                     c.image.convertToFormat(QImage::Format_ARGB32), "the same pixels");
    Globals::resetAll();
    return 0;
}
