/*
 * Turns a plain date edit into one with a drop-down calendar, giving the edit and its calendar the
 * same Korean locale. The widget colours come from a style sheet, the colours of the days and
 * their names from text formats.
 */
#include "controls/KitDateField.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLocale>
#include <QTextCharFormat>

namespace kit {

void SetUpDateField(QDateEdit* field) {
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    field->setLocale(korean);
    field->setCalendarPopup(true);
    // The calendar belongs to the pop-up, so setCalendarPopup(true) has to come first; without it
    // there is no calendar widget to return.
    QCalendarWidget* calendar = field->calendarWidget();
    calendar->setLocale(korean);
    // Set after the locale, because a locale change makes the calendar take up that locale's own
    // first day.
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setGridVisible(true);
    // Dark text on a light face; Sunday red and Saturday blue, as on the month screen.
    calendar->setStyleSheet(QStringLiteral(
        "QCalendarWidget QAbstractItemView { background: white; color: rgb(0,60,120);"
        " selection-background-color: rgb(0,105,210); selection-color: white; }"
        "QCalendarWidget QAbstractItemView:disabled { color: rgb(160,160,160); }"
        "QCalendarWidget QWidget#qt_calendar_navigationbar { background: rgb(0,105,210); }"
        "QCalendarWidget QToolButton { color: white; background: transparent; }"
        "QCalendarWidget QSpinBox { color: rgb(0,60,120); background: white; }"));
    QTextCharFormat weekday;
    weekday.setForeground(QColor(0, 60, 120));
    for (Qt::DayOfWeek d : {Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday})
        calendar->setWeekdayTextFormat(d, weekday);
    QTextCharFormat sunday;
    sunday.setForeground(QColor(220, 0, 0));
    calendar->setWeekdayTextFormat(Qt::Sunday, sunday);
    // Qt draws Saturday red like Sunday by default, so it needs a format of its own.
    QTextCharFormat saturday;
    saturday.setForeground(QColor(0, 0, 230));
    calendar->setWeekdayTextFormat(Qt::Saturday, saturday);
    QTextCharFormat header;
    header.setForeground(QColor(0, 60, 120));
    header.setBackground(QColor(181, 218, 255));
    calendar->setHeaderTextFormat(header);
}

}  // namespace kit
