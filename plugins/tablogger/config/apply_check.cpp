#include "plugins/tablogger/config/apply_check.h"

#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {

UINT ApplyCheck(const CConfigLogGroup& group, E_DBMSKIND kind, CString& text) {
  if (kind == DBMS_MYSQL && !group.IsNarrow() && group.Items.size() > static_cast<size_t>(kMySqlWideItemLimit)) {
    text.Format(PlugInText(kMsgMySqlWideItemLimit).c_str(), kMySqlWideItemLimit);
    return kMsgMySqlWideItemLimit;
  }
  if (kind != DBMS_ORACLE) return 1;
  for (const auto& [key, alias] : group.TableAliases) {
    for (const CConfigColumnAlias* column : {&alias.Name, &alias.Value, &alias.Quality, &alias.Timestamp}) {
      if (column->ColumnHeader.GetLength() <= kOracleColumnNameLimit) continue;
      text = PlugInText(kMsgOracleColumnNameLength).c_str();
      text.Replace(u"%1!s!", column->ColumnHeader);
      return kMsgOracleColumnNameLength;
    }
  }
  return 1;
}

}  // namespace nx::tablogger
