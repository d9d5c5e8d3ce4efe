// The channel diagnostics window: its texts, its menu items, the counter form (449) and the
// two pages of its display settings (450, 451).
#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "server/ui/diagnostics/diagnostics_ids.h"

namespace {

namespace ids = nx::diagnostics;
using nx::ui::ControlTemplate;

constexpr nx::resources::StringEntry kStrings[] = {
    {ids::kTextEqualColours, u"The background, TX and RX colors must all be different."},
    {ids::kTextFileNotCreated, u"Unable to create the file '%s'."},
    {ids::kCommandCopy, u"&Copy"},
    {ids::kCommandAutoScroll, u"&Auto Scroll"},
    {ids::kTextWindowTitle, u"%s - Communication Diagnostics"},
    {ids::kCommandDisplaySettings, u"&Display Settings..."},
    {ids::kTextStatusIdle, u"No traffic yet."},
    {ids::kTextStatusActive, u"Capturing."},
    {ids::kTextStatusPaused, u"Paused."},
    {ids::kCommandAlwaysOnTop, u"Always on &Top"},
    {ids::kTextResume, u"&Resume"},
    {ids::kTextPause, u"&Pause"},
    {ids::kTextSettingsCaption, u"Display Settings"},
    {ids::kCommandSaveAsText, u"&Save As Text File..."},
    {ids::kTextHexOnly, u"Hexadecimal only"},
    {ids::kTextPrintableAsCharacters, u"Printable bytes as characters"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
constexpr UINT kLabel = 0xFFFF;

constexpr ControlTemplate kStatusForm[] = {
    {WC_STATIC, kLabel, u"Bytes sent:", 0, {8, 8, 112, 24}},
    {WC_STATIC, ids::kSentBytesText, u"0", 0, {116, 8, 172, 24}},
    {WC_STATIC, kLabel, u"Bytes received:", 0, {8, 28, 112, 44}},
    {WC_STATIC, ids::kReceivedBytesText, u"0", 0, {116, 28, 172, 44}},
    {WC_STATIC, kLabel, u"Good reads:", 0, {178, 8, 268, 24}},
    {WC_STATIC, ids::kGoodReadsText, u"0", 0, {272, 8, 326, 24}},
    {WC_STATIC, kLabel, u"Failed reads:", 0, {178, 28, 268, 44}},
    {WC_STATIC, ids::kFailedReadsText, u"0", 0, {272, 28, 326, 44}},
    {WC_STATIC, kLabel, u"Good writes:", 0, {178, 48, 268, 64}},
    {WC_STATIC, ids::kGoodWritesText, u"0", 0, {272, 48, 326, 64}},
    {WC_STATIC, kLabel, u"Failed writes:", 0, {178, 68, 268, 84}},
    {WC_STATIC, ids::kFailedWritesText, u"0", 0, {272, 68, 326, 84}},
    {WC_STATIC, kLabel, u"TX:", 0, {8, 52, 30, 68}},
    {WC_STATIC, ids::kTxSwatch, u"", 0, {34, 52, 64, 68}},
    {WC_STATIC, kLabel, u"RX:", 0, {8, 72, 30, 88}},
    {WC_STATIC, ids::kRxSwatch, u"", 0, {34, 72, 64, 88}},
    {WC_STATIC, ids::kStatusText, u"", 0, {8, 96, 326, 112}},
    {WC_BUTTON, ids::kPauseButton, u"&Pause", kPush | WS_DISABLED, {334, 8, 432, 30}},
    {WC_BUTTON, ids::kClearButton, u"&Clear", kPush | WS_DISABLED, {334, 38, 432, 60}},
    {WC_COMBOBOX, ids::kDisplayModeList, u"", kDropList | WS_DISABLED, {334, 68, 432, 140}},
    {WC_BUTTON, ids::kPauseOnErrorButton, u"Pause on &error", BS_AUTOCHECKBOX | WS_TABSTOP, {312, 114, 432, 136}},
};

constexpr ControlTemplate kBufferSizeControls[] = {
    {WC_STATIC, kLabel, u"&Buffer size (bytes):", 0, {10, 12, 130, 28}},
    {WC_COMBOBOX, ids::kBufferSizeList, u"", kDropList, {135, 10, 235, 150}},
};

constexpr ControlTemplate kDisplayControls[] = {
    {WC_STATIC, kLabel, u"&Background:", 0, {10, 12, 90, 28}},
    {WC_COMBOBOX, ids::kBackgroundColourList, u"", kDropList, {95, 10, 195, 200}},
    {WC_STATIC, kLabel, u"&TX color:", 0, {10, 40, 90, 56}},
    {WC_COMBOBOX, ids::kTxColourList, u"", kDropList, {95, 38, 195, 228}},
    {WC_STATIC, kLabel, u"&RX color:", 0, {10, 68, 90, 84}},
    {WC_COMBOBOX, ids::kRxColourList, u"", kDropList, {95, 66, 195, 256}},
    {WC_STATIC, kLabel, u"&Font:", 0, {10, 96, 90, 112}},
    {WC_COMBOBOX, ids::kFaceList, u"", kDropList, {95, 94, 245, 250}},
    {WC_STATIC, kLabel, u"&Size:", 0, {10, 124, 90, 140}},
    {WC_COMBOBOX, ids::kSizeList, u"", kDropList, {95, 122, 155, 250}},
    {WC_STATIC, ids::kPreviewText, u"01 03 00 00 00 0A", 0, {10, 152, 245, 190}},
};

constexpr nx::ui::DialogTemplate kTemplates[] = {
    {ids::kStatusFormTemplate, u"", {440, 144}, kStatusForm},
    {ids::kBufferSizePageTemplate, u"Buffer", {260, 200}, kBufferSizeControls},
    {ids::kDisplayPageTemplate, u"Display", {260, 200}, kDisplayControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
