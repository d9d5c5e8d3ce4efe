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

// 1 when the group passes; otherwise the number of the message that says why, with the
// message's text (formatted) in `text`.
UINT ApplyCheck(const CConfigLogGroup& group, E_DBMSKIND kind, CString& text);

}  // namespace nx::tablogger
