// The dialog templates of the driver's channel pages.
#include "drivers/clients/opclink/pages/page_ids.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"

namespace nx::opclink::pages {
namespace {

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr SIZE kPageSize{340, 240};
constexpr WORD kLabel = 0xFFFF;
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
constexpr DWORD kNumberStyle = ES_NUMBER | WS_TABSTOP | WS_BORDER;

#define OPC_SERVER_CONTROLS(top)                                                                                 \
  ControlTemplate{WC_STATIC, kLabel, u"&Prog ID:", 0, {10, top, 150, top + 18}},                                 \
      ControlTemplate{WC_EDIT, kProgIdEdit, u"", kEditStyle, {156, top, 330, top + 22}},                         \
      ControlTemplate{WC_STATIC, kLabel, u"Remote &machine name:", 0, {10, top + 30, 150, top + 48}},            \
      ControlTemplate{WC_EDIT, kMachineEdit, u"", kEditStyle, {156, top + 30, 330, top + 52}},                   \
      ControlTemplate{WC_STATIC, kLabel, u"&Connection type:", 0, {10, top + 60, 150, top + 78}},                \
      ControlTemplate{                                                                                           \
          WC_COMBOBOX, kConnectionTypeList, u"", CBS_DROPDOWNLIST | WS_TABSTOP, {156, top + 60, 250, top + 82}}, \
      ControlTemplate {                                                                                          \
    WC_BUTTON, kSelectServerButton, u"&Select server...", BS_PUSHBUTTON | WS_TABSTOP, {                          \
      216, top + 92, 330, top + 116                                                                              \
    }                                                                                                            \
  }

#define OPC_CONNECTION_CONTROLS(top)                                                                        \
  ControlTemplate{WC_STATIC, kLabel, u"&Retry failed connection every", 0, {10, top, 190, top + 18}},       \
      ControlTemplate{WC_EDIT, kRetryEdit, u"", kNumberStyle, {196, top, 246, top + 22}},                   \
      ControlTemplate{UPDOWN_CLASS, kRetrySpin, u"", 0, {246, top, 262, top + 22}},                         \
      ControlTemplate{WC_STATIC, kLabel, u"seconds.", 0, {268, top, 330, top + 18}},                        \
      ControlTemplate{WC_STATIC, kLabel, u"&Query server &status every", 0, {10, top + 30, 190, top + 48}}, \
      ControlTemplate{WC_EDIT, kStatusEdit, u"", kNumberStyle, {196, top + 30, 246, top + 52}},             \
      ControlTemplate{UPDOWN_CLASS, kStatusSpin, u"", 0, {246, top + 30, 262, top + 52}}, ControlTemplate { \
    WC_STATIC, kLabel, u"seconds.", 0, { 268, top + 30, 330, top + 48 }                                     \
  }

constexpr ControlTemplate kServerWizardControls[] = {
    ControlTemplate{WC_STATIC, kBitmap, u"", 0, {10, 10, 74, 100}},
    ControlTemplate{WC_STATIC,
                    kLabel,
                    u"Specify the OPC server this channel will connect to. Click the 'Select server...' button to "
                    u"browse for available OPC servers.",
                    0,
                    {84, 10, 330, 100}},
    OPC_SERVER_CONTROLS(110)};
constexpr ControlTemplate kServerSheetControls[] = {OPC_SERVER_CONTROLS(10)};

constexpr ControlTemplate kConnectionWizardControls[] = {
    ControlTemplate{WC_STATIC, kBitmap, u"", 0, {10, 10, 74, 100}},
    ControlTemplate{WC_STATIC,
                    kLabel,
                    u"Specify the time interval between connection retry attempts. Specify the time interval between "
                    u"server status checks. See help for details.",
                    0,
                    {84, 10, 330, 100}},
    OPC_CONNECTION_CONTROLS(110)};
constexpr ControlTemplate kConnectionSheetControls[] = {OPC_CONNECTION_CONTROLS(10)};

#undef OPC_SERVER_CONTROLS
#undef OPC_CONNECTION_CONTROLS

constexpr DialogTemplate kTemplates[] = {
    {kServerWizard, u"New Channel - OPC Server", kPageSize, kServerWizardControls},
    {kServerSheet, u"OPC Server", kPageSize, kServerSheetControls},
    {kConnectionWizard, u"New Channel - Connection", kPageSize, kConnectionWizardControls},
    {kConnectionSheet, u"Connection", kPageSize, kConnectionSheetControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::opclink::pages
