#include "app/list_file.h"

#include "app/dialogs.h"
#include "app/list_box.h"

#include <QComboBox>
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

bool gSaveListbox(ListBox *list, const QString &file)
{
    if (!list)
        return false;
    QList<QStringList> rows;
    rows.reserve(list->rowCount());
    for (int r = 0; r < list->rowCount(); ++r)
        rows << list->rowCells(r);
    QString reason;
    if (!ListFile::writeFile(file, ListFile::serialize(rows), &reason)) {
        // Nothing to tell while quitting after an unreadable preferences
        // file, or for a file the user was told cannot be read.
        if (!reason.isEmpty() && !ListFile::isProtected(file))
            reportUnwritable(file, reason);
        return false;
    }
    const QString written = file + QLatin1Char('\n');
    toldUnwritable().removeIf([&](const QString &key) { return key.startsWith(written); });
    return true;
}

void gLoadListbox(ListBox *list, const QString &file)
{
    QByteArray bytes;
    if (!list || !read(file, &bytes))
        return;
    list->deleteAllRows();
    list->addRows(ListFile::parse(bytes, list->columnCount()));
}

void gLoadPopup(QComboBox *popup, const QString &file)
{
    QByteArray bytes;
    if (!popup || !read(file, &bytes))
        return;
    popup->clear();
    popup->addItems(ListFile::parseFirstCells(bytes));
}
