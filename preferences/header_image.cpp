#include "preferences/header_image.h"

#include "app/folders.h"
#include "app/prefs_file.h"
#include "app/safe_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace HeaderImage {
namespace {

bool reserved(const QString &name)
{
    return name == QLatin1String(Prefs::kFileName) || name == QLatin1String("Clients");
}

// A name that stays on one line of the preferences file and inside the data
// folder.
QString safeName(QString name)
{
    // Line breaks and slashes become spaces; a name that is then blank, or is one of the two
    // folder shorthands, gives way to a fixed one.
    name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    name.replace(QLatin1Char('/'), QLatin1Char(' '));
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("Header image");
    return name;
}

bool holds(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != bytes.size())
        return false;
    QByteArray there;
    return SafeFile::readAll(path, &there).ok && there == bytes;
}

// "logo.png" with 2 gives "logo (2).png" and "a.tar.gz" gives "a.tar (2).gz". Without a suffix, or
// with nothing before it as in ".png", the number goes at the end: ".png (2)".
QString numbered(const QString &name, int n)
{
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix();
    if (base.isEmpty() || suffix.isEmpty())
        return QStringLiteral("%1 (%2)").arg(name).arg(n);
    return QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(suffix);
}

}

QString copyName(const QString &dataFolder, const QString &fileName, const QByteArray &bytes)
{
    const QString name = safeName(fileName);
    const QDir dir(dataFolder);
    auto usable = [&](const QString &candidate) {
        if (reserved(candidate))
            return false;
        const QString path = Folders::child(dir.path(), candidate);
        const QFileInfo info(path);
        return (!info.exists() && !info.isSymLink()) || holds(path, bytes);
    };
    if (usable(name))
        return name;
    for (int n = 2;; ++n) {
        const QString candidate = numbered(name, n);
        if (usable(candidate))
            return candidate;
    }
}

Choice choose(const QString &chosen, const QString &dataFolder)
{
    const QString chosenPath = Folders::outsidePath(chosen);
    Choice c;
    QFile in(chosenPath);
    // Far beyond any header picture: not read into memory at all.
    constexpr qint64 kLargest = qint64(256) * 1024 * 1024;
    if (QFileInfo(chosenPath).size() > kLargest || !in.open(QIODevice::ReadOnly)) {
        c.notAPicture = true;   // cannot be opened: as good as no picture
        return c;
    }
    in.close();
    // A read that fails part-way is no smaller picture: nothing is copied.
    QByteArray bytes;
    const SafeFile::ReadResult read = SafeFile::readAll(chosenPath, &bytes);
    if (!read.ok) {
        c.error = QStringLiteral("The picture could not be read: %1").arg(read.error);
        return c;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    c.image = reader.read();
    if (c.image.isNull()) {
        c.notAPicture = true;
        return c;
    }
    if (dataFolder.isEmpty() || !QFileInfo(dataFolder).isDir()) {
        c.error = QStringLiteral("There is no data folder to keep the picture in.");
        return c;
    }

    const QString chosenName = QFileInfo(chosenPath).fileName();
    // A file chosen from the data folder itself is the copy already.
    if (QFileInfo(chosenPath).absolutePath() == QFileInfo(dataFolder).absoluteFilePath()
        || QFileInfo(QFileInfo(chosenPath).absolutePath()).canonicalFilePath()
            == QFileInfo(dataFolder).canonicalFilePath()) {
        if (!reserved(chosenName)) {
            c.name = chosenName;
            c.ok = true;
            return c;
        }
    }

    c.name = copyName(dataFolder, chosenName, bytes);
    const QString target = Folders::child(dataFolder, c.name);
    if (QFileInfo::exists(target)) {
        c.ok = true;   // the same picture is there already
        return c;
    }
    const SafeFile::Result copied = SafeFile::replace(target, bytes);
    if (!copied.ok) {
        c.error = QStringLiteral("The picture could not be copied into the data folder: %1").arg(copied.error);
        c.name.clear();
        return c;
    }
    c.ok = true;
    return c;
}

// A 1060 by 270 picture in a 251 by 68 preview gives min(0.2368, 0.2519) = 0.2368, so it is drawn
// 251 wide and about 64 high. An empty picture gives 0 and avoids dividing by zero.
double previewScale(int w, int h, int W, int H)
{
    if (w <= 0 || h <= 0)
        return 0.0;
    return std::min(double(W) / double(w), double(H) / double(h));
}

}
