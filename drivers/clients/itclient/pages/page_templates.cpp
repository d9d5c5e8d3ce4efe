// The dialog templates of the driver's device pages and of the tag import options.
#include "drivers/clients/itclient/pages/page_ids.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

namespace nx::itclient::pages {
namespace {

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr SIZE kPageSize{340, 240};
constexpr WORD kLabel = 0xFFFF;
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
constexpr DWORD kButtonStyle = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;

#define ITCLIENT_IMPORT_CONTROLS(left, top)                                                                \
  ControlTemplate{WC_STATIC, kLabel, u"Import &method:", 0, {left, top, left + 150, top + 18}},            \
      ControlTemplate{WC_COMBOBOX, kMethodList, u"", kList, {left, top + 20, 330, top + 42}},              \
      ControlTemplate{WC_STATIC, kLabel, u"InTouch &project folder:", 0, {left, top + 52, 330, top + 70}}, \
      ControlTemplate{WC_EDIT, kProjectEdit, u"", kEditStyle, {left, top + 72, 300, top + 94}},            \
      ControlTemplate{WC_BUTTON, kProjectButton, u"...", kButtonStyle, {304, top + 72, 330, top + 94}},    \
      ControlTemplate{WC_STATIC, kLabel, u"InTouch &CSV file:", 0, {left, top + 104, 330, top + 122}},     \
      ControlTemplate{WC_EDIT, kCsvEdit, u"", kEditStyle, {left, top + 124, 300, top + 146}},              \
      ControlTemplate{WC_BUTTON, kCsvButton, u"...", kButtonStyle, {304, top + 124, 330, top + 146}},      \
      ControlTemplate {                                                                                    \
    WC_BUTTON, kOptionsButton, u"&Options...", kButtonStyle, { 230, top + 156, 330, top + 180 }            \
  }

#define ITCLIENT_MODE_CONTROLS(left, top)                                                                            \
  ControlTemplate{WC_BUTTON, kLabel, u"Mode", BS_GROUPBOX, {left, top, 330, top + 96}},                              \
      ControlTemplate{WC_BUTTON,                                                                                     \
                      kPollRadio,                                                                                    \
                      u"Driver &polls InTouch",                                                                      \
                      BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,                                                    \
                      {left + 10, top + 18, 320, top + 36}},                                                         \
      ControlTemplate{WC_BUTTON,                                                                                     \
                      kNotifyRadio,                                                                                  \
                      u"InTouch &notifies driver",                                                                   \
                      BS_AUTORADIOBUTTON,                                                                            \
                      {left + 10, top + 42, 320, top + 60}},                                                         \
      ControlTemplate{                                                                                               \
          WC_BUTTON, kCombinationRadio, u"&Combination", BS_AUTORADIOBUTTON, {left + 10, top + 66, 320, top + 84}},  \
      ControlTemplate{WC_STATIC, kLabel, u"Maximum active &time (ms):", 0, {left, top + 108, 220, top + 126}},       \
      ControlTemplate{WC_EDIT, kMaxActiveEdit, u"", kEditStyle, {224, top + 106, 330, top + 128}}, ControlTemplate { \
    WC_BUTTON, kDeleteInactiveCheck, u"&Delete inactive tags", BS_AUTOCHECKBOX | WS_TABSTOP, {                       \
      left, top + 138, 330, top + 156                                                                                \
    }                                                                                                                \
  }

constexpr ControlTemplate kImportWizardControls[] = {
    ControlTemplate{WC_STATIC, kPicture, u"", 0, {10, 10, 74, 100}},
    ControlTemplate{WC_STATIC, kLabel, u"Select tag import method and options.", 0, {84, 10, 330, 28}},
    ITCLIENT_IMPORT_CONTROLS(84, 40)};
constexpr ControlTemplate kImportSheetControls[] = {ITCLIENT_IMPORT_CONTROLS(10, 10)};

constexpr ControlTemplate kModeWizardControls[] = {
    ControlTemplate{WC_STATIC, kPicture, u"", 0, {10, 10, 74, 100}},
    ControlTemplate{WC_STATIC,
                    kLabel,
                    u"The data update mode can have a dramatic impact on InTouch performance.  Please refer to help "
                    u"for recommendations.",
                    0,
                    {84, 10, 330, 46}},
    ITCLIENT_MODE_CONTROLS(84, 56)};
constexpr ControlTemplate kModeSheetControls[] = {ITCLIENT_MODE_CONTROLS(10, 10)};

#undef ITCLIENT_IMPORT_CONTROLS
#undef ITCLIENT_MODE_CONTROLS

constexpr ControlTemplate kOptionsControls[] = {
    {WC_BUTTON, kDescriptionsCheck, u"Include tag &descriptions", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 10, 230, 28}},
    {WC_BUTTON, kSystemTagsCheck, u"Import &system tags", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 36, 230, 54}},
    {WC_STATIC, kLabel, u"Tag &naming:", 0, {10, 66, 100, 84}},
    {WC_COMBOBOX, kNamingList, u"", kList, {104, 64, 230, 86}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {60, 100, 140, 124}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kButtonStyle, {150, 100, 230, 124}},
};

constexpr DialogTemplate kTemplates[] = {
    {kImportWizard, u"New Device - Tag Import Settings", kPageSize, kImportWizardControls},
    {kImportSheet, u"Tag Import Settings", kPageSize, kImportSheetControls},
    {kModeWizard, u"New Device - Mode", kPageSize, kModeWizardControls},
    {kModeSheet, u"Mode", kPageSize, kModeSheetControls},
    {kOptionsDialog, u"Tag Import Options", SIZE{240, 134}, kOptionsControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::itclient::pages
