// The device property sheet and the new-device wizard: their page templates, the pictures
// of the device-ID wizard button and the texts.
#include <array>
#include <span>

#include "platform/resources/string_table.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "server/nexres/pictures.h"
#include "server/ui/device_sheets/device_sheet_ids.h"

namespace {

namespace dv = nx::ui::devices;

// Supplies the device property sheet and the new-device wizard with their pages, button pictures
// and texts, all as constant tables handed to registrars. The two identification pages are put
// together at compile time from a common array and a tail for numeric or string IDs. kTemplates
// then binds the control arrays to dialog numbers, and most wizard pages past the ID share their
// array with the sheet. Order within an array matters, for access to neighbouring controls and for
// the page that takes only part of an array.
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// Clicking toggles the mark by itself; reading it is left to the page's code.
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// Has no ES_NUMBER, so typing is not limited to digits in any field that uses it, the ID and
// time-out fields included.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;
// The control attaches itself to the one just before it in the array and writes its position there
// as plain digits, without a thousands separator. Each use therefore has to come directly after
// its edit field.
constexpr DWORD kSpin = UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS | UDS_ARROWKEYS;

// The identification pages: the controls both show, then those of the ID's kind.
constexpr nx::ui::ControlTemplate kIdentityControls[] = {
    {WC_STATIC, 0xFFFF, u"Name:", 0, {10, 12, 100, 30}},
    {WC_EDIT, dv::kNameEdit, u"", kEdit, {110, 10, 340, 32}},
    {WC_STATIC, 0xFFFF, u"Model:", 0, {10, 42, 100, 60}},
    {WC_COMBOBOX, dv::kModelList, u"", kDropList, {110, 40, 340, 200}},
    {WC_STATIC, 0xFFFF, u"Channel:", 0, {10, 72, 100, 90}},
    {WC_STATIC, dv::kChannelName, u"", 0, {110, 72, 340, 90}},
    {WC_STATIC, 0xFFFF, u"Driver:", 0, {10, 97, 100, 115}},
    {WC_STATIC, dv::kDriverName, u"", 0, {110, 97, 340, 115}},
    {WC_BUTTON, dv::kEnabled, u"Enable data collection", kCheck, {10, 190, 340, 210}},
    {WC_BUTTON, dv::kSimulated, u"Simulated", kCheck, {10, 213, 340, 233}},
    {WC_STATIC, 0xFFFF, u"ID:", 0, {10, 127, 100, 145}},
};
// Continues kIdentityControls, whose last entry is the 'ID:' label, so the edit field comes right
// behind its label. The hint ends at 186, just above the 'Enable data collection' box at 190.
constexpr nx::ui::ControlTemplate kNumericIdentityTail[] = {
    {WC_EDIT, dv::kIdEdit, u"", kEdit, {110, 125, 190, 147}},
    {UPDOWN_CLASS, dv::kIdSpin, u"", kSpin, {190, 125, 206, 147}},
    {WC_COMBOBOX, dv::kIdFormat, u"", kDropList, {220, 125, 340, 200}},
    {WC_STATIC, dv::kIdHint, u"", 0, {110, 150, 340, 186}},
};
// A string ID gets a wider field, up to 310, and no up-down control or format list. BS_BITMAP
// makes the button show a picture in place of its text; at 26 by 22 it leaves room around the 16
// by 16 bitmaps.
constexpr nx::ui::ControlTemplate kStringIdentityTail[] = {
    {WC_EDIT, dv::kIdEdit, u"", kEdit, {110, 125, 310, 147}},
    {WC_BUTTON,
     dv::kIdWizardButton,
     u"Device ID wizard\nFinds the device's ID",
     BS_BITMAP | WS_TABSTOP,
     {314, 125, 340, 147}},
    {WC_STATIC, dv::kIdHint, u"", 0, {110, 150, 340, 186}},
};

// Appends the second array to the first. Taking the arrays by reference keeps their lengths, from
// which N and M are deduced, so a control added to either one needs no count changed: 11 common
// controls and 4 numeric ones give 15.
template <std::size_t N, std::size_t M>
constexpr std::array<nx::ui::ControlTemplate, N + M> Joined(const nx::ui::ControlTemplate (&first)[N],
                                                            const nx::ui::ControlTemplate (&second)[M]) {
  // Starts with empty entries; the two loops then overwrite every one of them.
  std::array<nx::ui::ControlTemplate, N + M> joined{};
  for (std::size_t i = 0; i < N; ++i) joined[i] = first[i];
  // Shifted by N so that the second part begins where the first ended: with N = 11 the ID field
  // goes to index 11.
  for (std::size_t i = 0; i < M; ++i) joined[N + i] = second[i];
  return joined;
}

// constexpr runs the joining during compilation, and the result lives as long as the program, like
// the plain arrays that kTemplates names.
constexpr auto kNumericIdentityControls = Joined(kIdentityControls, kNumericIdentityTail);
// Comes to 14 controls, 11 common and 3 for the string ID.
constexpr auto kStringIdentityControls = Joined(kIdentityControls, kStringIdentityTail);
// The rule on names is only shown, not enforced by the field. A dot also separates the parts of a
// tag's path, as in Channel1.Device1.Tag1, where a dot inside a name would be ambiguous.
constexpr nx::ui::ControlTemplate kNameControls[] = {
    {WC_STATIC, 0xFFFF, u"Device &name:", 0, {10, 10, 340, 26}},
    {WC_EDIT, dv::kNameEdit, u"", kEdit, {10, 30, 340, 52}},
    {WC_STATIC, 0xFFFF, u"A device name has at most 256 characters and no '.' or '\"'.", 0, {10, 60, 340, 76}},
};
// Reuses the model list's number from the identification pages, where the same choice is offered.
constexpr nx::ui::ControlTemplate kModelControls[] = {
    {WC_STATIC, 0xFFFF, u"Model:", 0, {10, 12, 100, 30}},
    {WC_COMBOBOX, dv::kModelList, u"", kDropList, {110, 10, 340, 200}},
};
// Has the same control numbers as the numeric tail of the sheet page, only moved to the top. A
// control added to one form is not added to the other, since the arrays are separate.
constexpr nx::ui::ControlTemplate kNumericIdControls[] = {
    {WC_STATIC, 0xFFFF, u"Device ID:", 0, {10, 12, 100, 30}},
    {WC_EDIT, dv::kIdEdit, u"", kEdit, {110, 10, 190, 32}},
    {UPDOWN_CLASS, dv::kIdSpin, u"", kSpin, {190, 10, 206, 32}},
    {WC_COMBOBOX, dv::kIdFormat, u"", kDropList, {220, 10, 340, 200}},
    {WC_STATIC, dv::kIdHint, u"", 0, {110, 38, 340, 90}},
};
// The wizard's counterpart of the string tail, again a separate array with the same numbers.
constexpr nx::ui::ControlTemplate kStringIdControls[] = {
    {WC_STATIC, 0xFFFF, u"Device ID:", 0, {10, 12, 100, 30}},
    {WC_EDIT, dv::kIdEdit, u"", kEdit, {110, 10, 310, 32}},
    {WC_BUTTON,
     dv::kIdWizardButton,
     u"Device ID wizard\nFinds the device's ID",
     BS_BITMAP | WS_TABSTOP,
     {314, 10, 340, 32}},
    {WC_STATIC, dv::kIdHint, u"", 0, {110, 38, 340, 90}},
};
// One empty label for the whole page, to be filled with the text made from kTextSummary.
constexpr nx::ui::ControlTemplate kSummaryControls[] = {
    {WC_STATIC, dv::kSummaryText, u"", 0, {10, 10, 340, 230}},
};
// Shows nothing; the one blank label is there because an array cannot be empty.
constexpr nx::ui::ControlTemplate kBackRouteControls[] = {
    {WC_STATIC, 0xFFFF, u"", 0, {10, 10, 340, 30}},
};
// The port accepts typed text as well as a listed entry, whereas the protocol can only be picked.
constexpr nx::ui::ControlTemplate kEncapsulationControls[] = {
    {WC_STATIC, 0xFFFF, u"IP address:", 0, {10, 12, 100, 30}},
    {WC_EDIT, dv::kEncapsulationIp, u"", kEdit, {110, 10, 250, 32}},
    {WC_STATIC, 0xFFFF, u"Port:", 0, {10, 42, 100, 60}},
    {WC_COMBOBOX, dv::kEncapsulationPort, u"", CBS_DROPDOWN | WS_TABSTOP, {110, 40, 190, 200}},
    {WC_STATIC, 0xFFFF, u"Protocol:", 0, {10, 72, 100, 90}},
    {WC_COMBOBOX, dv::kEncapsulationProtocol, u"", kDropList, {110, 70, 190, 200}},
};
// The units differ: the connect time-out is in seconds, while the request time-out and the delay
// are in milliseconds. A connect time-out of 3 thus equals a request time-out of 3000. The summary
// texts name the same units and have to change with these labels.
constexpr nx::ui::ControlTemplate kTimingControls[] = {
    {WC_STATIC, 0xFFFF, u"Connect time-out (s):", 0, {10, 12, 200, 30}},
    {WC_EDIT, dv::kConnectTimeout, u"", kEdit, {210, 10, 280, 32}},
    {UPDOWN_CLASS, dv::kConnectTimeoutSpin, u"", kSpin, {280, 10, 296, 32}},
    {WC_STATIC, 0xFFFF, u"Request time-out (ms):", 0, {10, 42, 200, 60}},
    {WC_EDIT, dv::kRequestTimeout, u"", kEdit, {210, 40, 280, 62}},
    {UPDOWN_CLASS, dv::kRequestTimeoutSpin, u"", kSpin, {280, 40, 296, 62}},
    {WC_STATIC, 0xFFFF, u"Attempts before time-out:", 0, {10, 72, 200, 90}},
    {WC_EDIT, dv::kAttempts, u"", kEdit, {210, 70, 280, 92}},
    {UPDOWN_CLASS, dv::kAttemptsSpin, u"", kSpin, {280, 70, 296, 92}},
    {WC_STATIC, 0xFFFF, u"Inter-request delay (ms):", 0, {10, 102, 200, 120}},
    {WC_EDIT, dv::kInterRequestDelay, u"", kEdit, {210, 100, 280, 122}},
    {UPDOWN_CLASS, dv::kInterRequestDelaySpin, u"", kSpin, {280, 100, 296, 122}},
};
// The fields below the first box are indented to 30 because they depend on it. With 3 failures and
// 10000 ms, the summary text reads "Auto-demotion after 3 failures for 10000 ms".
constexpr nx::ui::ControlTemplate kAutoDemotionControls[] = {
    {WC_BUTTON, dv::kDemotionEnabled, u"Demote the device after repeated failures", kCheck, {10, 10, 340, 30}},
    {WC_STATIC, 0xFFFF, u"Failures before demotion:", 0, {30, 42, 200, 60}},
    {WC_EDIT, dv::kDemotionCount, u"", kEdit, {210, 40, 280, 62}},
    {UPDOWN_CLASS, dv::kDemotionCountSpin, u"", kSpin, {280, 40, 296, 62}},
    {WC_STATIC, 0xFFFF, u"Demoted for (ms):", 0, {30, 72, 200, 90}},
    {WC_EDIT, dv::kDemotionPeriod, u"", kEdit, {210, 70, 280, 92}},
    {UPDOWN_CLASS, dv::kDemotionPeriodSpin, u"", kSpin, {280, 70, 296, 92}},
    {WC_BUTTON, dv::kDiscardWrites, u"Discard writes while demoted", kCheck, {30, 100, 340, 120}},
};
// The sheet form also has the generate-now button, last.
constexpr nx::ui::ControlTemplate kDatabaseControls[] = {
    {WC_STATIC, 0xFFFF, u"Generate tags at start-up:", 0, {10, 12, 160, 30}},
    {WC_COMBOBOX, dv::kDatabaseStartup, u"", kDropList, {170, 10, 340, 200}},
    {WC_STATIC, 0xFFFF, u"Existing tags:", 0, {10, 42, 160, 60}},
    {WC_COMBOBOX, dv::kDatabaseAction, u"", kDropList, {170, 40, 340, 200}},
    {WC_STATIC, 0xFFFF, u"Add generated tags to group:", 0, {10, 72, 160, 90}},
    {WC_EDIT, dv::kDatabaseGroup, u"", kEdit, {170, 70, 340, 92}},
    {WC_BUTTON, dv::kAllowSubgroups, u"Allow sub-groups", kCheck, {10, 100, 340, 120}},
    {WC_BUTTON, dv::kGenerateNow, u"Generate now", BS_PUSHBUTTON | WS_TABSTOP, {10, 130, 120, 154}},
};

// One size for all pages, sheet and wizard; opened drop-down lists do not count towards it.
constexpr SIZE kPage = {350, 240};
// The database wizard page takes only the first 7 of the 8 database controls, which leaves out the
// generate-now button at the end. A control meant for both forms must go before that button, and
// the 7 must grow with it, or the wizard would lose its last control.
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {dv::kNumericIdProperty, u"General", kPage, kNumericIdentityControls},
    {dv::kStringIdProperty, u"General", kPage, kStringIdentityControls},
    {dv::kNameWizard, u"New Device - Name", kPage, kNameControls},
    {dv::kModelWizard, u"New Device - Model", kPage, kModelControls},
    {dv::kNumericIdWizard, u"New Device - ID", kPage, kNumericIdControls},
    {dv::kStringIdWizard, u"New Device - ID", kPage, kStringIdControls},
    {dv::kSummaryWizard, u"New Device - Summary", kPage, kSummaryControls},
    {dv::kBackRouteWizard, u"New Device", kPage, kBackRouteControls},
    {dv::kEncapsulationProperty, u"Ethernet Encapsulation", kPage, kEncapsulationControls},
    {dv::kEncapsulationWizard, u"New Device - Ethernet Encapsulation", kPage, kEncapsulationControls},
    {dv::kTimingProperty, u"Timing", kPage, kTimingControls},
    {dv::kTimingWizard, u"New Device - Timing", kPage, kTimingControls},
    {dv::kAutoDemotionProperty, u"Auto-Demotion", kPage, kAutoDemotionControls},
    {dv::kAutoDemotionWizard, u"New Device - Auto-Demotion", kPage, kAutoDemotionControls},
    {dv::kDatabaseProperty, u"Database Creation", kPage, kDatabaseControls},
    {dv::kDatabaseWizard, u"New Device - Database Creation", kPage, std::span(kDatabaseControls).first(7)},
};
// Reads the joined identification arrays through kTemplates like any other, so it needs no special
// case for them.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// The device ID's wizard button, enabled and greyed.
constexpr nx::ui::PictureRows kWizard[] = {nx::nexres::kWandPicture};
// Both entries use the same picture rows and size, and the final true marks the greyed one, so a
// change to the picture reaches both states.
constexpr nx::ui::BitmapDeclaration kBitmaps[] = {{dv::kIdWizardBitmap, {16, 16}, kWizard},
                                                  {dv::kIdWizardDisabledBitmap, {16, 16}, kWizard, true}};
