/*
 * Turns the group's computed figures into the strings that the dialogs, the printouts and the
 * command line all show. monthYearText looks up the month name in the string resources at an
 * offset from IDS_MONTH_FIRST. totalsText puts a month line before the totalsLines. cardText
 * builds a CardText with eight column captions, one row per card month and a totals row. allCards
 * collects a ServiceYearCard for each publisher number from 1 to publisherCount.
 */
#include "overview/overview_text.h"

#include "appcore/group_text.h"
#include "platform/res_string.h"
#include "res/resource.h"

using namespace groupdata;

namespace {

QString yesNo(bool yes) {
    return yes ? QStringLiteral("ja") : QStringLiteral("nee");
}

} // namespace

QString monthYearText(const CalendarMonth& when) {
    // The month is added to IDS_MONTH_FIRST, so the month-name resource ids must be consecutive
    // and in month order.
    return ResString(res::IDS_MONTH_FIRST + when.month) + ' ' + QString::number(when.year);
}

QStringList totalsText(const MonthTotals& totals) {
    QStringList lines{QStringLiteral("Maand: ") + monthYearText(totals.month)};
    for (const TotalsLine& line : totalsLines(totals))
        lines << QString("%1: %2").arg(QString::fromUtf8(line.label)).arg(line.value);
    return lines;
}

CardText cardText(const GroupStore& store, const ServiceYearCard& card) {
    CardText text;
    text.title = fromGroupText(store.displayName(card.publisher, false));
    text.details = QString("Dienstjaar %1/%2   Soort: %3   Status: %4")
                       .arg(card.firstYear)
                       .arg(card.firstYear + 1)
                       .arg(QString::fromUtf8(kindWord(card.kind)),
                            QString::fromUtf8(statusWord(card.status)));
    text.columns = QStringList{"Maand", "Deelgenomen", "Bs",        "HPio",
                               "Uren",  "Krediet",     "Opmerking", "Te laat"};
    for (const CardMonth& month : card.months) {
        QStringList row{monthYearText(month.when)};
        // A month that is not due gets only its name; the views leave its other cells blank.
        if (month.due)
            row << yesNo(month.participated) << QString::number(month.studies)
                << yesNo(month.auxiliaryPioneer) << QString::number(month.hours)
                << QString::number(month.credit) << fromGroupText(month.remark)
                << yesNo(month.late);
        text.rows << row;
    }
    // The totals row has six cells and fills only the hours and credit columns; the last two
    // columns are left out and drawn empty.
    text.totals = QStringList{
        "Totaal", "", "", "", QString::number(card.totalHours), QString::number(card.totalCredit)};
    // The average is kept in tenths of an hour and rendered by formatTenths; the count of months
    // with a report follows in brackets.
    text.average = QString("Gemiddeld %1 uur per maand met bericht (%2 maanden)")
                       .arg(QString::fromStdString(formatTenths(card.averageHoursTenths())))
                       .arg(card.reportedMonths);
    return text;
}

std::vector<ServiceYearCard> allCards(const GroupStore& store, const CalendarMonth& reportMonth) {
    std::vector<ServiceYearCard> cards;
    // Publishers are numbered from 1; a store with no publishers gives an empty list.
    for (unsigned p = 1; p <= store.publisherCount(); ++p)
        cards.push_back(serviceYearCard(store, p, reportMonth));
    return cards;
}
