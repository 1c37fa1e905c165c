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
    return ListFile::writeFile(file, ListFile::serialize(rows));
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
