#pragma once
// The month's reports of the whole group as a spreadsheet file: UTF-8 with a
// byte order mark, fields separated by ";" and quoted only where they must
// be, one line a publisher in the order of the group file.

#include "groupdata/group_overview.h"

#include <string>

namespace groupdata {

// The header line, then per publisher: name (last name first), kind, taken
// part, Bible studies, hours, credit, remark, late and status, each for the
// given month.
std::string groupCsv(const GroupStore& store, const CalendarMonth& month);

// One field as it stands in the file: quoted, with its quotes doubled, when
// it holds the separator, a quote or a line break.
std::string csvField(const std::string& text);

} // namespace groupdata
