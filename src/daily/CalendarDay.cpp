/*
 * Turns dates into a running count of days and back, so that stepping a day and finding the
 * weekday become plain arithmetic. Next and Previous go through DayNumber and FromDayNumber, which
 * must stay exact inverses. Text gives the fixed form that the challenge hash and the stored rows
 * depend on.
 */
#include "daily/CalendarDay.h"

#include <cstdio>

namespace {

// Howard Hinnant's days-from-civil and its inverse (proleptic Gregorian calendar).
long DaysFromCivil(int y, int m, int d) {
    // January and February count as months of the year before, so the leap day falls at a year's
    // end. 2026-12-26 gives era 5, yoe 26, doy 300 and doe 9796, hence day 20813.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

long CalendarDay::DayNumber() const {
    return DaysFromCivil(year, month, day);
}

CalendarDay CalendarDay::FromDayNumber(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

int CalendarDay::Weekday() const {
    // 1970-01-01 was a Thursday.
    const long w = (DayNumber() + 3) % 7;
    // % keeps the sign of a negative number: 1969-12-28 is day -4, which gives -1 and so 6, a
    // Sunday.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

int CalendarDay::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February has 28 days in 1900 but 29 in 2000.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[(month - 1) % 12] + (month == 2 && leap ? 1 : 0);
}

std::string CalendarDay::Text() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::string CalendarDay::MonthName(int month) {
    static const char* kNames[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
    return kNames[(month - 1) % 12];
}

std::string CalendarDay::LongText() const {
    return std::to_string(day) + " " + MonthName(month) + " " + std::to_string(year);
}
