#include "project/date_control.h"

#include <QLocale>

namespace {
// The short form of the user's locale, always with a four-digit year.
QString shortFormat()
{
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // The test keeps a form that already has "yyyy" from being widened to eight letters; "M/d/yy"
    // becomes "M/d/yyyy".
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}
}

DateControl::DateControl(QWidget *parent) : QDateEdit(parent)
{
    setMinimumDate(QDate(100, 1, 1));
    setMaximumDate(QDate(9999, 12, 31));
    setDateFormat(0);
    setHasBorder(true);
    setDropDownMode(true);
    setKeyboardTracking(true);
}

void DateControl::setDateFormat(int format)
{
    m_format = format;
    switch (format) {
    case 1:
        setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
        break;
    case 2:
        setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        break;
    default:
        setDisplayFormat(shortFormat());
        break;
    }
}

void DateControl::setEmptyDates(bool)
{
    // Only the form that always holds a date is built.
}

void DateControl::setDesignerDate(int year, int month, int day)
{
    setDate(QDate(year, month, day));
}

QDateTime DateControl::DateValue() const
{
    return QDateTime(date(), m_time);
}

void DateControl::setDateValue(const QDateTime &value)
{
    if (!value.isValid())
        return;
    // Stored before setDate, because that call can emit dateChanged and a slot may read DateValue
    // at once.
    m_time = value.time();
    setDate(value.date());
}
