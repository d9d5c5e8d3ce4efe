// IDs of the texts that only this driver carries (the shared ones are in
// drivers/dbsim/odbc_common/strings.h).
#pragma once

#include "platform/win/types.h"

namespace odbclink::strings {

inline constexpr UINT kDriverName = 4601;  // "ODBC Client Driver"

}  // namespace odbclink::strings
