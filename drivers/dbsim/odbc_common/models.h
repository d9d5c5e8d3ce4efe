// The models of the ODBC client drivers: "Generic" and "MySQL", one numeric device ID (0)
// and up to 4096 devices per channel. The model decides how a table name is written in SQL
// (sql_names.h).
#pragma once

#include "platform/win/types.h"

class CModelInfo;

namespace nx::odbc_common {

inline constexpr int kModelCount = 2;

// fn_GetNewModelName: an empty name becomes "Generic", any other stays.
const WCHAR* NewModelName(const WCHAR* name);
// The model's index (letter case ignored); -1 for an unknown name.
int ModelIndex(const WCHAR* name);
// False outside 0 to kModelCount - 1.
bool FillModelInfo(int index, CModelInfo& info);

}  // namespace nx::odbc_common
