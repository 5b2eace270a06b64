#pragma once
// The overview's windows: the month's totals, and the record card of one
// publisher. Both only read the group; their print buttons print on the
// run's printer.

#include "groupdata/group_overview.h"

#include <QDialog>

class QLabel;
class QTableWidget;

// The totals of the month, and a button to print them.
class TotalsDlg : public QDialog {
public:
    TotalsDlg(const groupdata::GroupStore& store, const groupdata::CalendarMonth& month,
              QWidget* parent);
    void print();

private:
    QString heading;
    QStringList lines;
};

// The record card of one publisher for the service year of the report month;
// Page Down and Page Up turn to the next and the previous publisher's. Prints
// the card shown, or every publisher's.
class CardDlg : public QDialog {
public:
    CardDlg(const groupdata::GroupStore& store, const groupdata::CalendarMonth& reportMonth,
            unsigned publisher, QWidget* parent);
    void printShown();
    void printAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCard(unsigned publisher);
    void turnBy(int step);

    const groupdata::GroupStore& store;
    groupdata::CalendarMonth reportMonth;
    unsigned shown = 0;
    QLabel* title;
    QLabel* details;
    QTableWidget* table;
    QLabel* average;
};
