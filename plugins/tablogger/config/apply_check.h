// The check of a log group when the configuration window applies it: limits of the data
// source's kind that would make the runtime refuse the group.
#pragma once

#include "plugins/tablogger/config/config_records.h"
#include "plugins/tablogger/config/data_source_kinds.h"

namespace nx::tablogger {

inline constexpr UINT kMsgMySqlWideItemLimit = 52224;
inline constexpr UINT kMsgOracleColumnNameLength = 52241;
inline constexpr int kMySqlWideItemLimit = 300;
inline constexpr int kOracleColumnNameLimit = 30;

// Whether MySQL's limit of items of a wide-format group refuses the group.
bool ExceedsMySqlWideLimit(const CConfigLogGroup& group, E_DBMSKIND kind);
// The alias's first column header (name, value, quality, timestamp) longer than Oracle
// takes; null when there is none.
const CConfigColumnAlias* FirstOverlongOracleHeader(const CConfigTableAlias& alias);

// 1 when the group passes; otherwise the number of the message that says why, with the
// message's text (formatted) in `text`.
UINT ApplyCheck(const CConfigLogGroup& group, E_DBMSKIND kind, CString& text);

}  // namespace nx::tablogger
