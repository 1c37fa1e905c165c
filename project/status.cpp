/*
 * Turns status codes into captions and stored digits and back, a caption's position in the list
 * being its code, and finds the repeated rows of a history.
 */
#include "project/status.h"

namespace Status {

QStringList captions()
{
    return {QStringLiteral("In Progress"), QStringLiteral("On Hold"), QStringLiteral("Invoice Sent"),
            QStringLiteral("Overdue"), QStringLiteral("Paid")};
}

QString caption(int code)
{
    // value() gives an empty string for an index outside the list, where at() would assert.
    return captions().value(code);
}

QString codeText(int code)
{
    return QString::number(code);
}

int codeFromText(const QString &text)
{
    if (text.size() != 1)
        return -1;
    const QChar c = text.at(0);
    if (c < QLatin1Char('0') || c > QLatin1Char('4'))
        return -1;
    return c.unicode() - '0';
}

QList<int> duplicateRowsToRemove(const QList<QPair<QString, QString>> &rows)
{
    // Walk from the bottom up: the lower row of an identical pair goes.
    QList<int> out;
    for (int r = int(rows.size()) - 1; r >= 1; --r) {
        const QString below = rows.at(r).first + rows.at(r).second;
        const QString above = rows.at(r - 1).first + rows.at(r - 1).second;
        if (below.compare(above, Qt::CaseInsensitive) == 0)
            out << r;
    }
    // The indexes are in descending order, so removing them one by one shifts none still to go:
    // three equal rows give 2, 1.
    return out;
}

}
