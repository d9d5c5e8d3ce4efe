// The dialog templates of the EBC driver's device pages, built into the module.
#include <array>

#include "drivers/adkoyo/drv_ad_ebc/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"

namespace nx::ebc::pages {
namespace {

using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::kit::pages::kSpin;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// Controls with this ID share it, so no single one can be looked up by ID. The generation port's
// label has an ID of its own and can be addressed.
constexpr WORD kLabel = 0xFFFF;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;

// WS_GROUP on the Disabled button opens the radio group and WS_GROUP on the time-out edit closes
// it. The two automatic radio buttons therefore clear each other and nothing else, as long as this
// order is kept.
constexpr std::array kLinkControls{
    ControlTemplate{WC_BUTTON, kLabel, u"Link Watchdog", BS_GROUPBOX, {10, 10, 330, 110}},
    ControlTemplate{WC_BUTTON, kDisabledRadio, u"&Disabled", kRadio | WS_GROUP | WS_TABSTOP, {20, 30, 200, 48}},
    ControlTemplate{WC_BUTTON, kEnabledRadio, u"&Enabled", kRadio, {20, 52, 200, 70}},
    ControlTemplate{WC_STATIC, kLabel, u"&Timeout (ms):", 0, {20, 80, 130, 98}},
    ControlTemplate{WC_EDIT, kTimeoutEdit, u"", kNumberEdit | WS_GROUP, {140, 78, 210, 100}},
    ControlTemplate{UPDOWN_CLASS, kTimeoutSpin, u"", kSpin, {210, 78, 226, 100}},
};
// Each label stands directly before its edit, so the label's & shortcut moves the focus to that
// edit; a control put between them would take the focus instead.
constexpr std::array kCommControls{
    ControlTemplate{WC_STATIC, kLabel, u"&Communications Port:", 0, {10, 12, 200, 30}},
    ControlTemplate{WC_EDIT, kPortEdit, u"", kNumberEdit, {210, 10, 280, 32}},
    ControlTemplate{WC_STATIC, kGenerationPortLabel, u"&Auto Tag Database Generation Port:", 0, {10, 46, 200, 64}},
    ControlTemplate{WC_EDIT, kGenerationPortEdit, u"", kNumberEdit, {210, 44, 280, 66}},
};
// The wizard and sheet templates of a page use the same control array and differ in ID and title
// only, so a change to a control reaches both.
constexpr DialogTemplate kTemplates[] = {
    {kLinkWizard, u"New Device - Link Configuration", kPageSize, kLinkControls},
    {kLinkSheet, u"Link Configuration", kPageSize, kLinkControls},
    {kCommWizard, u"New Device - Communication Settings", kPageSize, kCommControls},
    {kCommSheet, u"Communication Settings", kPageSize, kCommControls},
};

// Registers the table while the module's static objects are constructed; nothing in the code calls
// it by name.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::ebc::pages
