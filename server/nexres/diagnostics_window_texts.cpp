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
    {WC_STATIC, kLabel, u"Bytes sent:", 0, {8, 8, 100, 24}},
    {WC_STATIC, ids::kSentBytesText, u"0", 0, {104, 8, 184, 24}},
    {WC_STATIC, kLabel, u"Bytes received:", 0, {8, 28, 100, 44}},
    {WC_STATIC, ids::kReceivedBytesText, u"0", 0, {104, 28, 184, 44}},
    {WC_STATIC, kLabel, u"Good reads:", 0, {192, 8, 272, 24}},
    {WC_STATIC, ids::kGoodReadsText, u"0", 0, {276, 8, 346, 24}},
    {WC_STATIC, kLabel, u"Failed reads:", 0, {192, 28, 272, 44}},
    {WC_STATIC, ids::kFailedReadsText, u"0", 0, {276, 28, 346, 44}},
    {WC_STATIC, kLabel, u"Good writes:", 0, {192, 48, 272, 64}},
    {WC_STATIC, ids::kGoodWritesText, u"0", 0, {276, 48, 346, 64}},
    {WC_STATIC, kLabel, u"Failed writes:", 0, {192, 68, 272, 84}},
    {WC_STATIC, ids::kFailedWritesText, u"0", 0, {276, 68, 346, 84}},
    {WC_STATIC, kLabel, u"TX:", 0, {8, 52, 30, 68}},
    {WC_STATIC, ids::kTxSwatch, u"", 0, {34, 52, 64, 68}},
    {WC_STATIC, kLabel, u"RX:", 0, {8, 72, 30, 88}},
    {WC_STATIC, ids::kRxSwatch, u"", 0, {34, 72, 64, 88}},
    {WC_STATIC, ids::kStatusText, u"", 0, {8, 96, 346, 112}},
    {WC_BUTTON, ids::kPauseButton, u"&Pause", kPush | WS_DISABLED, {356, 8, 456, 30}},
    {WC_BUTTON, ids::kClearButton, u"&Clear", kPush | WS_DISABLED, {356, 38, 456, 60}},
    {WC_COMBOBOX, ids::kDisplayModeList, u"", kDropList | WS_DISABLED, {356, 68, 456, 140}},
    {WC_BUTTON, ids::kPauseOnErrorButton, u"Pause on &error", BS_AUTOCHECKBOX | WS_TABSTOP, {356, 114, 456, 136}},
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
    {ids::kStatusFormTemplate, u"", {464, 120}, kStatusForm},
    {ids::kBufferSizePageTemplate, u"Buffer", {260, 200}, kBufferSizeControls},
    {ids::kDisplayPageTemplate, u"Display", {260, 200}, kDisplayControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
