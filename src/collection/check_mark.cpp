/*
 * Draws a tick box whose sides are one divisor-th of an inch at the device's resolution, with (x,
 * y) as its bottom-right corner. A tick is drawn inside only when ticked is true.
 */
#include "collection/check_mark.h"

#include "platform/dc.h"

using namespace platform;

void DrawCheckMark(CDC* dc, int x, int y, bool ticked, unsigned divisor) {
    if (!dc || divisor == 0)
        return;
    const int dpiX = dc->GetDeviceCaps(LOGPIXELSX);
    const int dpiY = dc->GetDeviceCaps(LOGPIXELSY);
    const int d = int(divisor);
    // At 96 dots per inch and divisor 9, the box is 96 / 9 = 10 pixels wide.
    const int w = dpiX / d;
    const int h = dpiY / d;

    // Black on paper; the text colour of a dark screen.
    CPen thin(PS_SOLID, dpiX / 120, dc->GetTextColor());
    CPen thick(PS_SOLID, dpiX / 45, dc->GetTextColor());
    CPen* previous = dc->SelectObject(&thin);
    dc->MoveTo(x, y);
    dc->LineTo(x - w, y);
    dc->LineTo(x - w, y - h);
    dc->LineTo(x, y - h);
    dc->LineTo(x, y);
    if (ticked) {
        dc->SelectObject(&thick);
        dc->MoveTo(x - w + dpiX / 35, y - h / 2);
        dc->LineTo(x - w / 2, y - dpiY / 50);
        dc->LineTo(x - dpiX / 40, y + dpiY / 40 - h);
    }
    // The caller's pen goes back in before both pens are deleted, so the device context never
    // holds a deleted pen.
    dc->SelectObject(previous);
    thin.DeleteObject();
    thick.DeleteObject();
}
