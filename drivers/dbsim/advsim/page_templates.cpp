// The dialog templates of the advanced simulator's pages: the ODBC client's channel pages
// under this driver's dialogs, and its own device pages.
#include "drivers/dbsim/advsim/pages/device_page_ids.h"
#include "drivers/dbsim/odbc_common/pages/channel_page_templates.h"

namespace nx::advsim::pages {
namespace {

using nx::odbc_common::pages::kChannelLabel;
using nx::odbc_common::pages::kChannelPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// The & makes T the access key. A static control takes no focus, so the key goes on to the next
// control that can, and the combo box has to follow this label directly in both layouts.
constexpr const WCHAR* kTableLabel = u"&Table selection:";

// Rectangles are left, top, right, bottom. The bitmap ends at 74 and the texts start at 84; label
// and list share the top 120 and meet at 190.
constexpr ControlTemplate kTableWizardControls[] = {
    {WC_STATIC, kBitmap, u"", 0, {10, 10, 74, 138}},
    {WC_STATIC,
     kChannelLabel,
     u"Select the table you want to attach to this device.  All elements that belong to this table will be "
     u"accessible from this device.\n\nNote: To access data from more than one table, you will need to add another "
     u"device.",
     0,
     {84, 10, 330, 110}},
    {WC_STATIC, kChannelLabel, kTableLabel, 0, {84, 120, 190, 138}},
    {WC_COMBOBOX, kTableList, u"", CBS_DROPDOWNLIST | WS_TABSTOP, {190, 120, 330, 142}},
};

// The list has the same id as in the wizard layout, so CTablePage reaches it in the same way in
// either form.
constexpr ControlTemplate kTableSheetControls[] = {
    {WC_STATIC, kChannelLabel, kTableLabel, 0, {10, 14, 116, 32}},
    {WC_COMBOBOX, kTableList, u"", CBS_DROPDOWNLIST | WS_TABSTOP, {116, 10, 330, 32}},
};

// The spin control must come right after the edit: UDS_AUTOBUDDY takes the previous window in
// z-order as its buddy, and UDS_SETBUDDYINT writes the position there. UDS_NOTHOUSANDS keeps
// separators out of that text, which ES_NUMBER limits to digits when typed. The argument shifts
// the whole block, so one layout serves both forms.
#define ADVSIM_TIMING_CONTROLS(top)                                                                                \
  ControlTemplate{WC_STATIC, kChannelLabel, u"&Record Selection Interval:", 0, {10, top, 170, top + 18}},          \
      ControlTemplate{WC_EDIT, kIntervalEdit, u"", ES_NUMBER | WS_TABSTOP | WS_BORDER, {170, top, 250, top + 22}}, \
      ControlTemplate{UPDOWN_CLASS,                                                                                \
                      kIntervalSpin,                                                                               \
                      u"",                                                                                         \
                      UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS,                                           \
                      {250, top, 266, top + 22}},                                                                  \
      ControlTemplate{WC_STATIC, kChannelLabel, u"milliseconds", 0, {272, top, 336, top + 18}}, ControlTemplate {  \
    WC_BUTTON, kMoveToFirstCheck, u"&Automatically move to the first record when the last record is reached.",     \
        BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP, {                                                             \
      10, top + 34, 330, top + 70                                                                                  \
    }                                                                                                              \
  }

// With a top of 150 the edit covers 150 to 172 and the check box 184 to 220, clear of the text
// that ends at 110.
constexpr ControlTemplate kTimingWizardControls[] = {
    {WC_STATIC, kBitmap, u"", 0, {10, 10, 74, 138}},
    {WC_STATIC,
     kChannelLabel,
     u"The tags will be initialized to the data in the first record.  The driver will automatically select the next "
     u"record at the interval set below. When the last record in the table is reached, you have the option to "
     u"automatically start with the first record. ",
     0,
     {84, 10, 330, 110}},
    ADVSIM_TIMING_CONTROLS(150)};

// With a top of 10 the check box covers 44 to 80.
constexpr ControlTemplate kTimingSheetControls[] = {ADVSIM_TIMING_CONTROLS(10)};

#undef ADVSIM_TIMING_CONTROLS

// A device page has one id for the wizard and one for the property sheet, so each needs an entry
// here. The three channel dialogs take their controls from the ODBC client's code and differ only
// in id and title.
constexpr DialogTemplate kTemplates[] = {
    {kChannelPages.sourceWizard, u"New Channel - Data Source Selection", kChannelPageSize,
     nx::odbc_common::pages::kSourceWizardControls},
    {kChannelPages.timeoutWizard, u"New Channel - Data Source Login Timeout", kChannelPageSize,
     nx::odbc_common::pages::kTimeoutWizardControls},
    {kChannelPages.channelSheet, u"Data Source Settings", kChannelPageSize, nx::odbc_common::pages::kSheetControls},
    {kTableWizard, u"New Device - Data Source Table Selection", kChannelPageSize, kTableWizardControls},
    {kTableSheet, u"Table Settings", kChannelPageSize, kTableSheetControls},
    {kTimingWizard, u"New Device - Timing Options", kChannelPageSize, kTimingWizardControls},
    {kTimingSheet, u"Timing", kChannelPageSize, kTimingSheetControls},
};
// A namespace-scope object: its constructor gets the table during the module's static
// initialisation, without a call from the pages.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::advsim::pages
