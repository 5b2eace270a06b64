#pragma once
// The overview on paper: the month's totals on one page, and record cards,
// as many to a page as fit.

#include "overview/overview_text.h"

class QPrinter;

// False when the printer could not be opened; nothing is printed then.
bool printTotals(QPrinter& printer, const QStringList& lines, const QString& title);
bool printCards(QPrinter& printer, const QList<CardText>& cards);
