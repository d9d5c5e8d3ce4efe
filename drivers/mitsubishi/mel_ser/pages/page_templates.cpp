// The dialog templates of the serial MELSEC driver's pages.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/mitsubishi/mel_ser/pages/page_ids.h"

namespace nx::mitsubishi::pages {
namespace {

using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// Both edits scroll sideways, have a border and can be reached with Tab.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// The order matters: a label's mnemonic moves the focus to the next control that can take it, so
// each label must stand directly before its edit.
constexpr ControlTemplate kBridgingControls[] = {
    {WC_STATIC, 0xFFFF, u"&Network Number:", 0, {10, 12, 120, 30}},
    {WC_EDIT, kNetworkNumber, u"", kEdit, {130, 10, 180, 30}},
    {WC_STATIC, 0xFFFF, u"&PC Number:", 0, {10, 42, 120, 60}},
    {WC_EDIT, kPcNumber, u"", kEdit, {130, 40, 180, 60}},
};

// The controls of the property form at the same places and with the same IDs, since one page class
// serves both, plus an explanation for the wizard.
constexpr ControlTemplate kBridgingWizardControls[] = {
    {WC_STATIC, 0xFFFF, u"&Network Number:", 0, {10, 12, 120, 30}},
    {WC_EDIT, kNetworkNumber, u"", kEdit, {130, 10, 180, 30}},
    {WC_STATIC, 0xFFFF, u"&PC Number:", 0, {10, 42, 120, 60}},
    {WC_EDIT, kPcNumber, u"", kEdit, {130, 40, 180, 60}},
    {WC_STATIC,
     0xFFFF,
     u"The network number reaches a PLC on another network and is used only for Q Series devices (0 is the local "
     u"network). The PC number is the station on that network (255 is the local station).",
     0,
     {10, 76, 320, 140}},
};

// The automatic check box flips its own state on a click, so the page only has to read it. Its ID
// equals that of the network number, which is harmless because the two never share a dialog.
constexpr ControlTemplate kFirstWordLowControls[] = {
    {WC_BUTTON, kFirstWordLow, u"&First word low", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 10, 300, 28}},
};

constexpr ControlTemplate kFirstWordLowWizardControls[] = {
    {WC_BUTTON, kFirstWordLow, u"&First word low", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 10, 300, 28}},
    {WC_STATIC,
     0xFFFF,
     u"A 32-bit value takes two registers. With first word low checked the first register holds the low word, "
     u"otherwise the high word.",
     0,
     {10, 40, 320, 100}},
};

// Each page class names one wizard and one property template by ID, so all four must be present
// here.
constexpr DialogTemplate kTemplates[] = {
    {kBridgingWizard, u"New Device - Bridging", kPageSize, kBridgingWizardControls},
    {kBridgingProperty, u"Bridging", kPageSize, kBridgingControls},
    {kFirstWordLowWizard, u"New Device - First Word Low", kPageSize, kFirstWordLowWizardControls},
    {kFirstWordLowProperty, u"32 Bit Data", kPageSize, kFirstWordLowControls},
};
// Registers the templates during static initialisation. The table is constexpr and therefore ready
// by then, whatever the order of initialisation.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::mitsubishi::pages
