#pragma once
// A date-entry control: one date the user can type or pick from a drop-down
// calendar. Its value, DateValue, is a date and time; the control shows and
// edits the date and keeps the time of day it was given.
//
// Settings (all but the date itself fixed by whoever creates the control):
//   DateFormat   0: the system's short date form with a four-digit year;
//                1: the system's long date form; 2: an SQL date (2024-03-07)
//   EmptyDates   false: the control always holds a date (the only form built)
//   HasBorder    a frame around the field
//   DropDown     a calendar drops down from the field
#include <QDateEdit>
#include <QDateTime>

class DateControl : public QDateEdit {
    Q_OBJECT
public:
    explicit DateControl(QWidget *parent = nullptr);

    QDateTime DateValue() const;
    void setDateValue(const QDateTime &value);

    // The designer date, set before the control is given a value.
    void setDesignerDate(int year, int month, int day);

    int DateFormat() const { return m_format; }
    void setDateFormat(int format);
    bool EmptyDates() const { return false; }
    void setEmptyDates(bool empty);
    bool HasBorder() const { return hasFrame(); }
    void setHasBorder(bool border) { setFrame(border); }
    bool DropDownMode() const { return calendarPopup(); }
    void setDropDownMode(bool dropDown) { setCalendarPopup(dropDown); }

private:
    int m_format = 0;
    QTime m_time{0, 0};
};
