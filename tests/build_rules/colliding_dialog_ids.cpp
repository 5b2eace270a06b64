// Two controls of one dialog with the same id: this file must fail to compile.

#include "res/dialog_template.h"

namespace {

constexpr res::ControlTemplate controls[] = {
    {res::IDOK, res::ControlKind::DefPushButton, "OK", 0, 0, 10, 10, res::WS_VISIBLE},
    {res::IDC_STATIC, res::ControlKind::LeftText, "", 0, 10, 10, 10, res::WS_VISIBLE},
    {res::IDC_STATIC, res::ControlKind::LeftText, "", 0, 20, 10, 10, res::WS_VISIBLE},
    {res::IDOK, res::ControlKind::PushButton, "Ook OK", 0, 30, 10, 10, res::WS_VISIBLE},
};

} // namespace

const res::DialogTemplate colliding = res::makeDialog<controls>(1, 10, 10, "", "", 8, 0);