// Registers both states of the button together under their two numbers.
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};

// kTextSummary has five %s in a row with nothing between them: the pieces put there bring their
// own line ends, and an empty string leaves no gap. kTextSummaryGroup has no line end because a
// sub-group text completes it, as in "Generated tags go to group 'A', sub-groups allowed".
// kTextIdRange takes strings even for its numbers, so they must be formatted beforehand: '1',
// '255', 'decimal' and '7' give "from 1 to 255 (decimal), for example 7."
constexpr nx::resources::StringEntry kStrings[] = {
    {dv::kMsgNameEmpty, u"Please enter a name for the device."},
    {dv::kMsgNameTaken, u"A device named '%s' already exists on this channel. Please enter a different name."},
    {dv::kMsgModelRefused, u"The device cannot change to this model."},
    {dv::kCaptionDeviceSheet, u"Device Properties"},
    {dv::kTextSummary,
     u"Name: %s\r\nModel: %s\r\nID: %s\r\n%s%s%s%s%s\r\nChannel: %s\r\nDriver: %s\r\nDriver file: %s\r\n"},
    {dv::kTextNoDeviceId, u"<none>"},
    {dv::kTextNewDeviceName, u"Device1"},
    {dv::kTextSummaryTimingConnect, u"Connect time-out: %d s, request time-out: %d ms, attempts: %d\r\n"},
    {dv::kTextSummaryTiming, u"Request time-out: %d ms, attempts: %d\r\n"},
    {dv::kTextSummaryStartup, u"Generate tags at start-up: %s\r\n"},
    {dv::kTextSummaryAction, u"Existing tags: %s\r\n"},
    {dv::kTextSummaryGroup, u"Generated tags go to group '%s'"},
    {dv::kTextSummaryEncapsulation, u"Encapsulation: %s, port %d (%s)\r\n"},
    {dv::kTextSummaryDelay, u"Inter-request delay: %d ms\r\n"},
    {dv::kTextSubgroupsAllowed, u", sub-groups allowed\r\n"},
    {dv::kTextSubgroupsRefused, u", no sub-groups\r\n"},
    {dv::kTextSummaryDemotionDiscard, u"Auto-demotion after %d failures for %d ms, writes discarded while demoted\r\n"},
    {dv::kTextSummaryDemotion, u"Auto-demotion after %d failures for %d ms\r\n"},
    {dv::kTextSummaryNoDemotion, u"No auto-demotion\r\n"},
    {dv::kTextIdTarget, u"Requests go to %s. %s"},
    {dv::kTextIdRange, u"Type the device's number from %s to %s (%s), for example %s."},
};
// Completes the three tables of the device pages; templates, bitmaps and texts each have their own
// registrar type.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
