#include "app/prefs_file.h"

#include "app/folders.h"
#include "app/globals.h"
#include "app/list_file.h"
#include "app/safe_file.h"
#include "app/versioned_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace Prefs {
namespace {

// Nothing empties this text after a success, so it tells something only right after a failed read
// or write.
QString &errorText()
{
    static QString e;
    return e;
}

QString &otherVersionText()
{
    static QString kept;
    return kept;
}

VersionedWrite &lastWriteResult()
{
    static VersionedWrite r;
    return r;
}

// What a file whose lines `lines` name would lose at the next write.
QStringList unplacedKinds(const QByteArray &bytes, const QList<int> &lines)
{
    if (lines.isEmpty())
        return {};
    QStringList numbers;
    for (int n : lines)
        numbers << QString::number(n);
    QStringList kinds;
    if (QString::fromUtf8(bytes).toUtf8() != bytes)
        kinds << QStringLiteral("bytes that are not UTF-8 text");
    kinds << QStringLiteral("lines Hourloom would write otherwise (%1)").arg(numbers.join(QStringLiteral(", ")));
    return kinds;
}

// The preferences file as this run read or last wrote it.
FileVersion &fileVersion()
{
    static FileVersion version;
    return version;
}

// Single-line settings: a line end would split the file's line, so it
// becomes a blank.
QString oneLine(QString text)
{
    // The pair goes first: "a\r\nb" becomes "a b", where replacing the single characters first
    // would leave two blanks.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Keeps the footer on one line of the file by putting the marker in place of each line end;
// apply() turns the markers back into "\n". A "\r\n" pair is replaced first so that it gives one
// marker, not two.
QString footerLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(kFooterLineEnd));
    text.replace(QLatin1Char('\r'), QLatin1String(kFooterLineEnd));
    text.replace(QLatin1Char('\n'), QLatin1String(kFooterLineEnd));
    return text;
}

// Text that is empty, not a number or too large for 64 bits gives 0, so a damaged or short file
// still yields a value.
qint64 integer(const QString &line)
{
    bool ok = false;
    const qint64 v = line.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// Clamps before narrowing to int, so QColor gets a part in its valid range: "300" gives 255, "-5"
// gives 0 and "abc" gives 0.
int component(const QString &line)
{
    return int(qBound(qint64(0), integer(line), qint64(255)));
}

// Only the name of a file inside the data folder: never a path that leads
// elsewhere.
QString fileNamePart(const QString &text)
{
    // "../other/logo.png" is cut to "logo.png". A bare "." or ".." survives fileName(), hence the
    // separate test below.
    QString name = QFileInfo(text).fileName();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name.clear();
    return name;
}

}

QString filePath()
{
    if (gDataFolder.isEmpty())
        return {};
    return QDir(gDataFolder).filePath(QLatin1String(kFileName));
}

QByteArray serialize()
{
    // The order here is the file format: the first entry is line(1) in apply(), the last is
    // line(23).
    const QStringList lines = {
        QString::number(gInvoiceNumber),
        gOpenInvoice ? QStringLiteral("true") : QStringLiteral("false"),
        oneLine(gInvoiceFolder),
        oneLine(gName),
        oneLine(gStreetAddress),
        oneLine(gCity_Code),
        oneLine(gPhone),
        oneLine(gEmail),
        oneLine(gCompanyName),
        QString::number(gInvoiceColour.red()),
        QString::number(gInvoiceColour.green()),
        QString::number(gInvoiceColour.blue()),
        footerLine(gFooterText),
        oneLine(gCurrency),
        oneLine(gDefaultRate),
        QString::number(gMinTime),
        QString::number(gFSize),
        oneLine(gHeaderfont),
        QString::number(gSortCol),
        QString::number(gSessionWindowColour.red()),
        QString::number(gSessionWindowColour.green()),
        QString::number(gSessionWindowColour.blue()),
        oneLine(gInvoiceImageName),
    };
    QByteArray out;
    for (const QString &l : lines) {
        out += l.toUtf8();
        out += '\n';
    }
    return out;
}

