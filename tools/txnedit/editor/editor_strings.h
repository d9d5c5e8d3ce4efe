// IDs of the editor's own texts (editor_strings.cpp).
#pragma once

#include "platform/win/types.h"

namespace nx::txnedit::strings {

inline constexpr UINT kGroupNestingLimit = 10010;   // "Items not added because group nesting limit would be exceeded."
inline constexpr UINT kTransferFailed = 10012;      // "Error transfering data to server."
inline constexpr UINT kNotFromServer = 10033;       // "Transaction Editor must be invoked from server."
inline constexpr UINT kClientsConnected = 10038;    // "Cannot update server while clients are connected. ..."
inline constexpr UINT kServerSilent = 10039;        // "Server is not responding."
inline constexpr UINT kConfirmUpdate = 20000;       // "This process is irreversible. ..."
inline constexpr UINT kUpdateFirst = 20001;         // "Update the server first?"
inline constexpr UINT kConfirmNewDatabase = 20019;  // "Creating a new document will clear out ..."
inline constexpr UINT kConfirmNewGlobals = 20020;   // "Are you sure you want to clear the global profile? ..."

}  // namespace nx::txnedit::strings
