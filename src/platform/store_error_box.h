#pragma once
// What the group store could not do, told the user in a message box.

#include "groupdata/group_store.h"

#include <string>

namespace platform {

// Shows the message of error: "Low Memory", 1231 with path (a relative path
// joined to the working folder), 1232 or 1033. Nothing for StoreError::None.
void showStoreError(groupdata::StoreError error, const std::string& path = std::string());

} // namespace platform
