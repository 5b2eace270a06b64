/*
 * Implements a device context over QPainter that draws and, when a DrawRecorder has been set with
 * setDrawRecorder, also records each drawing call together with the pen, font and alignment in
 * effect. A CDC can wrap a caller's painter, own a painter opened on a QPrinter by
 * CreatePrinterDC, or have no painter at all, in which case calls are only recorded. The selected
 * font and pen are pointers, either to the caller's objects or to the stock ones the context owns;
 * applyPen and applyFont push the current ones into the painter. The page calls follow the
 * printing protocol: StartPage opens a new printer page only after an EndPage.
 */
#include "platform/dc.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

// Each CDC takes the recorder in force when it is constructed; setting another recorder later does
// not affect existing contexts.
DrawRecorder* currentRecorder = nullptr;

int screenDpiY() {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchY());
    // Without a screen, 96 dpi is assumed.
    return 96;
}

// A stock font at the context's resolution: the stock sizes are screen pixels.
CFont scaledStockFont(StockFont which, int dpiY) {
    QFont font = GetStockFont(which)->font();
    // Only pixel-sized fonts are scaled, with a minimum of 1; e.g. 13 px at 300 dpi becomes 13 *
    // 300 / 96 = 40 px.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, font.pixelSize() * dpiY / 96));
    return CFont(font);
}

// A printer's own font: ten points of a plain face, so a line of it fits the
// six-lines-per-inch pitch page layouts start from.
CFont printerDefaultFont(int dpiY) {
    LOGFONT lf;
    // Ten points in device pixels; e.g. 600 dpi gives 6000 / 72 = 83.
    lf.lfHeight = -(dpiY * 10 / 72);
    lf.lfFaceName = dialogFontFamily("System");
    CFont font;
    font.CreateFontIndirect(&lf);
    return font;
}

} // namespace

// Only the border and icon metrics have values; any other index gives 0.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    default:
        return 0;
    }
}

bool CPen::CreatePen(int style, int width, const QColor& color) {
    penStyle = style;
    // A negative width becomes 0, which applyPen draws as a one-device-pixel pen.
    penWidth = std::max(0, width);
    penColor = color;
    created = true;
    return true;
}

// The recorded calls of one kind, in the order they were recorded.
std::vector<DrawCall> DrawRecorder::ofKind(DrawCall::Kind kind) const {
    std::vector<DrawCall> result;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(result),
                 [kind](const DrawCall& call) { return call.kind == kind; });
    return result;
}

void setDrawRecorder(DrawRecorder* recorder) {
    currentRecorder = recorder;
}

bool CFont::CreatePointFont(int pointSizeTenths, const QString& faceName, CDC* dc) {
    // Without a context the screen's resolution is used; e.g. 90 tenths at 96 dpi gives 96 * 90 /
    // 720 = 12 px.
    const int dpiY = dc ? dc->GetDeviceCaps(LOGPIXELSY) : screenDpiY();
    LOGFONT lf;
    lf.lfHeight = -std::abs(dpiY * pointSizeTenths / 720);
    lf.lfFaceName = faceName;
    return CreateFontIndirect(&lf);
}

bool CFont::CreateFontIndirect(const LOGFONT* logFont) {
    if (!logFont)
        return false;
    QFont font;
    // The face asked for first; where it is not installed, the free face with
    // the same metrics that stands in for it.
    const QString fallback = dialogFontFamily(logFont->lfFaceName);
    // An empty face name gives only the fallback family.
    font.setFamilies(logFont->lfFaceName.isEmpty() ? QStringList{fallback}
                                                   : QStringList{logFont->lfFaceName, fallback});
    const int height = std::abs(logFont->lfHeight);
    // A height of 0 becomes 12 px.
    font.setPixelSize(height > 0 ? height : 12);
    // A weight of 0 or less is normal; any other is clamped to 1..1000 and passed on as a QFont
    // weight.
    font.setWeight(logFont->lfWeight <= 0 ? QFont::Normal
                                          : QFont::Weight(std::clamp(logFont->lfWeight, 1, 1000)));
    font.setItalic(logFont->lfItalic);
    setFont(font);
    fontCharSet = logFont->lfCharSet;
    return true;
}

