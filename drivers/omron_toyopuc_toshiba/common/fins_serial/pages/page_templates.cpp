// The dialog templates of the FINS serial drivers' request-size page.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/pages/page_ids.h"

namespace nx::omron::serial_pages {
namespace {

using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr WORD kLabel = 0xFFFF;
// A drop-down list takes no typed text, which suits a page that reads the choice back as an index.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;

// Both templates share these controls, so the page finds kRequestSize in either. The rectangles
// are edges, not sizes, and the combo box's bottom of 200 includes the room for its opened list.
constexpr ControlTemplate kRequestSizeControls[] = {
    {WC_STATIC, kLabel, u"&Request Size:", 0, {10, 12, 150, 30}},
    {WC_COMBOBOX, kRequestSize, u"", kList, {160, 10, 230, 200}},
    {WC_STATIC, kLabel, u"Bytes", 0, {236, 12, 330, 30}},
};

constexpr DialogTemplate kTemplates[] = {
    {kRequestSizeWizard, u"New Device - Communication Parameters", kPageSize, kRequestSizeControls},
    {kRequestSizeProperty, u"Communication Parameters", kPageSize, kRequestSizeControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::omron::serial_pages
