// The dialog templates of the device pages the serial Modbus drivers share (data access and
// data encoding, variable import). They register once in every module whose page templates
// include this header; each driver registers its block size page and its own pages beside them.
#pragma once

#include "drivers/modbus/common/pages/page_controls.h"
#include "drivers/modbus/common/pages/serial_page_ids.h"

namespace nx::modbus_serial::pages {

inline constexpr auto kAccessControls = nx::modbus_pages::DataAccessControls(kDataSettingsIds);
inline constexpr auto kEncodingControls = nx::modbus_pages::DataEncodingControls(kDataSettingsIds, 130);
inline constexpr auto kSettingsControls = nx::modbus_pages::Join(kAccessControls, kEncodingControls);
inline constexpr auto kImportControls = nx::modbus_pages::ImportControls(kImportPageIds);

inline constexpr nx::ui::DialogTemplate kSharedTemplates[] = {
    {kDataAccessWizard, u"New Device - Data Access Settings", nx::modbus_pages::kPageSize, kAccessControls},
    {kSettingsProperty, u"Settings", nx::modbus_pages::kPageSize, kSettingsControls},
    {kImportWizard, u"New Device - Variable Import Settings", nx::modbus_pages::kPageSize, kImportControls},
    {kImportProperty, u"Variable Import Settings", nx::modbus_pages::kPageSize, kImportControls},
    {kEncodingWizard, u"New Device - Data Encoding Settings", nx::modbus_pages::kPageSize, kEncodingControls},
};

// One per module.
inline const nx::ui::DialogTemplateRegistrar kSharedTemplateTable{kSharedTemplates};

}  // namespace nx::modbus_serial::pages
