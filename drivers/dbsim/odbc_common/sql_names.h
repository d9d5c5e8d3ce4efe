// A configured table name as a statement writes it: a "MySQL" device writes a plain name
// bare, every other name is quoted with the data source's identifier quote; a name that
// cannot be written safely gives nothing.
#pragma once

#include <optional>
#include <string>

class CDevice;

namespace nx::odbc_common {

std::optional<std::u16string> TableNameInSql(const std::u16string& name, bool mySql, const std::u16string& quote);

// Whether the device's model is "MySQL".
bool IsMySqlDevice(CDevice* device);

}  // namespace nx::odbc_common
