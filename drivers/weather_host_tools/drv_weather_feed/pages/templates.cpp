// The dialog templates of the weather driver's pages and of the Station ID Wizard.
#include "drivers/weather_host_tools/drv_weather_feed/pages/page_ids.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_messages.h"

namespace nx::weather::pages {
namespace {

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// Control rectangles below give left, top, right and bottom, not width and height: the hours edit
// ends at 262, where its spin button begins. A control on a page has to stay within 340 by 240.
constexpr SIZE kPageSize{340, 240};
// Shared by the captions and group boxes that no code looks up. A control that is filled, hidden
// or renamed at run time needs an id of its own, as kPanelTitle has.
constexpr WORD kLabel = 0xFFFF;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
// Disabled and without a tab stop: these fields display text and take no typing.
constexpr DWORD kShown = ES_AUTOHSCROLL | WS_BORDER | WS_DISABLED;
// UDS_AUTOBUDDY ties a spin button to the control created just before it, so each one must
// directly follow its edit in the table. UDS_SETBUDDYINT writes the number into that edit, and
// UDS_WRAP carries on at the other end of the range: with 0 to 59, one step up from 59 gives 0.
constexpr DWORD kSpin = UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS | UDS_ARROWKEYS | UDS_WRAP;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// LVS_SHOWSELALWAYS keeps the highlighted service visible while the focus is in the settings
// beside it, and LVS_SINGLESEL fits a panel that shows one service.
constexpr DWORD kServiceListStyle = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
// LVS_OWNERDATA makes the list virtual: it holds a row count and asks its owner for each text as
// it draws, so rows are not inserted with their texts.
constexpr DWORD kStationListStyle =
    LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA | WS_BORDER | WS_TABSTOP;

// The wizard forms keep the left strip, up to x 90, for the picture and start their fields at 100.
// The sheet form below has no picture and starts at 10, but keeps the same edit id, so code that
// looks the edit up works with either form.
constexpr ControlTemplate kServiceIdWizardControls[] = {
    {WC_STATIC, kWizardPicture, u"", SS_BITMAP, {10, 10, 90, 200}},
    {WC_STATIC, kLabel, u"Enter your provided WeatherBug Service ID.", 0, {100, 10, 330, 40}},
    {WC_STATIC, kLabel, u"WeatherBug Service ID:", 0, {100, 60, 330, 78}},
    {WC_EDIT, kServiceIdEdit, u"", kEdit, {100, 80, 330, 102}},
};
constexpr ControlTemplate kServiceIdSheetControls[] = {
    {WC_STATIC, kLabel, u"WeatherBug Service ID:", 0, {10, 14, 330, 32}},
    {WC_EDIT, kServiceIdEdit, u"", kEdit, {10, 34, 330, 56}},
};

// ES_NUMBER limits typing to digits; the range of the port is not checked by the template.
constexpr ControlTemplate kCommunicationWizardControls[] = {
    {WC_STATIC, kWizardPicture, u"", SS_BITMAP, {10, 10, 90, 200}},
    {WC_STATIC,
     kLabel,
     u"Set the TCP/IP port number the device is configured to use. The default port is 80.",
     0,
     {100, 10, 330, 60}},
    {WC_STATIC, kLabel, u"Port:", 0, {100, 74, 160, 92}},
    {WC_EDIT, kPortEdit, u"", kEdit | ES_NUMBER, {162, 70, 232, 92}},
};
constexpr ControlTemplate kCommunicationSheetControls[] = {
    {WC_STATIC, kLabel, u"Port:", 0, {10, 16, 70, 34}},
    {WC_EDIT, kPortEdit, u"", kEdit | ES_NUMBER, {72, 12, 142, 34}},
};

// Only the wizard has a page for the ZIP code alone. On the sheet the same edit id appears in the
// Location form, together with the station.
constexpr ControlTemplate kZipCodeControls[] = {
    {WC_STATIC, kWizardPicture, u"", SS_BITMAP, {10, 10, 90, 200}},
    {WC_STATIC, kLabel, u"Enter the 5-digit ZIP Code you wish to gather data for.", 0, {100, 10, 330, 40}},
    {WC_STATIC, kLabel, u"ZIP Code:", 0, {100, 64, 170, 82}},
    {WC_EDIT, kZipCodeEdit, u"", kEdit, {172, 60, 242, 82}},
};

// Name, location and type use the display-only style, leaving the ID as the one field to type in.
// The two small buttons carry BS_BITMAP, so their pictures have to be set at run time.
constexpr ControlTemplate kStationWizardControls[] = {
    {WC_STATIC, kWizardPicture, u"", SS_BITMAP, {10, 10, 90, 200}},
    {WC_STATIC,
     kLabel,
     u"Enter the ID that identifies the Station you wish to gather data for or use the Station ID Wizard to search "
     u"for Stations near the previously selected ZIP Code.  Name, Location, and Type will be automatically "
     u"populated based on the Station ID selected.",
     0,
     {100, 4, 335, 84}},
    {WC_BUTTON, kLabel, u"Station", BS_GROUPBOX, {100, 88, 335, 236}},
    {WC_STATIC, kLabel, u"ID:", 0, {106, 108, 176, 126}},
    {WC_EDIT, kStationIdEdit, u"", kEdit, {178, 104, 276, 126}},
    {WC_BUTTON, kStationWizardButton, u"...", kButton | BS_BITMAP, {280, 104, 304, 126}},
    {WC_BUTTON, kLookUpButton, u"?", kButton | BS_BITMAP, {306, 104, 330, 126}},
    {WC_STATIC, kLabel, u"Name:", 0, {106, 136, 176, 154}},
    {WC_EDIT, kStationNameEdit, u"", kShown, {178, 132, 330, 154}},
    {WC_STATIC, kLabel, u"Location:", 0, {106, 164, 176, 182}},
    {WC_EDIT, kStationLocationEdit, u"", kShown, {178, 160, 330, 182}},
    {WC_STATIC, kLabel, u"Type:", 0, {106, 192, 176, 210}},
    {WC_EDIT, kStationTypeEdit, u"", kShown, {178, 188, 330, 210}},
};
// Joins the wizard's ZIP code and station forms on one page and reuses their ids for the edits and
// buttons.
constexpr ControlTemplate kLocationSheetControls[] = {
    {WC_BUTTON, kLabel, u"ZIP Code", BS_GROUPBOX, {6, 4, 334, 52}},
    {WC_STATIC, kLabel, u"ZIP Code:", 0, {12, 24, 90, 42}},
    {WC_EDIT, kZipCodeEdit, u"", kEdit, {92, 20, 162, 42}},
    {WC_BUTTON, kLabel, u"Station", BS_GROUPBOX, {6, 60, 334, 200}},
    {WC_STATIC, kLabel, u"ID:", 0, {12, 80, 90, 98}},
    {WC_EDIT, kStationIdEdit, u"", kEdit, {92, 76, 266, 98}},
    {WC_BUTTON, kStationWizardButton, u"...", kButton | BS_BITMAP, {270, 76, 296, 98}},
    {WC_BUTTON, kLookUpButton, u"?", kButton | BS_BITMAP, {300, 76, 326, 98}},
    {WC_STATIC, kLabel, u"Name:", 0, {12, 108, 90, 126}},
    {WC_EDIT, kStationNameEdit, u"", kShown, {92, 104, 326, 126}},
    {WC_STATIC, kLabel, u"Location:", 0, {12, 136, 90, 154}},
    {WC_EDIT, kStationLocationEdit, u"", kShown, {92, 132, 326, 154}},
    {WC_STATIC, kLabel, u"Type:", 0, {12, 164, 90, 182}},
    {WC_EDIT, kStationTypeEdit, u"", kShown, {92, 160, 326, 182}},
};

// Serves the wizard and the sheet alike, which is why it has no picture. The title is a
// placeholder and the option labels are empty, since CSubscriptionsPage sets them for the
// highlighted service. A drop-down's rectangle includes its opened list: the first one reaches
// from 148 down to 236, although the closed box is far lower than that.
constexpr ControlTemplate kSubscriptionsControls[] = {
    {WC_STATIC, kLabel, u"For each service on left:", 0, {10, 4, 330, 20}},
    {WC_STATIC, kLabel, u"1. Check to subscribe, uncheck to unsubscribe.", 0, {10, 20, 330, 36}},
    {WC_STATIC,
     kLabel,
     u"2. Highlight service to access settings on right and edit accordingly.",
     0,
     {10, 36, 330, 68}},
    {WC_LISTVIEW, kServiceList, u"", kServiceListStyle, {10, 72, 150, 236}},
    {WC_BUTTON, kPanelTitle, u"Live Observations Settings", BS_GROUPBOX, {158, 72, 334, 236}},
    {WC_STATIC, kLabel, u"Poll Rate:", 0, {164, 92, 230, 110}},
    {WC_EDIT, kHoursEdit, u"", kEdit | ES_NUMBER, {232, 88, 262, 110}},
    {UPDOWN_CLASS, kHoursSpin, u"", kSpin, {262, 88, 276, 110}},
    {WC_STATIC, kLabel, u"hrs.", 0, {278, 92, 310, 110}},
    {WC_EDIT, kMinutesEdit, u"", kEdit | ES_NUMBER, {232, 116, 262, 138}},
    {UPDOWN_CLASS, kMinutesSpin, u"", kSpin, {262, 116, 276, 138}},
    {WC_STATIC, kLabel, u"min.", 0, {278, 120, 310, 138}},
    {WC_STATIC, kFirstOptionLabel, u"", 0, {164, 152, 230, 170}},
    {WC_COMBOBOX, kFirstOptionList, u"", kDropList, {232, 148, 330, 236}},
    {WC_STATIC, kSecondOptionLabel, u"", 0, {164, 184, 230, 202}},
    {WC_COMBOBOX, kSecondOptionList, u"", kDropList, {232, 180, 330, 236}},
};

constexpr ControlTemplate kDatabaseCreationControls[] = {
    {WC_STATIC,
     kLabel,
     u"The tag database is automatically generated when the Device is initially created and when Services are "
     u"subscribed/unsubscribed to.  To recreate the tag database, select Regenerate Database.",
     0,
     {10, 10, 330, 80}},
    {WC_BUTTON, kRegenerateButton, u"&Regenerate Database", kButton, {10, 90, 170, 114}},
};

// IDOK and IDCANCEL are the ids the dialog manager sends for Enter and Esc, so both keys work
// without further code. This dialog has its own size, 600 by 344, in the table below.
constexpr ControlTemplate kStationListControls[] = {
    {WC_LISTVIEW, kStationList, u"", kStationListStyle, {10, 10, 590, 300}},
    {WC_BUTTON, kRefreshButton, u"Refresh", kButton, {10, 310, 90, 334}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {420, 310, 500, 334}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kButton, {510, 310, 590, 334}},
};

// Pairs each template id with its title, size and controls. A form used under two ids, such as the
// subscriptions one, takes two rows that differ only in id and title.
constexpr DialogTemplate kTemplates[] = {
    {kServiceIdWizard, u"New Channel - Settings", kPageSize, kServiceIdWizardControls},
    {kServiceIdSheet, u"Settings", kPageSize, kServiceIdSheetControls},
    {kCommunicationWizard, u"New Device - Communication Settings", kPageSize, kCommunicationWizardControls},
    {kCommunicationSheet, u"Communication Settings", kPageSize, kCommunicationSheetControls},
    {kZipCodeWizard, u"New Device - ZIP Code", kPageSize, kZipCodeControls},
    {kStationWizard, u"New Device - Station", kPageSize, kStationWizardControls},
    {kLocationSheet, u"Location", kPageSize, kLocationSheetControls},
    {kSubscriptionsWizard, u"New Device - Subscriptions", kPageSize, kSubscriptionsControls},
    {kSubscriptionsSheet, u"Subscriptions", kPageSize, kSubscriptionsControls},
    {kDatabaseCreationSheet, u"Database Creation", kPageSize, kDatabaseCreationControls},
    {kStationListDialog, u"Station ID Wizard", {600, 344}, kStationListControls},
};
// Hands over the whole table when it is constructed. The arrays have static storage, so references
// to them stay valid while the program runs.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::weather::pages
