// The dialog templates of the driver's own device pages (the shared ones: serial_page_templates.h).
#include "drivers/modbus/common/pages/page_controls.h"
#include "drivers/modbus/common/pages/serial_page_templates.h"
#include "drivers/modbus/drv_modbus_rtu/pages/page_ids.h"

namespace nx::modbus_rtu::pages {
namespace {

using nx::modbus_pages::kCheckBox;
using nx::modbus_pages::kNumberEdit;
using nx::modbus_pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// Joined at compile time and used by both the wizard and the property template, so the page code
// finds the same control IDs on either form.
constexpr auto kBlockControls =
    nx::modbus_pages::Join(nx::modbus_pages::kBlockSizeLabels, nx::modbus_pages::BlockSizeControls(kBlockSizeIds));

// Both labels use 0xFFFF, the Win32 ID for static controls that no code looks up, so they may
// share it. The second row is the first moved down by 30, in both vertical values: 42 and 60
// become 72 and 90.
constexpr ControlTemplate kFramingControls[] = {
    {WC_BUTTON, kTcpFraming, u"Use Modbus &TCP framing", kCheckBox, {10, 10, 330, 28}},
    {WC_STATIC, 0xFFFF, u"Leading bytes:", 0, {10, 42, 150, 60}},
    {WC_EDIT, kLeadingBytes, u"", kNumberEdit, {160, 40, 200, 62}},
    {WC_STATIC, 0xFFFF, u"Trailing bytes:", 0, {10, 72, 150, 90}},
    {WC_EDIT, kTrailingBytes, u"", kNumberEdit, {160, 70, 200, 92}},
};

constexpr ControlTemplate kErrorHandlingControls[] = {
    {WC_BUTTON,
     kDeactivateOnIllegalAddress,
     u"&Deactivate tags on illegal address exception",
     kCheckBox,
     {10, 10, 330, 28}},
    {WC_BUTTON, kRejectRepeated, u"&Reject repeated messages", kCheckBox, {10, 34, 330, 52}},
};

// Each form is listed twice, with the same controls under its wizard and its property template ID.
constexpr DialogTemplate kTemplates[] = {
    {kBlockSizesWizard, u"New Device - Block Sizes", kPageSize, kBlockControls},
    {kBlockSizesProperty, u"Block Sizes", kPageSize, kBlockControls},
    {kFramingWizard, u"New Device - Framing", kPageSize, kFramingControls},
    {kFramingProperty, u"Framing", kPageSize, kFramingControls},
    {kErrorHandlingWizard, u"New Device - Error Handling", kPageSize, kErrorHandlingControls},
    {kErrorHandlingProperty, u"Error Handling", kPageSize, kErrorHandlingControls},
};
// Constructed during static initialization, so page code does not have to call anything to hand
// over the table.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::modbus_rtu::pages
