/*
 * Connects the kit's import file page to a device's settings through three callbacks, two that
 * read and one that stores. The stored file kind is worked out from the name at that moment, as
 * the page has no control for it.
 */
#include "drivers/ge/common/serial/pages/settings_page.h"

#include <string>

#include "drivers/ge/common/serial/device_prop.h"
#include "drivers/ge/common/serial/pages/page_ids.h"

namespace nx::ge::pages {
namespace {

bool Holds(std::u16string_view upper, std::u16string_view part) {
  return upper.find(part) != std::u16string_view::npos;
}

}  // namespace

int ImportFileTypeOf(std::u16string_view fileName) {
  std::u16string upper(fileName);
  // Raises a to z and leaves other characters alone, so the result does not depend on the locale.
  for (char16_t& c : upper) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
  // The part may stand anywhere in the name, not just at its end: "plant.snf.csv" is kind 0.
  if (Holds(upper, u".SNF")) return 0;
  return Holds(upper, u".CSV") ? 2 : 1;
}

int AssignGeSerialDevicePage(CDriverPageEntry* entry) {
  auto* prop = entry != nullptr ? dynamic_cast<CGeSerialDeviceProp*>(entry->customProp) : nullptr;
  if (prop == nullptr || entry->index != 0) return 0;
  // The callbacks hold the bare `prop` pointer, so the settings object has to outlive the page.
  new kit::pages::CImportFilePage(
      entry, kImportPage,
      {.file = [prop] { return prop->GetVariableImportFile(); },
       .descriptions = [prop] { return prop->GetDisplayDescriptions(); },
       .store =
           [prop](const CString& file, bool descriptions) {
             // The kind goes in before the file, because it is the file's change that marks the
             // device modified; by then the kind already fits the new name.
             prop->SetVariableImportFileType(
                 ImportFileTypeOf({static_cast<const WCHAR*>(file), static_cast<std::size_t>(file.GetLength())}));
             prop->SetVariableImportFile(file);
             prop->SetDisplayDescriptions(descriptions);
           }});
  return 1;
}

}  // namespace nx::ge::pages
