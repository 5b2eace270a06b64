/*
 * Makes a dialog button paint itself as the list dialog's page. SubclassDlgItem binds the button
 * to its dialog and installs a filter on the widget. The filter turns paint events into OnPaint,
 * which hands the client rectangle and a device context over the widget to CListDlg::PaintPage.
 */
#include "collection/grid_button.h"

#include "collection/list_dlg.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Takes every paint event of the button for CGridButton::OnPaint, so the
// toolkit's button painting never runs.
class PaintRouter : public QObject {
public:
    explicit PaintRouter(CGridButton& owner) : button(owner) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        // A paint event with an empty region draws nothing but is still consumed.
        if (!static_cast<QPaintEvent*>(event)->region().isEmpty())
            button.OnPaint();
        return true;
    }

private:
    CGridButton& button;
};

} // namespace

// The filter is detached before it is deleted, so the widget never calls a freed filter.
CGridButton::~CGridButton() {
    if (paintRouter && widget())
        widget()->removeEventFilter(paintRouter);
    delete paintRouter;
}

void CGridButton::SubclassDlgItem(int id, CListDlg* parent) {
    CButton::SubclassDlgItem(id, parent);
    listDlg = parent;
    // The check keeps a second call from installing a second filter.
    if (widget() && !paintRouter) {
        paintRouter = new PaintRouter(*this);
        widget()->installEventFilter(paintRouter);
    }
}

void CGridButton::OnPaint() {
    QWidget* surface = widget();
    if (!surface || !listDlg)
        return;
    // The rectangle is measured once and reused until rectCached is cleared. For a 300 by 200
    // widget it is {0, 0, 300, 200}.
    if (!rectCached) {
        const QRect client = surface->rect();
        clientRect = {client.left(), client.top(), client.left() + client.width(),
                      client.top() + client.height()};
        rectCached = 1;
    }
    QPainter painter(surface);
    platform::CDC dc(painter);
    dc.followPalette(surface->palette());
    listDlg->PaintPage(clientRect.left, clientRect.top, clientRect.right, clientRect.bottom, &dc);
}
