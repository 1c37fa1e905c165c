#include "app/dialogs.h"
#include "app/list_box.h"
#include "app/list_file.h"
#include "app/versioned_file.h"

#include <QComboBox>
#include <QDir>
#include <QSet>

namespace {
// Tells the user, once per file and run, that a list file could not be read.
void reportUnreadable(const QString &file, const QString &reason)
{
    static QSet<QString> told;
    if (told.contains(file))
        return;
    told.insert(file);
    qWarning("Hourloom: cannot read %s: %s", qPrintable(file), qPrintable(reason));
    Dialogs::warning(nullptr, QStringLiteral("The file \u201C%1\u201D could not be read.").arg(file),
                     QStringLiteral("%1. The file will not be changed while Hourloom runs.").arg(reason));
}

// Tells the user that a list file could not be written, once for each
// problem until a write of that file works again; the file kept its bytes.
QSet<QString> &toldUnwritable()
{
    static QSet<QString> told;
    return told;
}

void reportUnwritable(const QString &file, const QString &reason)
{
    const QString key = file + QLatin1Char('\n') + reason;
    if (toldUnwritable().contains(key))
        return;
    toldUnwritable().insert(key);
    qWarning("Hourloom: cannot write %s: %s", qPrintable(file), qPrintable(reason));
    Dialogs::warning(nullptr, QStringLiteral("The file \u201C%1\u201D could not be saved.").arg(file),
                     QStringLiteral("%1 The file keeps what it held before.").arg(reason));
}

bool read(const QString &file, QByteArray *bytes)
{
    QString reason;
    switch (ListFile::readFile(file, bytes, &reason)) {
    case ListFile::ReadResult::Read:
        return true;
    case ListFile::ReadResult::Missing:
        return false;
    case ListFile::ReadResult::Unreadable:
        reportUnreadable(file, reason);
        return false;
    }
    return false;
}
}

namespace {
QByteArray listBytes(const ListBox *list)
{
    QList<QStringList> rows;
    rows.reserve(list->rowCount());
    for (int r = 0; r < list->rowCount(); ++r)
        rows << list->rowCells(r);
    return ListFile::serialize(rows);
}

// The end of a write of a list file: a failure is told, a success lets the
// same problem be told again the next time it comes.
bool written(const QString &file, bool ok, const QString &reason, bool toldUnreadable)
{
    if (!ok) {
        // Nothing to tell while quitting after an unreadable preferences
        // file, or for a file the user was told cannot be read.
        if (!reason.isEmpty() && !toldUnreadable)
            reportUnwritable(file, reason);
        return false;
    }
    const QString key = file + QLatin1Char('\n');
    toldUnwritable().removeIf([&](const QString &told) { return told.startsWith(key); });
    return true;
}
}

bool gSaveListbox(ListBox *list, const QString &file)
{
    if (!list)
        return false;
    QString reason;
    const bool ok = ListFile::writeFile(file, listBytes(list), &reason);
    return written(file, ok, reason, ListFile::isProtected(file));
}

bool gSaveListbox(ListBox *list, const QString &file, FileVersion &version)
{
    if (!list)
        return false;
    const bool toldUnreadable = ListFile::isProtected(file);
    const VersionedWrite r = VersionedFile::write(file, listBytes(list), version);
    gTellKept(file, r);
    return written(file, r.ok(), r.error, toldUnreadable);
}

namespace {
// The list's rows become the file's; false (the list left as it was) when
// the file is missing or cannot be read.
bool load(ListBox *list, const QString &file, QByteArray *bytes, QStringList *unplaced = nullptr)
{
    if (!read(file, bytes))
        return false;
    list->deleteAllRows();
    list->addRows(ListFile::parse(*bytes, list->columnCount(), unplaced));
    return true;
}
}

void gLoadListbox(ListBox *list, const QString &file)
{
    QByteArray bytes;
    if (list)
        load(list, file, &bytes);
}

void gLoadListbox(ListBox *list, const QString &file, FileVersion &version)
{
    if (!list)
        return;
    QByteArray bytes;
    QStringList unplaced;
    if (!load(list, file, &bytes, &unplaced) && ListFile::isProtected(file)) {
        version.forget();   // never written over anyway
        return;
    }
    // What the list writes while nothing changes, which need not be the
    // file's own bytes (other line ends, extra fields): the file as it was
    // is kept before it is first written over.
    version.remember(bytes, listBytes(list), unplaced);
}

void gTellOtherVersion(const QString &file, const QString &otherVersion)
{
    if (otherVersion.isEmpty())
        return;
    qWarning("Hourloom: %s was changed elsewhere; that version was kept as %s", qPrintable(file),
             qPrintable(otherVersion));
    Dialogs::warning(nullptr,
                     QStringLiteral("The file \u201C%1\u201D was changed by another program or on another "
                                    "computer.")
                         .arg(QDir::toNativeSeparators(file)),
                     QStringLiteral("Hourloom saved its own version; the other version was kept as \u201C%1\u201D.")
                         .arg(QDir::toNativeSeparators(otherVersion)));
}

void gTellKept(const QString &file, const VersionedWrite &r)
{
    gTellOtherVersion(file, r.otherVersion);
    if (r.keptAsItWas.isEmpty())
        return;
    qWarning("Hourloom: %s held content it cannot write back; it was kept as %s", qPrintable(file),
             qPrintable(r.keptAsItWas));
    Dialogs::warning(nullptr,
                     QStringLiteral("The file \u201C%1\u201D held content Hourloom cannot show.")
                         .arg(QDir::toNativeSeparators(file)),
                     QStringLiteral("Before it was saved, the file as it was was kept as \u201C%1\u201D. It held %2.")
                         .arg(QDir::toNativeSeparators(r.keptAsItWas), r.unplaced.join(QStringLiteral("; "))));
}

void gLoadPopup(QComboBox *popup, const QString &file)
{
    QByteArray bytes;
    if (!popup || !read(file, &bytes))
        return;
    popup->clear();
    popup->addItems(ListFile::parseFirstCells(bytes));
}
