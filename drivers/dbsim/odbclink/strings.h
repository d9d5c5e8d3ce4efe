// IDs of the texts that only this driver carries (the shared ones are in
// drivers/dbsim/odbc_common/strings.h).
#pragma once

#include "platform/win/types.h"

namespace nx::odbclink::strings {

inline constexpr UINT kDriverName = 4601;  // "ODBC Client Driver"
// A message box of a text the schema questions gave (already formatted).
inline constexpr UINT kSchemaText = 4610;             // text
inline constexpr UINT kQueryValidationFailed = 7501;  // reason
// The access methods as the pages name them.
inline constexpr UINT kFixedTableName = 10001;
inline constexpr UINT kDynamicTableName = 10002;
inline constexpr UINT kQueryName = 10003;
inline constexpr UINT kStoredProcedureName = 10004;

}  // namespace nx::odbclink::strings
