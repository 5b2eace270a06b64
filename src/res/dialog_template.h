#pragma once
// Dialog templates: the controls of a dialog with their ids, kinds, styles and
// positions in dialog units, as the resource tables declare them.

#include <cstddef>
#include <iterator>
#include <vector>

namespace res {

// The ids of the standard buttons and of controls nobody addresses.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDC_STATIC = -1;

enum class ControlKind {
    PushButton,
    DefPushButton,
    AutoCheckBox,
    GroupBox,
    ListBox,
    Edit,
    LeftText,
    CentredText,
    EtchedFrame,
    Icon,
    OwnerDrawButton, // painted by the dialog's code, not by the toolkit
};

// Style bits of a control or dialog.
enum Style : unsigned {
    WS_VISIBLE = 1u << 0,
    WS_TABSTOP = 1u << 1,
    WS_BORDER = 1u << 3,
    WS_VSCROLL = 1u << 4,
    WS_SYSMENU = 1u << 5,
    LBS_NOTIFY = 1u << 8,
    BS_LEFTTEXT = 1u << 12,
    BS_MULTILINE = 1u << 13,
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text; // UTF-8; for an icon, the icon's resource id as text
    int x, y, cx, cy; // dialog units
    unsigned style;
    // What a screen reader calls a control that shows no caption of its own.
    const char* accessibleName = nullptr;
};

struct DialogTemplate {
    int id;
    int cx, cy; // dialog units
    const char* caption;
    const char* fontName;
    int fontPoints;
    unsigned style;
    std::vector<ControlTemplate> controls;
};

template <std::size_t N> constexpr bool controlIdsAreUnique(const ControlTemplate (&controls)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (controls[i].id != IDC_STATIC && controls[i].id == controls[j].id)
                return false;
    return true;
}

// A dialog over its controls. The controls are a template argument so that two
// controls of one dialog with the same id fail the build: the dialog's code
// could reach only one of them.
template <const auto& controls>
DialogTemplate makeDialog(int id, int cx, int cy, const char* caption, const char* fontName,
                          int fontPoints, unsigned style) {
    static_assert(controlIdsAreUnique(controls), "control ids collide within one dialog");
    return {id,       cx,         cy,    caption,
            fontName, fontPoints, style, {std::begin(controls), std::end(controls)}};
}

} // namespace res
