#pragma once
// The overview's figures as the user reads them, on screen, on paper and on
// the command line: the month's totals and a publisher's record card.

#include "groupdata/group_overview.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// "Maart 2025".
QString monthYearText(const groupdata::CalendarMonth& when);

// "Maand: Maart 2025", then one "label: number" line per total.
QStringList totalsText(const groupdata::MonthTotals& totals);

// A record card laid out as a table of texts.
struct CardText {
    QString title;   // the publisher's name, first name first
    QString details; // service year, kind in the report month and status
    QStringList columns;
    QList<QStringList> rows; // September .. August; a month not due has only its name
    QStringList totals;      // the totals row, in the columns above
    QString average;
};
CardText cardText(const groupdata::GroupStore& store, const groupdata::ServiceYearCard& card);

// The cards of every publisher in file order.
std::vector<groupdata::ServiceYearCard> allCards(const groupdata::GroupStore& store,
                                                 const groupdata::CalendarMonth& reportMonth);