bool CFont::GetLogFont(LOGFONT* logFont) const {
    // Fails when there is no target or the font has not been created.
    if (!logFont || !created)
        return false;
    // The height is returned as a negative pixel size, and CreateFontIndirect takes its absolute
    // value, so a round trip keeps the size.
    logFont->lfHeight = -qfont.pixelSize();
    logFont->lfWidth = 0;
    logFont->lfWeight = qfont.weight();
    logFont->lfItalic = qfont.italic();
    logFont->lfCharSet = fontCharSet;
    // The first family is the face that was asked for, not the fallback.
    logFont->lfFaceName = qfont.families().value(0, qfont.family());
    return true;
}

CDC::CDC(int deviceDpiX, int deviceDpiY) : dpiX(deviceDpiX), dpiY(deviceDpiY) {
    recorder = currentRecorder;
    // This constructor has no painter and gets the printer's stock font.
    selectStockObjects(true);
}

CDC::CDC(QPainter& painter)
    : paint(&painter), dpiX(painter.device()->logicalDpiX()),
      dpiY(painter.device()->logicalDpiY()) {
    recorder = currentRecorder;
    selectStockObjects(false);
    // Antialiasing is off, so lines and fills are drawn on whole pixels.
    paint->setRenderHint(QPainter::Antialiasing, false);
    applyPen();
    applyFont();
}

void CDC::selectStockObjects(bool printer) {
    // The stock fonts follow the device's resolution; a printer's default font
    // is its own 10-point face.
    stockAnsiVar = scaledStockFont(ANSI_VAR_FONT, dpiY);
    stockDeviceDefault =
        printer ? printerDefaultFont(dpiY) : scaledStockFont(DEVICE_DEFAULT_FONT, dpiY);
    stockBlack.CreatePen(PS_SOLID, 0, Qt::black);
    stockNull.CreatePen(PS_NULL, 0, Qt::black);
    // Stock selection resets the context to the device-default font and the black pen; any earlier
    // SelectObject choice is dropped.
    font = &stockDeviceDefault;
    pen = &stockBlack;
}

CDC::~CDC() {
    DeleteDC();
}

// Any painter owned before is ended and deleted first; when begin fails, nothing is owned and
// false is returned.
bool CDC::CreatePrinterDC(QPrinter& printer) {
    DeleteDC();
    auto* painter = new QPainter;
    if (!painter->begin(&printer)) {
        delete painter;
        return false;
    }
    ownedPainter = paint = painter;
    printerDevice = &printer;
    dpiX = printer.logicalDpiX();
    dpiY = printer.logicalDpiY();
    selectStockObjects(true);
    // A fresh document: its first StartPage must not call newPage.
    pageEnded = false;
    applyPen();
    applyFont();
    return true;
}

void CDC::DeleteDC() {
    if (ownedPainter) {
        // Ending the painter before deleting it finishes the print job.
        if (ownedPainter->isActive())
            ownedPainter->end();
        delete ownedPainter;
        // paint is cleared only when it was the owned painter; a painter passed to the constructor
        // is never deleted here.
        if (paint == ownedPainter)
            paint = nullptr;
        ownedPainter = nullptr;
        printerDevice = nullptr;
    }
}

int CDC::GetDeviceCaps(int index) const {
    switch (index) {
    case LOGPIXELSX:
        return dpiX;
    case LOGPIXELSY:
        return dpiY;
    case HORZRES:
        // HORZRES and VERTRES are the device's size in pixels, or 0 without a painter.
        return paint && paint->device() ? paint->device()->width() : 0;
    case VERTRES:
        return paint && paint->device() ? paint->device()->height() : 0;
    default:
        return 0;
    }
}

bool CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
    if (!metrics)
        return false;
    const QFont& qfont = font->font();
    // Without a painter the metrics are those for the default device.
    const QFontMetrics fm(qfont, paint ? paint->device() : nullptr);
    metrics->tmAscent = fm.ascent();
    metrics->tmDescent = fm.descent();
    metrics->tmHeight = fm.ascent() + fm.descent();
    // Internal leading is the line height minus the font's pixel size; e.g. ascent 10 plus descent
    // 3 with a 12 px font gives 1.
    metrics->tmInternalLeading = std::max(0, metrics->tmHeight - qfont.pixelSize());
    metrics->tmExternalLeading = std::max(0, fm.leading());
    metrics->tmAveCharWidth = fm.averageCharWidth();
    metrics->tmMaxCharWidth = fm.maxWidth();
    return true;
}

