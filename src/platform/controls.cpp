/*
 * Implements the edit and list-box wrappers by casting the CWnd's widget to QLineEdit or
 * QListWidget. When the cast fails, each method does nothing or returns LB_ERR, except GetCount,
 * which returns 0. List changes are made under a QSignalBlocker, so the list sends no signals
 * while code fills or selects it. Item data is stored as a quintptr under Qt::UserRole.
 */
#include "platform/controls.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

namespace platform {
namespace {

QListWidget* listOf(QWidget* w) {
    return qobject_cast<QListWidget*>(w);
}

constexpr int itemDataRole = Qt::UserRole;

} // namespace

void CEdit::SetSel(int start, int end) {
    auto* edit = qobject_cast<QLineEdit*>(widget());
    if (!edit)
        return;
    const int length = int(edit->text().size());
    // An end of -1 or past the text means the end; e.g. SetSel(0, -1) on "abc" selects all 3
    // characters.
    if (end < 0 || end > length)
        end = length;
    // start is clamped into 0..length.
    start = qBound(0, start, length);
    edit->setSelection(start, end - start);
}

void CEdit::ReplaceSel(const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget()))
        edit->insert(text);
}

int CListBox::InsertString(int index, const QString& text) {
    auto* list = listOf(widget());
    if (!list)
        return LB_ERR;
    // An out-of-range index, such as -1, appends the string; the index actually used is returned.
    if (index < 0 || index > list->count())
        index = list->count();
    QSignalBlocker quiet(list);
    list->insertItem(index, text);
    return index;
}

void CListBox::ResetContent() {
    if (auto* list = listOf(widget())) {
        QSignalBlocker quiet(list);
        list->clear();
    }
}

int CListBox::GetCount() const {
    auto* list = listOf(widget());
    return list ? list->count() : 0;
}

int CListBox::GetCurSel() const {
    auto* list = listOf(widget());
    // A current row whose item is not selected counts as no selection, giving LB_ERR.
    if (!list || list->currentRow() < 0 || !list->currentItem()->isSelected())
        return LB_ERR;
    return list->currentRow();
}

int CListBox::SetCurSel(int index) {
    auto* list = listOf(widget());
    if (!list)
        return LB_ERR;
    QSignalBlocker quiet(list);
    if (index < 0 || index >= list->count()) {
        list->clearSelection();
        list->setCurrentRow(-1);
        // Index -1 clears the selection and returns 0; any other out-of-range index also clears it
        // but returns LB_ERR.
        return index == -1 ? 0 : LB_ERR;
    }
    if (list->isVisible()) {
        list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        // The toolkit's list view reports a new current line to assistive
        // technology as focused even when the list is not on screen; a list
        // that is hidden, or not shown yet, takes its line without the view.
        QItemSelectionModel* selection = list->selectionModel();
        // The selection model's signals are blocked too, since the blocker on the list does not
        // cover them.
        QSignalBlocker quietView(selection);
        selection->setCurrentIndex(list->model()->index(index, 0),
                                   QItemSelectionModel::ClearAndSelect);
    }
    // Visible or not, the chosen line is scrolled into view.
    list->scrollToItem(list->item(index));
    return index;
}

std::uintptr_t CListBox::GetItemData(int index) const {
    auto* list = listOf(widget());
    if (!list || index < 0 || index >= list->count())
        return std::uintptr_t(LB_ERR);
    return list->item(index)->data(itemDataRole).value<quintptr>();
}

int CListBox::SetItemData(int index, std::uintptr_t data) {
    auto* list = listOf(widget());
    if (!list || index < 0 || index >= list->count())
        return LB_ERR;
    list->item(index)->setData(itemDataRole, QVariant::fromValue<quintptr>(data));
    return 0;
}

} // namespace platform
