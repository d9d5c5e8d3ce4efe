// The dialog templates of the GE Ethernet driver's device pages, and the texts only they use.
#include "drivers/ge/drv_ge_srtp/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"
#include "platform/resources/string_table.h"
#include "platform/ui/message_box.h"

namespace nx::ge::srtp::pages {
namespace {

using kit::pages::kCheckBox;
using kit::pages::kNumberEdit;
using kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// The drop-down list style lets the user pick an entry but not type one, so the block size can
// only be a value the page put in the list.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
// Scrolling sideways lets a path or name longer than the box be typed; without it the edit stops
// taking characters at its right edge.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
constexpr DWORD kPushButton = BS_PUSHBUTTON | WS_TABSTOP;

// Rectangles are left, top, right, bottom. The combo box's height of 120 (40 to 160) includes its
// opened list, so cutting it to the height of an edit would leave no room for the entries. Each
// label stands just before its control because its & key moves the focus to the next control that
// takes it.
constexpr ControlTemplate kCommControls[] = {
    {WC_STATIC, 0xFFFF, u"&TCP/IP port number:", 0, {10, 12, 160, 30}},
    {WC_EDIT, kPort, u"", kNumberEdit, {170, 10, 240, 32}},
    {WC_STATIC, 0xFFFF, u"&Max. bytes per request:", 0, {10, 42, 160, 60}},
    {WC_COMBOBOX, kBlockSize, u"", kList, {170, 40, 240, 160}},
};

constexpr ControlTemplate kImportControls[] = {
    {WC_STATIC, 0xFFFF, u"Variable import &file:", 0, {10, 12, 330, 30}},
    {WC_EDIT, kImportFile, u"", kEdit, {10, 32, 300, 54}},
    {WC_BUTTON, kBrowse, u"...", kPushButton, {306, 32, 330, 54}},
    {WC_BUTTON, kDescriptions, u"Display Descriptions?", kCheckBox, {10, 66, 330, 84}},
};

constexpr ControlTemplate kPlcControls[] = {
    {WC_STATIC, 0xFFFF, u"&Program name:", 0, {10, 12, 160, 30}},
    {WC_EDIT, kProgramName, u"", kEdit, {170, 10, 260, 32}},
};

// Both forms of a page share one control array, so a control ID finds the same control in the
// sheet and in the wizard, and a change of layout reaches both.
constexpr DialogTemplate kTemplates[] = {
    {kCommProperty, u"Communications Parameters", kPageSize, kCommControls},
    {kCommWizard, u"New Device - Communications Parameters", kPageSize, kCommControls},
    {kImportProperty, u"Variable Import Settings", kPageSize, kImportControls},
    {kImportWizard, u"New Device - Variable Import Settings", kPageSize, kImportControls},
    {kPlcProperty, u"PLC Settings", kPageSize, kPlcControls},
    {kPlcWizard, u"New Device - PLC Settings", kPageSize, kPlcControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// The filter alternates a shown text and its pattern, split by '|'. The order of the pairs sets
// the dialog's filter index, counted from 1: SNF 1, CSV 2, TXT 3, any file 4.
constexpr nx::resources::StringEntry kPageStrings[] = {
    {kImportFilter,
     u"Proficy/VersaPro Variable Import Files(*.SNF)|*.SNF|Proficy Variable Import Files(*.CSV)|*.CSV|Logic "
     u"Developer Variable Import Files(*.TXT)|*.TXT|(*.*)|*.*|"},
    {kImportTitle, u"Import Tags from File"},
};
const nx::resources::StringTableRegistrar kPageStringTable{kPageStrings};

}  // namespace
}  // namespace nx::ge::srtp::pages
