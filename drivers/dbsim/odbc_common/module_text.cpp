/*
 * Finds the module by the address of the function itself, so the text comes from whichever module
 * this code is linked into.
 */
#include "drivers/dbsim/odbc_common/module_text.h"

#include <optional>
#include <string>

#include "platform/resources/string_table.h"

namespace nx::odbc_common {

CString ModuleText(UINT id) {
  const std::optional<std::u16string> text =
      nx::resources::LoadStringOfModuleAt(reinterpret_cast<const void*>(&ModuleText), id);
  return CString(text ? text->c_str() : nx::resources::MissingTextPlaceholder(id).c_str());
}

}  // namespace nx::odbc_common
