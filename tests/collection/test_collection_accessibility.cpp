// The collection list as a screen reader reads it: the painted page as a
// table of publishers, the page buttons and windows named in words.

#include "list_harness.h"
#include "support/accessible_names.h"

#include <QAccessible>

using fixture::Cell;
using fixture::Publisher;
using listharness::clickControl;
using listharness::ListBench;

namespace {

// Asks Qt's accessibility framework for the widget's interface. Every test here passes the list's
// grid widget and expects a table interface back; a null result is possible, which
// tableReadsTheShownPage checks before using it.
QAccessibleInterface* accessibleOf(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// One row of the table as "name|text" per cell, read through the cell's
// table-cell and text interfaces.
QStringList rowOf(QAccessibleTableInterface* table, int row) {
    // Stops at the first column whose cell is missing or inconsistent and appends a marker naming
    // that column. The QCOMPARE against the expected row then fails and shows where the row broke.
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column) {
        QAccessibleInterface* cell = table->cellAt(row, column);
        if (!cell)
            return cells << QString("no cell %1").arg(column);
        QAccessibleTableCellInterface* place = cell->tableCellInterface();
        QAccessibleTextInterface* text = cell->textInterface();
        // A cell counts only if it reports the row and column it was asked for and has the Cell
        // role. This catches cellAt handing back a neighbour's or a stale object.
        if (!place || !text || place->rowIndex() != row || place->columnIndex() != column ||
            cell->role() != QAccessible::Cell)
            return cells << QString("bad cell %1").arg(column);
        // The name is the column caption and the text is the cell's content. An hours cell of 12
        // reads "Uren|12", and an empty remark reads "Opm|".
        cells << cell->text(QAccessible::Name) + "|" + text->text(0, text->characterCount());
    }
    return cells;
}

// The names of the publishers in the table's rows.
QStringList namesIn(QAccessibleTableInterface* table) {
    // Reads column 0 of every row. This assumes each row has a name cell with a text interface,
    // which holds for the pages these tests open.
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row)
        names << table->cellAt(row, 0)->textInterface()->text(0, -1);
    return names;
}

// Builds the names numberedGroup gives, with a two-digit zero-padded number: (1, 3) gives "Naam01
// Test", "Naam02 Test", "Naam03 Test".
QStringList numberedNames(int first, int last) {
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << QString("Naam%1 Test").arg(i, 2, 10, QChar('0'));
    return names;
}

} // namespace

class CollectionAccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void tableReadsTheShownPage();
    void pagesReplaceTheRows_data();
    void pagesReplaceTheRows();
    void emptyGroupHasNoRows();
    void controlsNamedInWords();
};

void CollectionAccessibilityTest::tableReadsTheShownPage() {
    // Rows 1 and 2 are replaced so the table holds one fully filled cell and one with only pioneer
    // status 2. The cells use month 2 in slot 1, the slot the bench reads.
    fixture::Group group = listharness::numberedGroup(3);
    group.publishers[1] =
        Publisher("Zoë", "Jansen")
            .cell(Cell(2, 1).participated().studies(3).hours(12).pioneerStatus(1).remark("ziek"));
    group.publishers[2] = Publisher("Pieter", "de Vries").cell(Cell(2, 1).pioneerStatus(2));
    ListBench bench(group);

    bench.withList([&](CListDlg& list) {
        QWidget* grid = list.grid.widget();
        QAccessibleInterface* accessible = accessibleOf(grid);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Table);
        QCOMPARE(accessible->text(QAccessible::Name), QString("Verzamellijst"));
        // The description reads first, last and total publishers of the shown page: "1 tot 3 van
        // 3".
        QCOMPARE(accessible->text(QAccessible::Description), QString("Verkondigers 1 tot 3 van 3"));
        QAccessibleTableInterface* table = accessible->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 3);
        // Six columns: Naam, de dienst, Bs, HPio, Uren, Opm. The screen list has no telephone
        // column, unlike the printed list.
        QCOMPARE(table->columnCount(), 6);
        // The children are the cells alone: 3 rows × 6 columns = 18.
        QCOMPARE(accessible->childCount(), 18);

        QCOMPARE(rowOf(table, 0), (QStringList{"Naam|Naam01 Test", "de dienst|nee", "Bs|",
                                               "HPio|nee", "Uren|", "Opm|"}));
        // participated() reads "ja" under "de dienst" and pioneer status 1 reads "ja" under HPio;
        // studies and hours read as their numbers.
        QCOMPARE(rowOf(table, 1), (QStringList{"Naam|Zoë Jansen", "de dienst|ja", "Bs|3", "HPio|ja",
                                               "Uren|12", "Opm|ziek"}));
        // Pioneer status 2 reads "nee", the same as a publisher with no status.
        QCOMPARE(rowOf(table, 2), (QStringList{"Naam|Pieter de Vries", "de dienst|nee", "Bs|",
                                               "HPio|nee", "Uren|", "Opm|"}));
        // One past the last row (3) and one past the last column (6) give no cell.
        QVERIFY(!table->cellAt(3, 0));
        QVERIFY(!table->cellAt(0, 6));

        // The cells lie where the page paints them, row under row, and a
        // screen reader that asks again meets the same object.
        QAccessibleInterface* hours = table->cellAt(1, 4);
        QCOMPARE(table->cellAt(1, 4), hours);
        QCOMPARE(hours->parent(), accessible);
        // The child index runs row by row: row 1, column 4 is 1 * 6 + 4 = 10.
        QCOMPARE(accessible->indexOfChild(hours), 1 * 6 + 4);
        QCOMPARE(accessible->child(1 * 6 + 4), hours);
        const QRect area = accessible->rect();
        QVERIFY(area.contains(hours->rect()));
        QVERIFY(hours->rect().top() > table->cellAt(0, 4)->rect().top());
        QVERIFY(hours->rect().left() > table->cellAt(1, 3)->rect().left());
        const QPoint centre = hours->rect().center();
        // Hit-testing the cell's centre returns the same cell, so a reader that points at the
        // screen finds the cell it read.
        QCOMPARE(accessible->childAt(centre.x(), centre.y()), hours);
    });
}