CFont* CDC::SelectObject(CFont* newFont) {
    // Selecting null keeps the current font and returns null.
    if (!newFont)
        return nullptr;
    CFont* previous = font;
    font = newFont;
    applyFont();
    return previous;
}

CPen* CDC::SelectObject(CPen* newPen) {
    if (!newPen)
        return nullptr;
    CPen* previous = pen;
    pen = newPen;
    applyPen();
    return previous;
}

CFont* CDC::SelectStockObject(StockFont which) {
    // Any stock font other than ANSI_VAR_FONT selects the device default.
    return SelectObject(which == ANSI_VAR_FONT ? &stockAnsiVar : &stockDeviceDefault);
}

CPen* CDC::SelectStockObject(StockPen which) {
    return SelectObject(which == NULL_PEN ? &stockNull : &stockBlack);
}

// The brush is only remembered; it decides Rectangle's fill colour.
StockBrush CDC::SelectStockObject(StockBrush which) {
    const StockBrush previous = brush;
    brush = which;
    return previous;
}

// The alignment places text in textBox and is stored with each recorded text call.
unsigned CDC::SetTextAlign(unsigned align) {
    const unsigned previous = textAlign;
    textAlign = align;
    return previous;
}

int CDC::SetBkMode(int mode) {
    const int previous = bkMode;
    bkMode = mode;
    return previous;
}

QColor CDC::SetBkColor(const QColor& color) {
    const QColor previous = bkColor;
    bkColor = color;
    return previous;
}

QColor CDC::SetTextColor(const QColor& color) {
    const QColor previous = textColor;
    textColor = color;
    return previous;
}

void CDC::followPalette(const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    // Only a dark palette, where the text is lighter than the base, changes the colours; a light
    // palette keeps the defaults.
    if (base.lightness() >= text.lightness())
        return;
    // CreatePen changes only the pen object, so when stock black is selected, the painter has to
    // be given the new colour again.
    const bool blackSelected = pen == &stockBlack;
    stockBlack.CreatePen(PS_SOLID, 0, text);
    if (blackSelected)
        applyPen();
    textColor = text;
    bkColor = base;
    // Rectangle fills with white or lightGray, so these now follow the palette's base and button
    // colours.
    white = base;
    lightGray = palette.color(QPalette::Button);
}

void CDC::applyPen() {
    if (!paint)
        return;
    if (pen->style() == PS_NULL) {
        paint->setPen(Qt::NoPen);
        return;
    }
    QPen qpen(pen->color(), pen->width()); // width 0: one device pixel
    qpen.setCapStyle(Qt::RoundCap);
    qpen.setJoinStyle(Qt::RoundJoin);
    paint->setPen(qpen);
}

void CDC::applyFont() {
    if (paint)
        paint->setFont(font->font());
}

void CDC::record(DrawCall call) const {
    if (!recorder)
        return;
    // The pen, font and alignment are taken at the moment of the call, so each recorded call
    // reflects the state it was drawn with.
    call.penWidth = pen->width();
    call.nullPen = pen->style() == PS_NULL;
    if (call.kind == DrawCall::Text) {
        font->GetLogFont(&call.font);
        call.align = textAlign;
    }
    recorder->calls.push_back(std::move(call));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, const QColor& color) {
    // Like the framework's, this leaves the colour as the background colour.
    bkColor = color;
    if (paint)
        paint->fillRect(QRect(x, y, cx, cy), color);
    DrawCall call;
    call.kind = DrawCall::FillRect;
    call.x1 = x;
    call.y1 = y;
    call.x2 = x + cx;
    call.y2 = y + cy;
    call.color = color;
    record(call);
}

void CDC::FillSolidRect(const RECT& rect, const QColor& color) {
    FillSolidRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, color);
}

