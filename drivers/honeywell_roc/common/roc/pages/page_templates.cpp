// The dialog templates of the ROC drivers' device pages.
#include <array>

#include "drivers/honeywell_roc/common/roc/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"

namespace nx::roc::pages {
namespace {

using nx::kit::pages::EditWithSpin;
using nx::kit::pages::Join;
using nx::kit::pages::kCheckBox;
using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// The captions share this ID, so none of them can be looked up by it; a caption that code must
// change needs an ID of its own.
constexpr WORD kLabel = 0xFFFF;
// ES_AUTOHSCROLL lets the text run past the right edge of the box; without it, typing would stop
// there and a long file path would not fit.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
// WS_GROUP opens a radio group that lasts until the next control with that style. Its buttons
// clear one another, so the kRadio button must come after its kFirstRadio in the array.
constexpr DWORD kFirstRadio = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
// No tab stop of its own: the arrow keys move between the buttons of a group.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;

// The rectangles hold edges, not width and height: the browse button {296, 82, 326, 104} is 30
// wide and 22 high. Array order is also tab order, and a label's & key moves the focus to the
// control after it, so a label must stand directly before its edit.
constexpr ControlTemplate kTagImportControls[] = {
    {WC_BUTTON, kFromDevice, u"Create tag database from &device", kFirstRadio, {10, 10, 320, 28}},
    {WC_BUTTON, kFromImportFile, u"Create tag database from &import file", kRadio, {10, 32, 320, 50}},
    {WC_STATIC, kLabel, u"&Tag Import File", 0, {10, 62, 320, 80}},
    {WC_EDIT, kImportFile, u"", kEdit, {10, 82, 290, 104}},
    {WC_BUTTON, kImportFileBrowse, u"...", kButton, {296, 82, 326, 104}},
    {WC_BUTTON, kDisplayDescriptions, u"&Display Descriptions?", kCheckBox, {10, 114, 320, 132}},
};
constexpr ControlTemplate kMoreTagImportControls[] = {
    {WC_STATIC, kLabel, u"ROC.mdb file", 0, {10, 12, 320, 30}},
    {WC_EDIT, kMasterFile, u"", kEdit, {10, 32, 290, 54}},
    {WC_BUTTON, kMasterBrowse, u"...", kButton, {296, 32, 326, 54}},
    {WC_STATIC, kLabel, u"&ROCLINK.MDW file", 0, {10, 66, 320, 84}},
    {WC_EDIT, kPermissionsFile, u"", kEdit, {10, 86, 290, 108}},
    {WC_BUTTON, kPermissionsBrowse, u"...", kButton, {296, 86, 326, 108}},
};
// Unit comes before group on the page, while the IDs count the group first; rows and IDs are
// matched by constant, not by position.
constexpr ControlTemplate kAddressControls[] = {
    {WC_STATIC, kLabel, u"Host ROC Unit:", 0, {10, 12, 170, 30}},
    {WC_EDIT, kHostUnit, u"", kNumberEdit, {180, 10, 230, 32}},
    {WC_STATIC, kLabel, u"Host ROC Group:", 0, {10, 42, 170, 60}},
    {WC_EDIT, kHostGroup, u"", kNumberEdit, {180, 40, 230, 62}},
    {WC_STATIC, kLabel, u"Destination ROC Unit:", 0, {10, 72, 170, 90}},
    {WC_EDIT, kDeviceUnit, u"", kNumberEdit, {180, 70, 230, 92}},
    {WC_STATIC, kLabel, u"Destination ROC Group:", 0, {10, 102, 170, 120}},
    {WC_EDIT, kDeviceGroup, u"", kNumberEdit, {180, 100, 230, 122}},
    {WC_BUTTON, kStoreAndForward, u"&Use Store and Forward.", kCheckBox, {10, 134, 320, 152}},
};
// The access level edit has no label; the check box on its row serves as its caption.
constexpr ControlTemplate kOperatorControls[] = {
    {WC_STATIC, kLabel, u"&User Name:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kUserName, u"", kEdit, {160, 10, 220, 32}},
    {WC_STATIC, kLabel, u"&Password:", 0, {10, 42, 150, 60}},
    {WC_EDIT, kPassword, u"", kNumberEdit, {160, 40, 220, 62}},
    {WC_BUTTON, kUseAccessLevel, u"Enable Access Level", kCheckBox, {10, 74, 150, 92}},
    {WC_EDIT, kAccessLevel, u"", kNumberEdit, {160, 72, 220, 94}},
};
// The interval label must stay last here, because Join puts the interval edit after it and its &
// key has to reach that edit. The list's bottom edge of 200 includes the opened list, not just the
// closed box.
constexpr std::array<ControlTemplate, 3> kMethodAndIntervalLabel{
    ControlTemplate{WC_STATIC, kLabel, u"Synchronization &Method:", 0, {10, 12, 150, 30}},
    ControlTemplate{WC_COMBOBOX, kSyncMethod, u"", kList, {160, 10, 260, 200}},
    ControlTemplate{WC_STATIC, kLabel, u"Synchronization &Interval:\r\n(minutes)", 0, {10, 38, 150, 66}},
};
// kUtc has the same number as kFromDevice on the tag import page. That works because control IDs
// need to be unique only within one dialog.
constexpr std::array<ControlTemplate, 4> kTimeAndZone{
    ControlTemplate{WC_STATIC, kLabel, u"&Absolute Sync Time:", 0, {10, 72, 150, 90}},
    ControlTemplate{DATETIMEPICK_CLASS, kSyncTime, u"", WS_TABSTOP | WS_BORDER, {160, 70, 260, 92}},
    ControlTemplate{WC_BUTTON, kLocalTime, u"Local Time", kFirstRadio, {10, 104, 150, 122}},
    ControlTemplate{WC_BUTTON, kUtc, u"UTC", kRadio, {160, 104, 260, 122}},
};
constexpr auto kTimeSyncControls =
    Join(kMethodAndIntervalLabel, EditWithSpin(kInterval, kIntervalSpin, 40), kTimeAndZone);

// Both forms of a page use the same control array, so a changed control appears in the wizard and
// the property sheet alike, and one data exchange can serve both.
constexpr DialogTemplate kTemplates[] = {
    {kTagImportWizard, u"New Device - Tag Import Settings", kPageSize, kTagImportControls},
    {kTagImportProperty, u"Tag Import Settings", kPageSize, kTagImportControls},
    {kMoreTagImportWizard, u"New Device - More Tag Import Settings", kPageSize, kMoreTagImportControls},
    {kMoreTagImportProperty, u"More Tag Import Settings", kPageSize, kMoreTagImportControls},
    {kAddressWizard, u"New Device - Address Specification", kPageSize, kAddressControls},
    {kAddressProperty, u"Address Specification", kPageSize, kAddressControls},
    {kOperatorWizard, u"New Device - Operator Identification", kPageSize, kOperatorControls},
    {kOperatorProperty, u"Operator Identification", kPageSize, kOperatorControls},
    {kTimeSyncWizard, u"New Device - Time Synchronization", kPageSize, kTimeSyncControls},
    {kTimeSyncProperty, u"Time Synchronization", kPageSize, kTimeSyncControls},
};
// Constructed as the module initializes, without a call from the pages. kTemplates is a
// compile-time constant, so it is ready whatever the order in which static objects are built.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::roc::pages
