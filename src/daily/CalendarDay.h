// A day of the calendar, as the daily challenge counts them: year, month and day of the
// local date, with the day before and after and a whole-number key (20261226).
#pragma once

#include <string>

struct CalendarDay {
    int year = 1970, month = 1, day = 1;

    /// 20261226 for 2026-12-26: sorts as the days do.
    int Key() const { return year * 10000 + month * 100 + day; }
    static CalendarDay FromKey(int key) { return {key / 10000, key / 100 % 100, key % 100}; }
    /// Days since 1970-01-01.
    long DayNumber() const;
    static CalendarDay FromDayNumber(long days);
    CalendarDay Next() const { return FromDayNumber(DayNumber() + 1); }
    CalendarDay Previous() const { return FromDayNumber(DayNumber() - 1); }
    /// 0 = Monday ... 6 = Sunday.
    int Weekday() const;
    static int DaysInMonth(int year, int month);
    /// "2026-12-26"
    std::string Text() const;
    /// "26 December 2026"
    std::string LongText() const;
    static std::string MonthName(int month);

    bool operator==(const CalendarDay&) const = default;
};
