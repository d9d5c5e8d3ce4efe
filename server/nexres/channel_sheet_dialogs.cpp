// The channel wizard and the channel's property sheets: their page templates and texts.
#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/list_view_messages.h"
#include "server/ui/channel_sheets/channel_sheet_ids.h"

namespace {

namespace ch = nx::ui::channels;

// Describes the channel wizard and property sheet pages as constant tables and registers them
// together with their texts. Control arrays come first, kTemplates then ties each to a dialog
// number, a caption and the common page size, and kStrings holds the messages and the pieces of
// the summary. Pages that exist in both a wizard and a sheet form share one control array, so an
// edit there changes both. The order inside an array matters: access keys and up-down controls act
// on their neighbours.
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// The auto style flips the check mark on a click without help from the page's code.
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;

// Many controls carry this same number, so a look-up by it cannot pick out one of them. A label
// that code has to change needs a number of its own, as kNameLimitText has.
constexpr UINT kLabel = 0xFFFF;  // a label that no code addresses

// The '&' makes N the access key. A label cannot take the focus, so the key moves it to the next
// control that can, and the edit field must therefore follow its label. The limit is only
// displayed here; no style of the field enforces it.
constexpr nx::ui::ControlTemplate kNameControls[] = {
    {WC_STATIC, kLabel, u"Channel &name:", 0, {10, 10, 340, 26}},
    {WC_EDIT, ch::kNameEdit, u"", ES_AUTOHSCROLL | WS_TABSTOP, {10, 30, 340, 52}},
    {WC_STATIC,
     ch::kNameLimitText,
     u"A channel name has at most 256 characters and no '.' or '\"'.",
     0,
     {10, 60, 340, 76}},
};
// CBS_SORT keeps the drivers in alphabetical order, so a position in this list need not be the
// order in which the entries were added.
constexpr nx::ui::ControlTemplate kDriverControls[] = {
    {WC_STATIC, kLabel, u"Device &driver:", 0, {10, 10, 340, 26}},
    {WC_COMBOBOX, ch::kDriverList, u"", kDropList | CBS_SORT, {10, 30, 340, 220}},
    {WC_BUTTON, ch::kDiagnostics, u"Enable diagnostics", kCheck, {10, 62, 340, 82}},
};
// Joins the fields of the name and driver wizard pages under the same control numbers. The driver
// list has no CBS_SORT here, so the same driver can stand at a different position than on the
// wizard page.
constexpr nx::ui::ControlTemplate kGeneralControls[] = {
    {WC_STATIC, kLabel, u"&Name:", 0, {10, 13, 95, 30}},
    {WC_EDIT, ch::kNameEdit, u"", ES_AUTOHSCROLL | WS_TABSTOP, {100, 10, 340, 32}},
    {WC_STATIC, kLabel, u"&Driver:", 0, {10, 43, 95, 60}},
    {WC_COMBOBOX, ch::kDriverList, u"", kDropList, {100, 40, 340, 200}},
    {WC_BUTTON, ch::kDiagnostics, u"Enable diagnostics", kCheck, {10, 70, 340, 90}},
};
// The bottom edge of a drop-down list includes its opened part. Flow control reaches down to 300
// on a page 240 high, yet only the closed field takes up room until it is opened. WS_GROUP on '1'
// begins the group that '2' belongs to, so choosing one stop bit button clears the other.
constexpr nx::ui::ControlTemplate kSerialControls[] = {
    {WC_STATIC, kLabel, u"Port:", 0, {10, 13, 85, 30}},
    {WC_STATIC, kLabel, u"Baud rate:", 0, {10, 43, 85, 60}},
    {WC_STATIC, kLabel, u"Data bits:", 0, {10, 73, 85, 90}},
    {WC_STATIC, kLabel, u"Parity:", 0, {10, 103, 85, 120}},
    {WC_STATIC, kLabel, u"Stop bits:", 0, {10, 133, 85, 150}},
    {WC_STATIC, kLabel, u"Flow control:", 0, {10, 163, 85, 180}},
    {WC_COMBOBOX, ch::kSerialPort, u"", kDropList, {90, 10, 200, 200}},
    {WC_COMBOBOX, ch::kBaudRate, u"", kDropList, {90, 40, 200, 200}},
    {WC_COMBOBOX, ch::kDataBits, u"", kDropList, {90, 70, 200, 200}},
    {WC_COMBOBOX, ch::kParity, u"", kDropList, {90, 100, 200, 200}},
    {WC_BUTTON, ch::kStopBits1, u"1", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {90, 130, 130, 150}},
    {WC_BUTTON, ch::kStopBits2, u"2", BS_AUTORADIOBUTTON, {140, 130, 180, 150}},
    {WC_COMBOBOX, ch::kFlowControl, u"", kDropList, {90, 160, 200, 300}},
    {WC_BUTTON, ch::kUseModem, u"Use modem", kCheck, {220, 10, 340, 30}},
    {WC_BUTTON, ch::kSerialOption, u"Report comm. errors", kCheck, {220, 40, 345, 60}},
    {WC_BUTTON, ch::kUseEncapsulation, u"Use encapsulation", kCheck, {220, 70, 345, 90}},
};
// UDS_AUTOBUDDY attaches an up-down control to the control just before it, so each one must
// directly follow its edit field; a control put between them would receive the numbers instead.
// UDS_NOTHOUSANDS keeps 1000 from being shown as 1,000 in a field meant for digits. The ranges are
// not part of the template.
constexpr nx::ui::ControlTemplate kRtsControls[] = {
    {WC_STATIC, kLabel, u"Raise (ms):", 0, {10, 13, 115, 30}},
    {WC_STATIC, kLabel, u"Drop (ms):", 0, {10, 43, 115, 60}},
    {WC_STATIC, kLabel, u"Wait (ms):", 0, {10, 73, 115, 90}},
    {WC_EDIT, ch::kRtsRaise, u"", ES_NUMBER | WS_TABSTOP, {120, 10, 180, 32}},
    {UPDOWN_CLASS, ch::kRtsRaiseSpin, u"", UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS, {180, 10, 196, 32}},
    {WC_EDIT, ch::kRtsDrop, u"", ES_NUMBER | WS_TABSTOP, {120, 40, 180, 62}},
    {UPDOWN_CLASS, ch::kRtsDropSpin, u"", UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS, {180, 40, 196, 62}},
    {WC_EDIT, ch::kRtsWait, u"", ES_NUMBER | WS_TABSTOP, {120, 70, 180, 92}},
    {UPDOWN_CLASS, ch::kRtsWaitSpin, u"", UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS, {180, 70, 196, 92}},
};
// LVS_SHOWSELALWAYS keeps the chosen line marked while the focus is on one of the buttons below. A
// template cannot hold list columns; the heading text is kTextModemLineColumn in kStrings.
constexpr nx::ui::ControlTemplate kModemControls[] = {
    {WC_LISTVIEW,
     ch::kModemLineList,
     u"",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
     {10, 10, 340, 150}},
    {WC_BUTTON, ch::kDialingButton, u"Dialing Properties...", BS_PUSHBUTTON | WS_TABSTOP, {10, 160, 170, 184}},
    {WC_BUTTON, ch::kLineConfigButton, u"Line Configuration...", BS_PUSHBUTTON | WS_TABSTOP, {180, 160, 340, 184}},
    {WC_BUTTON, ch::kPhoneBookButton, u"Phone Book...", BS_PUSHBUTTON | WS_TABSTOP, {10, 194, 170, 218}},
};
// Uses the adapter list number that the encapsulation page also has, so a look-up has to be made
// in the right page.
constexpr nx::ui::ControlTemplate kNetworkAdapterControls[] = {
    {WC_STATIC, kLabel, u"Network &adapter:", 0, {10, 10, 340, 26}},
    {WC_COMBOBOX, ch::kAdapterList, u"", kDropList, {10, 30, 340, 220}},
};
// The port is CBS_DROPDOWN, not kDropList: the user may type a port that is not listed, and the
// typed text need not be a number. The connect time-out counts seconds, as its summary text shows,
// and its up-down control must stay right behind it.
constexpr nx::ui::ControlTemplate kEncapsulationControls[] = {
    {WC_STATIC, kLabel, u"Adapter:", 0, {10, 13, 95, 30}},
    {WC_STATIC, kLabel, u"IP address:", 0, {10, 43, 95, 60}},
    {WC_STATIC, kLabel, u"Port:", 0, {10, 73, 95, 90}},
    {WC_STATIC, kLabel, u"Protocol:", 0, {10, 103, 95, 120}},
    {WC_STATIC, kLabel, u"Connect timeout:", 0, {10, 133, 95, 150}},
    {WC_COMBOBOX, ch::kAdapterList, u"", kDropList, {100, 10, 340, 200}},
    {WC_EDIT, ch::kEncapsulationIp, u"", ES_AUTOHSCROLL | WS_TABSTOP, {100, 40, 240, 62}},
    {WC_COMBOBOX, ch::kEthernetPort, u"", CBS_DROPDOWN | WS_TABSTOP, {100, 70, 180, 200}},
    {WC_COMBOBOX, ch::kEthernetProtocol, u"", kDropList, {100, 100, 180, 200}},
    {WC_EDIT, ch::kConnectTimeout, u"", ES_NUMBER | WS_TABSTOP, {100, 130, 140, 152}},
    {UPDOWN_CLASS,
     ch::kConnectTimeoutSpin,
     u"",
     UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS,
     {140, 130, 156, 152}},
};
// The port and protocol labels have numbers of their own, unlike the mode label, so code can
// address them along with their fields.
constexpr nx::ui::ControlTemplate kUnsolicitedControls[] = {
    {WC_STATIC, kLabel, u"&Mode:", 0, {10, 13, 90, 30}},
    {WC_COMBOBOX, ch::kUnsolicitedMode, u"", kDropList, {100, 10, 340, 200}},
    {WC_STATIC, ch::kUnsolicitedPortLabel, u"Port:", 0, {10, 40, 90, 60}},
    {WC_COMBOBOX, ch::kEthernetPort, u"", CBS_DROPDOWN | WS_TABSTOP, {100, 40, 180, 200}},
    {WC_STATIC, ch::kUnsolicitedProtocolLabel, u"Protocol:", 0, {10, 70, 90, 90}},
    {WC_COMBOBOX, ch::kEthernetProtocol, u"", kDropList, {100, 70, 180, 200}},
};
// The three buttons form one group begun by WS_GROUP on the first, so exactly one choice replaces
// another. Only the first has WS_TABSTOP in the template; the arrow keys move between them.
// Methods 0 to 2 match the texts kTextSummaryOptimization0 to 2, so a change of wording or order
// concerns both places.
constexpr nx::ui::ControlTemplate kWriteOptimizationControls[] = {
    {WC_BUTTON,
     ch::kOptimizeMethod0,
     u"Write all values for all tags",
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
     {10, 10, 340, 30}},
    {WC_BUTTON,
     ch::kOptimizeMethod1,
     u"Write only the latest value for non-Boolean tags",
     BS_AUTORADIOBUTTON,
     {10, 35, 340, 55}},
    {WC_BUTTON,
     ch::kOptimizeMethod2,
     u"Write only the latest value for all tags",
     BS_AUTORADIOBUTTON,
     {10, 60, 340, 80}},
    {WC_STATIC, kLabel, u"&Consecutive writes at most:", 0, {10, 93, 195, 110}},
    {WC_EDIT, ch::kMaxConsecutiveWrites, u"", ES_NUMBER | WS_TABSTOP, {200, 90, 240, 112}},
    {UPDOWN_CLASS,
     ch::kMaxConsecutiveWritesSpin,
     u"",
     UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS,
     {240, 90, 256, 112}},
};
// The single label starts empty and nearly fills the page; the summary texts in kStrings bring
// their own line breaks.
constexpr nx::ui::ControlTemplate kSummaryControls[] = {
    {WC_STATIC, ch::kSummaryText, u"", 0, {10, 10, 340, 230}},
};
// C++ has no arrays of size zero, so even a page that shows nothing needs one entry, here a label
// without text.
constexpr nx::ui::ControlTemplate kReturnControls[] = {
    {WC_STATIC, 0xFFFF, u"", 0, {10, 10, 340, 30}},
};

// Width and height for every page below. Controls end at 345 of 350 at the farthest, so a wider
// control needs a larger page or a smaller rectangle.
constexpr SIZE kPage = {350, 240};
// Wizard and property forms differ in number and caption only, apart from the pages that exist in
// one form: name, driver, summary and return for the wizard, General for the sheet.
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {ch::kNameWizard, u"New Channel - Name", kPage, kNameControls},
    {ch::kDriverWizard, u"New Channel - Driver", kPage, kDriverControls},
    {ch::kGeneralProperty, u"General", kPage, kGeneralControls},
    {ch::kSerialWizard, u"New Channel - Communications", kPage, kSerialControls},
    {ch::kSerialProperty, u"Communications", kPage, kSerialControls},
    {ch::kModemWizard, u"New Channel - Modem", kPage, kModemControls},
    {ch::kModemProperty, u"Modem", kPage, kModemControls},
    {ch::kRtsWizard, u"New Channel - Manual RTS Flow Control", kPage, kRtsControls},
    {ch::kRtsProperty, u"Manual RTS Flow Control", kPage, kRtsControls},
    {ch::kEncapsulationWizard, u"New Channel - Ethernet Encapsulation", kPage, kEncapsulationControls},
    {ch::kEncapsulationProperty, u"Ethernet Encapsulation", kPage, kEncapsulationControls},
    {ch::kUnsolicitedWizard, u"New Channel - Unsolicited Encapsulation", kPage, kUnsolicitedControls},
    {ch::kUnsolicitedProperty, u"Unsolicited Encapsulation", kPage, kUnsolicitedControls},
    {ch::kNetworkAdapterWizard, u"New Channel - Network Interface", kPage, kNetworkAdapterControls},
    {ch::kNetworkAdapterProperty, u"Network Interface", kPage, kNetworkAdapterControls},
    {ch::kWriteOptimizationWizard, u"New Channel - Write Optimizations", kPage, kWriteOptimizationControls},
    {ch::kWriteOptimizationProperty, u"Write Optimizations", kPage, kWriteOptimizationControls},
    {ch::kSummaryWizard, u"New Channel - Summary", kPage, kSummaryControls},
    {ch::kReturnWizard, u"New Channel", kPage, kReturnControls},
};
// Receives the whole table, so a page added to kTemplates needs no further step here.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// The summary pieces end in a line break so that they can be put one after another. The serial
// piece mixes kinds: 'COM1', 9600, 8, 'None' and 1 give "Port: COM1, 9600 baud, 8 data bits,
// parity None, 1 stop bits", so its marks cannot be reordered without changing the caller too.
constexpr nx::resources::StringEntry kStrings[] = {
    {ch::kMsgComPortInUse, u"COM %d is already used by another channel."},
    {ch::kMsgNameEmpty, u"Please enter a name for the channel."},
    {ch::kMsgNameTaken, u"A channel named '%s' already exists. Please enter a different name."},
    {ch::kMsgModemLineInUse, u"The modem line '%s' is already used by another channel."},
    {ch::kMsgNoModemLine, u"Please select a modem line for the channel."},
    {ch::kTextModemLineColumn, u"Modem line"},
    {ch::kMsgInvalidIpAddress, u"The IP address is not valid."},
    {ch::kMsgOptimizationRefused, u"The write optimization method cannot be changed now."},
    {ch::kTextSummaryChannel, u"Name: %s\r\nDriver: %s\r\nDiagnostics: %s\r\n"},
    {ch::kCaptionChannelSheet, u"Channel Properties"},
    {ch::kTextSummarySerial,
     u"Port: %s, %d baud, %d data bits, parity %s, %d stop bits\r\nFlow control: %s\r\nReport errors: %s\r\n"},
    {ch::kTextNewChannelName, u"Channel1"},
    {ch::kTextSummaryModem, u"Modem: %s\r\n"},
    {ch::kTextSummaryEncapsulationMode, u"Port: %s\r\n"},
    {ch::kTextSummaryAdapter, u"Network adapter: %s\r\n"},
    {ch::kTextSummaryUnsolicited, u"Listens on port %d (%s)\r\n"},
    {ch::kTextSummaryEncapsulation, u"Device: %s, port %d (%s), connect time-out %d s\r\n"},
    {ch::kTextSummaryRts, u"RTS raise %d ms, drop %d ms, wait %d ms\r\n"},
    {ch::kTextOptionOn, u"Yes"},
    {ch::kTextOptionOff, u"No"},
    {ch::kTextSummaryOptimization0, u"Writes: all values, at most %d in a row\r\n"},
    {ch::kTextSummaryOptimization1, u"Writes: latest value except Boolean, at most %d in a row\r\n"},
    {ch::kTextSummaryOptimization2, u"Writes: latest value, at most %d in a row\r\n"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
