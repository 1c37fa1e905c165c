#pragma once
// A project's status: the codes 0 to 4 with their captions and pictures.
#include <QString>
#include <QStringList>

class QPixmap;

namespace Status {

inline constexpr int Count = 5;

// "In Progress", "On Hold", "Invoice Sent", "Overdue", "Paid".
QStringList captions();
// The caption of a code; empty for a code outside 0-4.
QString caption(int code);
// The code as stored: "0" to "4".
QString codeText(int code);
// The code of a stored text "0" to "4"; -1 for anything else.
int codeFromText(const QString &text);

// Rows of a status history as (date, caption) pairs with each run of
// adjacent identical rows cut to its first row.
QList<int> duplicateRowsToRemove(const QList<QPair<QString, QString>> &rows);

// The status picture of a code (clockIcon ... paidIcon); nullptr outside 0-4.
const QPixmap *picture(int code);

}
