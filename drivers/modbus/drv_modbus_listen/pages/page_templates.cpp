// The dialog templates of the driver's pages.
#include "drivers/modbus/common/pages/page_controls.h"
#include "drivers/modbus/drv_modbus_listen/pages/page_ids.h"

namespace nx::modbus_listen::pages {
namespace {

using nx::modbus_pages::CheckBoxRow;
using nx::modbus_pages::kNumberEdit;
using nx::modbus_pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr ControlTemplate kTimeoutControls[] = {
    {WC_STATIC, 0xFFFF, u"Communications time-out (0-64800 s, 0 = off):", 0, {10, 12, 250, 30}},
    {WC_EDIT, kCommunicationsTimeout, u"", kNumberEdit, {260, 10, 330, 32}},
    {WC_STATIC, 0xFFFF, u"Request time-out (0-30000 ms, 0 = computed):", 0, {10, 42, 250, 60}},
    {WC_EDIT, kRequestTimeout, u"", kNumberEdit, {260, 40, 330, 62}},
};

constexpr ControlTemplate kMemoryControls[] = {
    CheckBoxRow(kZeroBased, u"&Zero-based addressing", 10),
    CheckBoxRow(kFirstWordLow, u"&First word low in 32-bit data types", 34),
    CheckBoxRow(kFirstDwordLow, u"First &double word low in 64-bit data types", 58),
    {WC_STATIC, 0xFFFF, u"&Addresses per area (9999-65536):", 0, {10, 86, 200, 104}},
    {WC_EDIT, kAllowedAddresses, u"", kNumberEdit, {210, 84, 290, 106}},
    CheckBoxRow(kBadUntilWrite, u"Data is &bad until written", 116),
};

constexpr DialogTemplate kTemplates[] = {
    {kTimeoutWizard, u"New Channel - Timeout", kPageSize, kTimeoutControls},
    {kTimeoutProperty, u"Timeout", kPageSize, kTimeoutControls},
    {kMemoryWizard, u"New Device - Settings", kPageSize, kMemoryControls},
    {kMemoryProperty, u"Memory", kPageSize, kMemoryControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::modbus_listen::pages
