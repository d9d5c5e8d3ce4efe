// The dialog templates of the driver's pages: each page in its wizard form (with the wizard's
// caption and, on the channel's page, the explanatory texts) and its property form, the two
// empty placeholders of the new-device wizard and the generic module's dialog.
#include "drivers/ab_pccc/serlink/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"
#include "platform/ui/message_box.h"

namespace nx::serlink::pages {
namespace {

using nx::kit::pages::EditWithSpin;
using nx::kit::pages::Join;
using nx::kit::pages::kCheckBox;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// A drop-down list without an edit field: the user can pick an item but not type one, so a choice
// is always a position in the list.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
// WS_GROUP starts a new set of radio buttons. Automatic radio buttons clear the others of their
// group, so without it a click on the swap or size buttons would also clear the error-checking
// choice. The tab stop is on the first button, and the arrow keys move within the group.
constexpr DWORD kFirstRadio = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;

// The station number and the poll delay each with its spin button; the delay's label has an ID
// of its own, for it is disabled with the delay.
constexpr std::array<ControlTemplate, 1> kStationLabel{{{WC_STATIC, 0xFFFF, u"Station Num:", 0, {10, 12, 150, 30}}}};
// The combo box's height includes its dropped list, which is why its rectangle reaches down to
// 140, over the rows below, while the closed box takes one line.
constexpr std::array<ControlTemplate, 2> kProtocolChoice{{
    {WC_STATIC, 0xFFFF, u"Link Protocol:", 0, {10, 42, 150, 60}},
    {WC_COMBOBOX, kProtocol, u"", kList, {160, 40, 330, 140}},
}};
constexpr std::array<ControlTemplate, 2> kPollDelayLabelAndFilter{{
    {WC_STATIC, kPollDelayLabel, u"Slave Re-Poll Delay (ms):", 0, {10, 72, 150, 90}},
    {WC_BUTTON, kOnlyAcceptOwnStation, u"Only accept responses for Station Num", kCheckBox, {10, 102, 330, 122}},
}};

// The order of the parts is also the tab order: station, protocol, delay, filter.
constexpr auto kLinkControls = Join(kStationLabel, EditWithSpin(kStationNumber, kStationSpin, 10), kProtocolChoice,
                                    EditWithSpin(kPollDelay, kPollDelaySpin, 70), kPollDelayLabelAndFilter);

constexpr std::array<ControlTemplate, 2> kLinkWizardTexts{{
    {WC_STATIC,
     0xFFFF,
     u"Set a unique network id for the local machine.  In KF2/KF3 configurations, set to the KF2/KF3 Node Address.",
     0,
     {10, 132, 330, 168}},
    {WC_STATIC,
     0xFFFF,
     u"Choose KF2/KF3 Half Duplex Master for half-duplex KF2/KF3 slaves; choose Radio Modem for peer-to-peer and "
     u"multidrop use.",
     0,
     {10, 174, 330, 210}},
}};

// Built on the property form's controls, so a control added to kLinkControls appears in both
// forms. The texts start at 132, below the filter, which ends at 122.
constexpr auto kLinkWizardControls = Join(kLinkControls, kLinkWizardTexts);

// The order within a pair is part of the stored format: CRC comes first and is 0, BCC second and
// is 1. Swapping two buttons would reverse the meaning of existing settings. The first of a pair
// has to carry kFirstRadio.
constexpr ControlTemplate kProtocolControls[] = {
    {WC_BUTTON, 0xFFFF, u"Error Checking", BS_GROUPBOX, {6, 4, 334, 60}},
    {WC_BUTTON, kCrc, u"CRC", kFirstRadio, {16, 26, 120, 44}},
    {WC_BUTTON, kBcc, u"BCC", kRadio, {130, 26, 240, 44}},
    {WC_BUTTON, kSwapGroup, u"Swap PLC-5 Float Words?", BS_GROUPBOX, {6, 70, 334, 126}},
    {WC_BUTTON, kSwapYes, u"Yes", kFirstRadio, {16, 92, 120, 110}},
    {WC_BUTTON, kSwapNo, u"No", kRadio, {130, 92, 240, 110}},
    {WC_BUTTON, 0xFFFF, u"Request Size", BS_GROUPBOX, {6, 136, 334, 192}},
    {WC_BUTTON, kRequestLarge, u"Large", kFirstRadio, {16, 158, 120, 176}},
    {WC_BUTTON, kRequestSmall, u"Small", kRadio, {130, 158, 240, 176}},
};

constexpr ControlTemplate kFunctionFileControls[] = {
    {WC_BUTTON,
     kFunctionFileWrites,
     u"Block write supporting function files?",
     kCheckBox | WS_GROUP,
     {10, 12, 330, 32}},
};

// Made from the same kSlotIds that the slot page gives its editor, so the editor finds its
// controls under the IDs used here.
constexpr auto kSlotControls = ab_pccc::pages::SlcSlotControls(kSlotIds, ab_pccc::pages::ModuleOrder::kCatalogue);
constexpr auto kGenericModuleControls = ab_pccc::pages::GenericModuleControls(kSlotIds);

// The page constructors pick their dialogs by these IDs. Apart from the link page, the two forms
// of a page share one control array and differ in ID and caption. The placeholders need an entry
// too, though they have no controls, because the wizard really activates them.
constexpr DialogTemplate kTemplates[] = {
    {kLinkWizard, u"New Channel - Link Settings", kPageSize, kLinkWizardControls},
    {kLinkProperty, u"Link Settings", kPageSize, kLinkControls},
    {kEntryWizard, u"", kPageSize, {}},
    {kProtocolWizard, u"New Device - Protocol Settings", kPageSize, kProtocolControls},
    {kProtocolProperty, u"Protocol Settings", kPageSize, kProtocolControls},
    {kFunctionFileWizard, u"New Device - Function File Options", kPageSize, kFunctionFileControls},
    {kFunctionFileProperty, u"Function File Options", kPageSize, kFunctionFileControls},
    {kSlotWizard, u"New Device - Slot Configuration", kPageSize, kSlotControls},
    {kSlotProperty, u"Slot Configuration", kPageSize, kSlotControls},
    {kExitWizard, u"", kPageSize, {}},
    {kGenericModuleDialog, u"Generic Module", ab_pccc::pages::kGenericModuleSize, kGenericModuleControls},
};
// Nothing calls this object by name: its construction is what hands the table over, and kTemplates
// has static storage, so the table stays valid afterwards.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::serlink::pages