void apply(const QByteArray &bytes, QList<int> *unplacedLines)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    auto line = [&](int n) { return lines.value(n - 1); };   // numbered from 1

    gInvoiceNumber = integer(line(1));
    gOpenInvoice = line(2).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    gInvoiceFolder = line(3);
    gName = line(4);
    gStreetAddress = line(5);
    gCity_Code = line(6);
    gPhone = line(7);
    gEmail = line(8);
    gCompanyName = line(9);
    gInvoiceColour = QColor(component(line(10)), component(line(11)), component(line(12)));
    gFooterText = line(13).replace(QLatin1String(kFooterLineEnd), QLatin1String("\n"));
    gCurrency = line(14);
    gDefaultRate = line(15);
    gMinTime = integer(line(16));
    gFSize = integer(line(17));
    gHeaderfont = line(18);
    gSortCol = integer(line(19));
    gSessionWindowColour = QColor(component(line(20)), component(line(21)), component(line(22)));
    gInvoiceImageName = fileNamePart(line(23));

    if (!unplacedLines)
        return;
    unplacedLines->clear();
    const QByteArray written = serialize();
    const QList<QByteArrayView> in = ListFile::linesWithEnds(bytes), out = ListFile::linesWithEnds(written);
    for (qsizetype i = 0; i < in.size(); ++i)
        if (i >= out.size() || in.at(i) != out.at(i))
            *unplacedLines << int(i + 1);
}

QString lastError()
{
    return errorText();
}

QString lastOtherVersion()
{
    return otherVersionText();
}

const VersionedWrite &lastWrite()
{
    return lastWriteResult();
}

void forgetVersion()
{
    fileVersion().forget();
}

}

void gOpenPrefs()
{
    const QString path = Prefs::filePath();
    QByteArray bytes;
    QString reason;
    QList<int> unplacedLines;
    const ListFile::ReadResult read = ListFile::readFile(path, &bytes, &reason);
    switch (read) {
    case ListFile::ReadResult::Missing:
        break;
    case ListFile::ReadResult::Unreadable:
        gQuiting = true;
        Prefs::errorText() = reason;
        break;
    case ListFile::ReadResult::Read:
        Prefs::apply(bytes, &unplacedLines);
        if (!gInvoiceImageName.isEmpty()) {
            const QString image = Folders::child(gDataFolder, gInvoiceImageName);
            QByteArray picture;
            if (QFileInfo(image).isFile() && SafeFile::readAll(image, &picture).ok)
                gInvoiceImage = QImage::fromData(picture);   // stays null when it is no picture
        }
        break;
    }
    if (gCurrency.isEmpty())
        gCurrency = QStringLiteral("$");
    // The preferences window shows "50" for an empty default rate; new
    // projects start with that same rate before the window is ever opened.
    if (gDefaultRate.isEmpty())
        gDefaultRate = QStringLiteral("50");
    if (read == ListFile::ReadResult::Unreadable)
        Prefs::fileVersion().forget();
    else
        Prefs::fileVersion().remember(bytes, Prefs::serialize(), Prefs::unplacedKinds(bytes, unplacedLines));
}

bool gSavePrefs(bool asked)
{
    Prefs::otherVersionText().clear();
    Prefs::lastWriteResult() = VersionedWrite();
    if (gQuiting)
        return false;
    const QString path = Prefs::filePath();
    if (path.isEmpty()) {
        Prefs::errorText() = QStringLiteral("there is no data folder");
        return false;
    }
    const VersionedWrite r =
        VersionedFile::write(path, Prefs::serialize(), Prefs::fileVersion(),
                             asked ? VersionedFile::Unchanged::WriteMine : VersionedFile::Unchanged::KeepTheirs);
    if (!r.ok()) {
        Prefs::errorText() = r.error;
        return false;
    }
    Prefs::otherVersionText() = r.otherVersion;
    Prefs::lastWriteResult() = r;
    return true;
}
