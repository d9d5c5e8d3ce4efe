// The dialog templates of the ODBC client driver's channel pages.
#include "drivers/dbsim/odbc_common/pages/channel_page_ids.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"

namespace odbc::pages {
namespace {

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr SIZE kPageSize{340, 240};
constexpr WORD kLabel = 0xFFFF;

#define ODBC_SOURCE_CONTROLS(top)                                                                                 \
  ControlTemplate{WC_STATIC, kLabel, u"&Data source:", 0, {10, top, 110, top + 18}},                              \
      ControlTemplate{WC_COMBOBOX, kSourceList, u"", CBS_DROPDOWNLIST | WS_TABSTOP, {116, top, 330, top + 22}},   \
      ControlTemplate{WC_STATIC, kLabel, u"&User name:", 0, {10, top + 30, 110, top + 48}},                       \
      ControlTemplate{                                                                                            \
          WC_EDIT, kUserEdit, u"", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, {116, top + 30, 330, top + 52}},      \
      ControlTemplate{WC_STATIC, kLabel, u"&Password:", 0, {10, top + 60, 110, top + 78}},                        \
      ControlTemplate{WC_EDIT,                                                                                    \
                      kPasswordEdit,                                                                              \
                      u"",                                                                                        \
                      ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP | WS_BORDER,                                      \
                      {116, top + 60, 330, top + 82}},                                                            \
      ControlTemplate {                                                                                           \
    WC_BUTTON, kConfigureButton, u"&Configure DSN", BS_PUSHBUTTON | WS_TABSTOP, { 116, top + 90, 230, top + 114 } \
  }

#define ODBC_TIMEOUT_CONTROLS(top)                                                                                \
  ControlTemplate{WC_STATIC, kLabel, u"&Login timeout:", 0, {10, top, 110, top + 18}},                            \
      ControlTemplate{WC_EDIT, kTimeoutEdit, u"", ES_NUMBER | WS_TABSTOP | WS_BORDER, {116, top, 176, top + 22}}, \
      ControlTemplate{UPDOWN_CLASS, kTimeoutSpin, u"", 0, {176, top, 192, top + 22}}, ControlTemplate {           \
    WC_STATIC, kLabel, u"seconds", 0, { 198, top, 300, top + 18 }                                                 \
  }

constexpr ControlTemplate kSourceWizardControls[] = {
    ControlTemplate{WC_STATIC, kBitmap, u"", 0, {10, 10, 74, 138}},
    ControlTemplate{WC_STATIC,
                    kLabel,
                    u"Select the ODBC data source this channel will represent.  If required, enter the username and "
                    u"password to access this data source.\n\nIf you need to create or modify a data source click "
                    u"the \"Configure DSN\" button to invoke the ODBC Data Source Administrator.",
                    0,
                    {84, 10, 330, 100}},
    ODBC_SOURCE_CONTROLS(110)};

constexpr ControlTemplate kTimeoutWizardControls[] = {
    ControlTemplate{WC_STATIC, kBitmap, u"", 0, {10, 10, 74, 138}},
    ControlTemplate{WC_STATIC,
                    kLabel,
                    u"Set how long we should wait for a connection to a data source before timing out.\n\nThe "
                    u"timeout range is 1 to 99999 seconds.",
                    0,
                    {84, 10, 330, 100}},
    ODBC_TIMEOUT_CONTROLS(110)};

constexpr ControlTemplate kSheetControls[] = {
    ControlTemplate{WC_BUTTON, kLabel, u"Data Source Selection", BS_GROUPBOX, {4, 4, 336, 190}},
    ODBC_SOURCE_CONTROLS(24), ODBC_TIMEOUT_CONTROLS(150)};

#undef ODBC_SOURCE_CONTROLS
#undef ODBC_TIMEOUT_CONTROLS

constexpr DialogTemplate kTemplates[] = {
    {kSourceWizard, u"New Channel - Data Source Selection", kPageSize, kSourceWizardControls},
    {kTimeoutWizard, u"New Channel - Data Source Login Timeout", kPageSize, kTimeoutWizardControls},
    {kChannelSheet, u"Data Source Settings", kPageSize, kSheetControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace odbc::pages
