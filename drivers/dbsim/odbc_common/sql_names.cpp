/*
 * Decides whether a table name stands bare or quoted in a statement, and tells from a device's
 * model which rule applies.
 */
#include "drivers/dbsim/odbc_common/sql_names.h"

#include "common/contract/device.h"
#include "common/odbc/connect_string.h"
#include "platform/mfc/cstring.h"

namespace nx::odbc_common {

std::optional<std::u16string> TableNameInSql(const std::u16string& name, bool mySql, const std::u16string& quote) {
  // Quoting with an empty quote serves as the test for a plain name.
  const bool bare = mySql && nx::odbc::QuoteIdentifier(name, u"").has_value();
  return nx::odbc::QuoteIdentifier(name, bare ? u"" : quote);
}

bool IsMySqlDevice(CDevice* device) {
  return device != nullptr && CString(device->GetModel()).CompareNoCase(u"MySQL") == 0;
}

}  // namespace nx::odbc_common
