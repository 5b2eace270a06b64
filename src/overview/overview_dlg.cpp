/*
 * Implements the two overview dialogs over a GroupStore they only read. TotalsDlg splits each
 * totalsText line into a two-column table and keeps heading and lines, so print renders the same
 * text as the screen. CardDlg holds the store by reference together with the report month and the
 * number of the publisher shown. showCard rebuilds the labels and table when the dialog opens and
 * whenever Page Up or Page Down, caught by an event filter on the table, turns the card. Both
 * dialogs print through printOnJobPrinter, which takes the run's ready printer, shows a message
 * box when the print call fails and otherwise calls reportRefusedJob.
 */
#include "overview/overview_dlg.h"

#include "collection/print_job.h"
#include "overview/overview_print.h"
#include "overview/overview_text.h"
#include "platform/message_box.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace platform;

namespace {

// Prints on the run's printer with print, telling the user what went wrong.
template <class Print> void printOnJobPrinter(Print print) {
    // Without a ready printer nothing is printed and no message is shown here.
    QPrinter* printer = readyJobPrinter();
    if (!printer)
        return;
    // print gives false when the painter cannot be opened on the printer, as printTotals and
    // printCards do.
    if (!print(*printer)) {
        AfxMessageBox("no hdc", MB_OK);
        return;
    }
    reportRefusedJob(*printer);
}

QPushButton* addButton(QDialogButtonBox* box, const QString& text) {
    auto* button = box->addButton(text, QDialogButtonBox::ActionRole);
    // Not auto-default, so the button does not become the default when it takes focus, and Enter
    // does not start a print.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TotalsDlg::TotalsDlg(const groupdata::GroupStore& store, const groupdata::CalendarMonth& month,
                     QWidget* parent)
    : QDialog(parent) {
    heading = QString("Maandtotalen - Groep %1").arg(store.groupNumber());
    lines = totalsText(groupdata::monthTotals(store, month));
    setWindowTitle(heading);
    auto* layout = new QVBoxLayout(this);
    auto* table = new QTableWidget(int(lines.size()), 2, this);
    table->setObjectName("totals");
    table->setAccessibleName(heading);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < lines.size(); ++row) {
        // Each line from totalsText contains ": " ("Maand: Maart 2025", "label: number"), so the
        // label is what comes before the first one and the value what follows it.
        const qsizetype colon = lines[row].indexOf(": ");
        table->setItem(row, 0, new QTableWidgetItem(lines[row].left(colon)));
        auto* value = new QTableWidgetItem(lines[row].mid(colon + 2));
        // Row 0 holds the month name, which is left aligned; the numeric totals below it are right
        // aligned.
        value->setTextAlignment(row == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                         : Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, 1, value);
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    // The minimum size fits every column and row plus a small margin; both headers are hidden, so
    // their lengths are just the columns' and rows' extents.
    table->setMinimumSize(table->horizontalHeader()->length() + 40,
                          table->verticalHeader()->length() + 6);
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText("&Sluiten");
    connect(addButton(buttons, "&Afdrukken"), &QPushButton::clicked, this, &TotalsDlg::print);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TotalsDlg::print() {
    printOnJobPrinter([this](QPrinter& printer) { return printTotals(printer, lines, heading); });
}

CardDlg::CardDlg(const groupdata::GroupStore& groupStore, const groupdata::CalendarMonth& month,
                 unsigned publisher, QWidget* parent)
    : QDialog(parent), store(groupStore), reportMonth(month) {
    auto* layout = new QVBoxLayout(this);
    title = new QLabel(this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    details = new QLabel(this);
    details->setObjectName("details");
    // Thirteen rows: the twelve months of the service year, September to August, and the totals
    // row; eight columns, one per caption in CardText::columns.
    table = new QTableWidget(13, 8, this);
    table->setObjectName("card");
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    average = new QLabel(this);
    average->setObjectName("average");
    layout->addWidget(title);
    layout->addWidget(details);
    layout->addWidget(table);
    layout->addWidget(average);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText("&Sluiten");
    connect(addButton(buttons, "&Afdrukken"), &QPushButton::clicked, this, &CardDlg::printShown);
    connect(addButton(buttons, "A&lle kaarten afdrukken"), &QPushButton::clicked, this,
            &CardDlg::printAll);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Page Up and Page Down turn the cards. The table would take them for
    // scrolling, so they are caught before it sees them.
    table->installEventFilter(this);
    // The first card is filled before the columns are sized, so the sizes follow real content.
    showCard(publisher);
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setMinimumSize(table->horizontalHeader()->length() + 60,
                          table->verticalHeader()->length() + table->horizontalHeader()->height() +
                              6);
}

bool CardDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is ignored so the keypad's Page keys turn cards too; with any other
        // modifier the key goes on to the table.
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (key->key() == Qt::Key_PageDown) {
                turnBy(1);
                return true;
            }
            if (key->key() == Qt::Key_PageUp) {
                turnBy(-1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CardDlg::turnBy(int step) {
    const int next = int(shown) + step;
    // Publishers are numbered 1 to publisherCount and turning stops at both ends; e.g. with 20
    // publishers, Page Down on card 20 does nothing.
    if (next >= 1 && next <= int(store.publisherCount()))
        showCard(unsigned(next));
}

void CardDlg::showCard(unsigned publisher) {
    shown = publisher;
    const CardText card =
        cardText(store, groupdata::serviceYearCard(store, publisher, reportMonth));
    setWindowTitle("Dienstjaar - " + card.title);
    title->setText(card.title);
    details->setText(card.details);
    table->setAccessibleName(card.title);
    table->setHorizontalHeaderLabels(card.columns);
    // The totals are appended as the last row; with twelve months it lands in row 12, the table's
    // thirteenth.
    QList<QStringList> rows = card.rows;
    rows << card.totals;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < card.columns.size(); ++c) {
            // A month that is not due has only its name, so its other cells get empty items,
            // replacing whatever the previous card left there.
            auto* item = new QTableWidgetItem(c < rows[r].size() ? rows[r][c] : QString());
            // Columns 0 (month) and 6 (remark) hold text and stay left aligned; the figures and
            // yes/no cells are right aligned.
            if (c != 0 && c != 6)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
    average->setText(card.average);
}

void CardDlg::printShown() {
    // The card is built again from the store for the shown publisher, not read back from the
    // table.
    const CardText card = cardText(store, groupdata::serviceYearCard(store, shown, reportMonth));
    printOnJobPrinter([&card](QPrinter& printer) { return printCards(printer, {card}); });
}

void CardDlg::printAll() {
    QList<CardText> cards;
    for (const groupdata::ServiceYearCard& card : allCards(store, reportMonth))
        cards << cardText(store, card);
    printOnJobPrinter([&cards](QPrinter& printer) { return printCards(printer, cards); });
}
