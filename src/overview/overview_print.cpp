/*
 * Paints the overview with a QPainter directly on a QPrinter. printTotals draws a bold title and
 * then one line per text line. printCards fits as many cards of cardLines lines as the page height
 * allows, starting a new page each time the card index reaches a multiple of that count. drawCard
 * places the card's table on column edges taken from columnShares of the page width, eliding any
 * cell text that does not fit. Both printers draw in a rectangle at 0,0 the size of the paint
 * rectangle, in device pixels.
 */
#include "overview/overview_print.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

// Shares of the page width of the card's columns, from "Maand" to "Te laat".
constexpr double columnShares[] = {0.17, 0.12, 0.06, 0.07, 0.07, 0.08, 0.32, 0.11};
// Lines of one card: title, details, captions, twelve months, totals, average
// and a blank line between cards.
constexpr int cardLines = 18;

// The font is asked for by family name; the toolkit's font matching picks the nearest face when it
// is not installed.
QFont printFont(int points, bool bold = false) {
    QFont font("Arial");
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// Draws one card with its top at y, in cardLines lines of pitch.
void drawCard(QPainter& painter, const CardText& card, const QRect& page, int y, int pitch) {
    const int x0 = page.left();
    painter.setFont(printFont(11, true));
    painter.drawText(x0, y, page.width(), pitch, Qt::AlignLeft | Qt::AlignVCenter, card.title);
    y += pitch;
    painter.setFont(printFont(9));
    painter.drawText(x0, y, page.width(), pitch, Qt::AlignLeft | Qt::AlignVCenter, card.details);
    y += pitch;

    // Nine edges for eight columns, starting at the left of the area; e.g. a width of 4800 pixels
    // gives the first column 816 pixels and the remark column 1536.
    QList<int> edges{x0};
    for (double share : columnShares)
        edges << edges.last() + int(share * page.width());
    // drawRow moves the shared y down one pitch per row and rules a line beneath it, so rows stack
    // in the order they are drawn.
    const auto drawRow = [&](const QStringList& cells, bool bold) {
        painter.setFont(printFont(9, bold));
        // Each cell is inset by a fifth of the pitch on both sides.
        const int pad = pitch / 5;
        // Cells beyond the eighth column are not drawn; a shorter row, such as a month that is not
        // due or the totals row, leaves its right-hand cells empty.
        for (int c = 0; c < cells.size() && c + 1 < edges.size(); ++c) {
            const QRect cell(edges[c] + pad, y, edges[c + 1] - edges[c] - 2 * pad, pitch);
            const QString shown =
                painter.fontMetrics().elidedText(cells[c], Qt::ElideRight, cell.width());
            painter.drawText(cell,
                             (c == 0 || c == 6 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                             shown);
        }
        painter.drawLine(edges.first(), y + pitch, edges.last(), y + pitch);
        y += pitch;
    };
    // The top is kept so the vertical rules run from the top line down to the bottom of the totals
    // row.
    const int tableTop = y;
    painter.drawLine(edges.first(), y, edges.last(), y);
    drawRow(card.columns, true);
    for (const QStringList& row : card.rows)
        drawRow(row, false);
    drawRow(card.totals, true);
    for (int edge : edges)
        painter.drawLine(edge, tableTop, edge, y);
    painter.setFont(printFont(9));
    painter.drawText(x0, y, page.width(), pitch, Qt::AlignLeft | Qt::AlignVCenter, card.average);
}

} // namespace

bool printTotals(QPrinter& printer, const QStringList& lines, const QString& title) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The paint rectangle at the printer's resolution, so the point-sized fonts and their metrics
    // are in the same device pixels.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(0, 0, page.width(), page.height());
    painter.setFont(printFont(14, true));
    // The title takes twice its font's height; the lines below take one and a half times theirs.
    const int titlePitch = painter.fontMetrics().height() * 2;
    painter.drawText(area.left(), area.top(), area.width(), titlePitch,
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(printFont(11));
    const int pitch = painter.fontMetrics().height() * 3 / 2;
    int y = area.top() + titlePitch;
    for (const QString& line : lines) {
        painter.drawText(area.left(), y, area.width(), pitch, Qt::AlignLeft | Qt::AlignVCenter,
                         line);
        y += pitch;
    }
    // end reports whether painting the job succeeded.
    return painter.end();
}

bool printCards(QPrinter& printer, const QList<CardText>& cards) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(0, 0, page.width(), page.height());
    painter.setFont(printFont(9));
    const int pitch = painter.fontMetrics().height() * 4 / 3;
    // At least one card per page, so a card taller than the page is still printed; e.g. an area
    // 6600 pixels high with a pitch of 100 fits 6600 / 1800 = 3 cards.
    const int perPage = std::max(1, area.height() / (cardLines * pitch));
    for (int i = 0; i < cards.size(); ++i) {
        // With three cards to a page, new pages start before cards 3, 6, 9 and so on.
        if (i > 0 && i % perPage == 0)
            printer.newPage();
        // Each card's top is its slot on the page: slot number times cardLines times pitch.
        drawCard(painter, cards[i], area, area.top() + (i % perPage) * cardLines * pitch, pitch);
    }
    return painter.end();
}