void CDC::Rectangle(int left, int top, int right, int bottom) {
    const QColor inside = brush == LTGRAY_BRUSH ? lightGray : white;
    if (paint) {
        if (pen->style() == PS_NULL) {
            // Box 0,0,10,10: a null pen fills 9x9; otherwise a 10x10 fill is drawn, then an
            // outline on QRect(0,0,9,9).
            paint->fillRect(QRect(left, top, right - left - 1, bottom - top - 1), inside);
        } else {
            paint->fillRect(QRect(left, top, right - left, bottom - top), inside);
            paint->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
        }
    }
    DrawCall call;
    call.kind = DrawCall::Rectangle;
    call.x1 = left;
    call.y1 = top;
    call.x2 = right;
    call.y2 = bottom;
    // The recorded colour is the fill colour.
    call.color = inside;
    record(call);
}

void CDC::MoveTo(int x, int y) {
    curX = x;
    curY = y;
}

void CDC::LineTo(int x, int y) {
    // With a null pen nothing is drawn, but the line is still recorded and the current position
    // still moves.
    if (paint && pen->style() != PS_NULL)
        paint->drawLine(curX, curY, x, y);
    DrawCall call;
    call.kind = DrawCall::Line;
    call.x1 = curX;
    call.y1 = curY;
    call.x2 = x;
    call.y2 = y;
    record(call);
    curX = x;
    curY = y;
}

QRect CDC::textBox(int x, int y, const QString& text) const {
    const QFontMetrics fm(font->font(), paint ? paint->device() : nullptr);
    const int width = fm.horizontalAdvance(text);
    int left = x;
    // Centre is tested before right; e.g. a 40-pixel-wide text at x 100 starts at 80 when centred
    // and at 60 when right aligned.
    if ((textAlign & TA_CENTER) == TA_CENTER)
        left = x - width / 2;
    else if (textAlign & TA_RIGHT)
        left = x - width;
    // y is the top of the box, which is ascent plus descent high.
    return QRect(left, y, width, fm.ascent() + fm.descent());
}

void CDC::TextOut(int x, int y, const QString& text) {
    ExtTextOut(x, y, 0, nullptr, text);
}

void CDC::ExtTextOut(int x, int y, unsigned options, const RECT* rect, const QString& text) {
    // Clipping needs both the ETO_CLIPPED flag and a rectangle.
    const bool clip = (options & ETO_CLIPPED) && rect;
    if (paint) {
        const QRect clipRect =
            rect ? QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top)
                 : QRect();
        const QRect box = textBox(x, y, text);
        // save and restore keep the clip and the text pen out of later drawing; the line pen is
        // set back afterwards.
        paint->save();
        if (clip)
            paint->setClipRect(clipRect, Qt::IntersectClip);
        if ((options & ETO_OPAQUE) && rect)
            paint->fillRect(clipRect, bkColor);
        // OPAQUE fills only the text's own box, after any ETO_OPAQUE fill of the rectangle.
        if (bkMode == OPAQUE)
            paint->fillRect(box, bkColor);
        paint->setPen(textColor);
        paint->drawText(
            QPoint(box.left(), y + QFontMetrics(font->font(), paint->device()).ascent()), text);
        paint->restore();
    }
    DrawCall call;
    call.kind = DrawCall::Text;
    call.x1 = x;
    call.y1 = y;
    call.text = text;
    call.clipped = clip;
    if (clip)
        call.clip = *rect;
    record(call);
}

int CDC::StartDoc(const QString& docName) {
    DrawCall call;
    call.kind = DrawCall::StartDoc;
    call.text = docName;
    record(call);
    // Only recorded, and the result is always 1; the painter opened by CreatePrinterDC already
    // started the document.
    return 1;
}

int CDC::StartPage() {
    // The device opens the first page itself; each later page follows an EndPage.
    if (printerDevice && pageEnded)
        printerDevice->newPage();
    pageEnded = false;
    DrawCall call;
    call.kind = DrawCall::StartPage;
    record(call);
    return 1;
}

int CDC::EndPage() {
    pageEnded = true;
    DrawCall call;
    call.kind = DrawCall::EndPage;
    record(call);
    return 1;
}

int CDC::EndDoc() {
    // Ends the owned painter, which finishes the printout; the painter object itself is deleted
    // later, by DeleteDC.
    if (ownedPainter && ownedPainter->isActive())
        ownedPainter->end();
    DrawCall call;
    call.kind = DrawCall::EndDoc;
    record(call);
    return 1;
}

} // namespace platform
