// What the information blocks of the DirectLOGIC serial drivers share: their flags and their one
// device page (the tag import settings, in the wizard and the property sheet), and how an old
// model name of a project is renamed.
#pragma once

#include <string_view>

#include "drivers/adkoyo/common/pages/page_ids.h"
#include "drivers/vallib_3/driver_description.h"

namespace nx::adkoyo {

// Modem lines, device settings (in XML too), timing, tag generation, the encapsulation port and
// the framework's automatic demotion.
inline constexpr DWORD kSerialDriverFlags = kDriverFlagModemLines | kDriverFlagDeviceProperties | kDriverFlagTiming |
                                            kDriverFlagAutoTagGeneration | kDriverFlagEncapsulation |
                                            kDriverFlagAutoDemotion | kDriverFlagDevicePropertiesXml;
static_assert(kSerialDriverFlags == 0xC2509);

inline constexpr DriverPages kTagImportPages{
    .deviceWizardPages = 1,
    .device = {pages::kImportWizard, pages::kImportWizard, pages::kImportSheet, pages::kImportSheet}};

// For fn_GetNewModelName: `model` itself, or the new name `rename` gives for it.
inline const WCHAR* RenamedModel(const WCHAR* model, std::u16string_view (*rename)(std::u16string_view)) {
  if (model == nullptr) return model;
  const std::u16string_view renamed = rename(model);
  return renamed.data() == model ? model : renamed.data();
}

}  // namespace nx::adkoyo
