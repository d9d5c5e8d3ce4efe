#include "drivers/dbsim/sim_common/module_text.h"

#include <optional>
#include <string>

#include "platform/resources/string_table.h"

namespace nx::dbsim {

CString ModuleText(UINT id) {
  const auto* const inThisModule = reinterpret_cast<const void*>(&ModuleText);
  const std::optional<std::u16string> text = nx::resources::LoadStringOfModuleAt(inThisModule, id);
  return CString(text ? text->c_str() : nx::resources::MissingTextPlaceholder(id).c_str());
}

}  // namespace nx::dbsim
