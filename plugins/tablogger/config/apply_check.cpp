/*
 * Tests a log group against the limits of one database kind and reports just the first violation
 * found; kinds other than MySQL and Oracle pass at once.
 */
#include "plugins/tablogger/config/apply_check.h"

#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {

bool ExceedsMySqlWideLimit(const CConfigLogGroup& group, E_DBMSKIND kind) {
  // Exactly 300 items still pass; 301 are refused.
  return kind == DBMS_MYSQL && !group.IsNarrow() && group.Items.size() > static_cast<size_t>(kMySqlWideItemLimit);
}

const CConfigColumnAlias* FirstOverlongOracleHeader(const CConfigTableAlias& alias) {
  for (const CConfigColumnAlias* column : {&alias.Name, &alias.Value, &alias.Quality, &alias.Timestamp}) {
    // Counts UTF-16 units, not bytes: 30 pass, 31 fail.
    if (column->ColumnHeader.GetLength() > kOracleColumnNameLimit) return column;
  }
  return nullptr;
}

UINT ApplyCheck(const CConfigLogGroup& group, E_DBMSKIND kind, CString& text) {
  if (ExceedsMySqlWideLimit(group, kind)) {
    text.Format(PlugInText(kMsgMySqlWideItemLimit).c_str(), kMySqlWideItemLimit);
    return kMsgMySqlWideItemLimit;
  }
  if (kind != DBMS_ORACLE) return 1;
  for (const auto& [key, alias] : group.TableAliases) {
    const CConfigColumnAlias* column = FirstOverlongOracleHeader(alias);
    if (column == nullptr) continue;
    text = PlugInText(kMsgOracleColumnNameLength).c_str();
    // This message marks its insert in FormatMessage style, which CString::Format would not fill.
    text.Replace(u"%1!s!", column->ColumnHeader);
    return kMsgOracleColumnNameLength;
  }
  return 1;
}

}  // namespace nx::tablogger
