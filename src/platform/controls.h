#pragma once
// The controls the dialogs use, over the toolkit's widgets.

#include "platform/wnd.h"

#include <QString>

#include <cstdint>

namespace platform {

constexpr int LB_ERR = -1;

class CButton : public CWnd {
public:
    using CWnd::CWnd;
};

class CEdit : public CWnd {
public:
    using CWnd::CWnd;
    // Selects characters start..end-1; end -1 selects to the end of the text.
    void SetSel(int start, int end);
    void ReplaceSel(const QString& text);
};

class CStatic : public CWnd {
public:
    using CWnd::CWnd;
};

class CListBox : public CWnd {
public:
    using CWnd::CWnd;
    int InsertString(int index, const QString& text);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    std::uintptr_t GetItemData(int index) const;
    int SetItemData(int index, std::uintptr_t data);
};

} // namespace platform