void CollectionAccessibilityTest::pagesReplaceTheRows_data() {
    QTest::addColumn<int>("publishers");
    // Buttons pressed in turn: L the left one, R the right one.
    QTest::addColumn<QString>("presses");
    // After opening and after each press: "first-last" of the rows read.
    QTest::addColumn<QStringList>("pages");

    // Pages hold 18 rows. With 19 publishers, left on the first page moves forward and shows the
    // last full page, 2-19, which overlaps the first. Left again goes back to 1-18.
    QTest::newRow("19 overlap") << 19 << "LL" << QStringList{"1-18", "2-19", "1-18"};
    // Left from 1-18 gives 19-36, and right then stops at the end with 23-40. Left steps back 18
    // to 5-22, and left again would reach 5 - 18 = -13, so it stops at 1-18.
    QTest::newRow("40 forward and back")
        << 40 << "LRLL" << QStringList{"1-18", "19-36", "23-40", "5-22", "1-18"};
}

void CollectionAccessibilityTest::pagesReplaceTheRows() {
    QFETCH(int, publishers);
    QFETCH(QString, presses);
    QFETCH(QStringList, pages);

    ListBench bench(listharness::numberedGroup(publishers));
    bench.withList([&](CListDlg& list) {
        QAccessibleInterface* accessible = accessibleOf(list.grid.widget());
        QAccessibleTableInterface* table = accessible->tableInterface();
        QVERIFY(table);
        // Step 0 checks the page as opened, before any press, so pages has one entry more than
        // presses.
        for (int step = 0; step <= presses.size(); ++step) {
            if (step > 0)
                clickControl(list,
                             presses[step - 1] == 'L' ? res::IDC_PREV_PAGE : res::IDC_NEXT_PAGE);
            // Each entry is "first-last", e.g. "23-40" gives first 23 and last 40.
            const QStringList range = pages[step].split('-');
            const int first = range[0].toInt(), last = range[1].toInt();
            QCOMPARE(namesIn(table), numberedNames(first, last));
            // The table's description follows each page change, not only the rows.
            QCOMPARE(accessible->text(QAccessible::Description),
                     QString("Verkondigers %1 tot %2 van %3").arg(first).arg(last).arg(publishers));
        }
    });
}

// With no publishers the table has no rows or children. The column descriptions still give the
// captions.
void CollectionAccessibilityTest::emptyGroupHasNoRows() {
    ListBench bench(listharness::numberedGroup(0));
    bench.withList([&](CListDlg& list) {
        QAccessibleInterface* accessible = accessibleOf(list.grid.widget());
        QAccessibleTableInterface* table = accessible->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(accessible->childCount(), 0);
        QVERIFY(!table->cellAt(0, 0));
        QCOMPARE(table->columnDescription(0), QString("Naam"));
        QCOMPARE(table->columnDescription(5), QString("Opm"));
    });
}

// Forty publishers make more than one page, so both page buttons are in use.
void CollectionAccessibilityTest::controlsNamedInWords() {
    ListBench bench(listharness::numberedGroup(40));
    bench.withList([&](CListDlg& list) {
        QWidget* left = list.GetDlgItem(res::IDC_PREV_PAGE)->widget();
        QWidget* right = list.GetDlgItem(res::IDC_NEXT_PAGE)->widget();
        // The window's accessible name puts the list's name before the window title.
        QCOMPARE(accessibleNameOf(list.window()), QString("Verzamellijst - Maart-bericht"));
        QCOMPARE(list.window()->windowTitle(), QString("Maart-bericht"));
        // On the first page the left button leads forward.
        QCOMPARE(accessibleNameOf(left), QString("Volgende bladzijde"));
        // Checked on the first page and again after a press, since the left button's name changes
        // with the page.
        QCOMPARE(badlyNamedButtons(list.window()), QStringList());
        // After one forward step the list is no longer on its first page, so the left button now
        // leads back.
        clickControl(list, res::IDC_PREV_PAGE);
        QCOMPARE(accessibleNameOf(left), QString("Vorige bladzijde"));
        QCOMPARE(accessibleNameOf(right), QString("Volgende bladzijde"));
        // The visible text is only arrows, so the spoken name checked above must come from
        // something other than the button's text.
        QCOMPARE(static_cast<QAbstractButton*>(left)->text(), QString("< < <"));
        QCOMPARE(badlyNamedButtons(list.window()), QStringList());
    });
}

// QTEST_MAIN needs a QApplication here, since the tests open real widgets.
QTEST_MAIN(CollectionAccessibilityTest)
#include "test_collection_accessibility.moc"
