/*
 * Four pages edit different fields of one device's settings, each in its own full copy.
 * StoreSettings takes fresh settings and overwrites just the page's own fields, so pages open
 * together do not undo one another. The wizard order and the enabling rules of the requests and
 * watchdog pages read the stored update mode, while the group page follows the mode shown. The
 * import page is different: its browser's result goes into the property at once, and only the
 * pending mark waits for StoreSettings.
 */
#include "drivers/clients/opclink/pages/device_pages.h"

#include <array>

#include "drivers/clients/opclink/pages/item_browsers.h"
#include "drivers/clients/opclink/pages/number_fields.h"
#include "drivers/clients/opclink/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/wait_cursor.h"

namespace nx::opclink::pages {
namespace {

using S = DeviceSettings;

// Each pair is seconds held and step: the rate moves by 1 ms at first, by 100 ms after two seconds
// and by 100000 ms after five.
constexpr UDACCEL kRateSteps[] = {{0, 1}, {1, 10}, {2, 100}, {3, 1000}, {4, 10000}, {5, 100000}};
constexpr UDACCEL kHundreds[] = {{0, 100}};
constexpr NumberField<S> kGroupNumbers[] = {
    {kUpdateRateEdit, kUpdateRateSpin, 7, 0, 3600000, &S::updateRateMs, kRateSteps},
    {kLanguageEdit, 0, 5, 0, 65535, &S::languageId},
};
// Reads and writes are kept apart so that ApplyControlRules can enable them separately;
// kRequestNumbers puts them together for the exchange.
constexpr NumberField<S> kReadFields[] = {
    {kMaxReadEdit, kMaxReadSpin, 3, 1, 512, &S::maxItemsPerRead, kHundreds},
    {kReadTimeoutEdit, kReadTimeoutSpin, 5, 100, 30000, &S::readTimeoutMs, kHundreds},
};
constexpr NumberField<S> kWriteFields[] = {
    {kMaxWriteEdit, kMaxWriteSpin, 3, 1, 512, &S::maxItemsPerWrite, kHundreds},
    {kWriteTimeoutEdit, kWriteTimeoutSpin, 5, 100, 30000, &S::writeTimeoutMs, kHundreds},
};
// In the order of the page.
constexpr NumberField<S> kRequestNumbers[] = {kReadFields[0], kWriteFields[0], kReadFields[1], kWriteFields[1]};
constexpr NumberField<S> kPeriods[] = {{kPeriodsEdit, kPeriodsSpin, 2, 2, 10, &S::watchdogPeriods}};

constexpr int kDeadbandDigits = 9;
constexpr std::array<UINT, 2> kModeNames{strings::kModeException, strings::kModePoll};

// Lets through what a number such as 1.5E-3 needs; it judges single characters, so form and range
// are left to the exchange.
bool IsDeadbandChar(WCHAR c) { return (c >= u'0' && c <= u'9') || c == u'.' || c == u'E' || c == u'e' || c == u'-'; }

}  // namespace

// m_copy is built from m_prop, which works because m_prop is declared first.
COpcDevicePage::COpcDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT sheetTemplate, DWORD helpContext)
    : COpcSettingsPage(entry, wizardTemplate, sheetTemplate, helpContext),
      m_prop(*static_cast<COpcDeviceProp*>(entry->customProp)),
      m_copy(m_prop.Get()) {}

// Both orders lead from the group page to the requests page, so a mode changed there and not
// stored yet cannot send Next astray. From the requests page, one step on is the watchdog for
// Exception and the import for Poll.
LRESULT COpcDevicePage::WizardTarget(int step) const {
  static constexpr std::array kException{kGroupWizard, kRequestsWizard, kWatchdogWizard, kImportWizard};
  static constexpr std::array kPoll{kGroupWizard, kRequestsWizard, kImportWizard};
  return StoredException() ? WizardStep(kException, step) : WizardStep(kPoll, step);
}

COpcGroupPage::COpcGroupPage(CDriverPageEntry* entry)
    : COpcDevicePage(entry, kGroupWizard, kGroupSheet, kGroupHelp), m_deadbandEdit(IsDeadbandChar) {
  // The mode list is left out here because its own handler below calls OnControlChanged.
  TrackChanges({}, {kGroupNameEdit, kUpdateRateEdit, kDeadbandEdit, kLanguageEdit});
  // A change of the mode shown enables or disables the deadband at once, in the wizard too.
  HandleNotification(CBN_SELCHANGE, kUpdateModeList, [this] {
    OnControlChanged();
    ApplyControlRules();
  });
}

BOOL COpcGroupPage::OnInitDialog() {
  AttachNumberFields<S>(*this, kGroupNumbers, m_edits);
  m_deadbandEdit.SubclassDlgItem(static_cast<int>(kDeadbandEdit), this);
  m_deadbandEdit.LimitText(kDeadbandDigits);
  if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kUpdateModeList))) {
    for (const UINT name : kModeNames)
      list->AddString(resources::LoadStringOfModuleAt(&kModeNames, name).value_or(u"").c_str());
  }
  return CDriverSettingsPage::OnInitDialog();
}

void COpcGroupPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kGroupNameEdit, m_copy.name);
  m_modeIndex = m_copy.updateMode == kModePoll ? 1 : 0;
  DDX_CBIndex(dx, kUpdateModeList, m_modeIndex);
  // Anything but index 1, no selection (-1) included, becomes Exception.
  m_copy.updateMode = m_modeIndex == 1 ? kModePoll : kModeException;
  // The number table is exchanged in two halves so that a refusal comes in the order rate,
  // deadband, language.
  ExchangeNumberFields<S>(dx, Checking(dx), std::span(kGroupNumbers).first(1), m_copy);
  DDX_Text(dx, kDeadbandEdit, m_copy.deadband);
  if (Checking(dx)) DDV_MinMaxDouble(dx, m_copy.deadband, 0.0, 100.0);
  ExchangeNumberFields<S>(dx, Checking(dx), std::span(kGroupNumbers).last(1), m_copy);
}

void COpcGroupPage::StoreSettings() {
  DeviceSettings settings = m_prop.Get();
  settings.name = m_copy.name;
  settings.updateMode = m_copy.updateMode;
  settings.updateRateMs = m_copy.updateRateMs;
  settings.deadband = m_copy.deadband;
  settings.languageId = m_copy.languageId;
  m_prop.Set(settings);
}

void COpcGroupPage::ApplyControlRules() {
  const bool free = !IsInUse();
  int shown = m_modeIndex;
  // m_modeIndex follows only at an exchange, so the list itself is asked while it exists. Without
  // a selection the deadband stays enabled.
  if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kUpdateModeList))) shown = list->GetCurSel();
  for (const UINT id : {kGroupNameEdit, kUpdateModeList}) EnableControl(id, free);
  EnableNumberFields<S>(*this, kGroupNumbers, free);
  EnableControl(kDeadbandEdit, free && shown != 1);
}

COpcRequestsPage::COpcRequestsPage(CDriverPageEntry* entry)
    : COpcDevicePage(entry, kRequestsWizard, kRequestsSheet, kRequestsHelp) {
  TrackChanges({}, {kMaxReadEdit, kMaxWriteEdit, kReadTimeoutEdit, kWriteTimeoutEdit});
}

BOOL COpcRequestsPage::OnInitDialog() {
  AttachNumberFields<S>(*this, kRequestNumbers, m_edits);
  return CDriverSettingsPage::OnInitDialog();
}

void COpcRequestsPage::DoDataExchange(CDataExchange* dx) {
  ExchangeNumberFields<S>(dx, Checking(dx), kRequestNumbers, m_copy);
}

void COpcRequestsPage::StoreSettings() {
  DeviceSettings settings = m_prop.Get();
  // Driven by the same table as the exchange: a row added there is stored here too.
  for (const NumberField<S>& field : kRequestNumbers) settings.*field.member = m_copy.*field.member;
  m_prop.Set(settings);
}

void COpcRequestsPage::ApplyControlRules() {
  const bool free = !IsInUse();
  EnableNumberFields<S>(*this, kReadFields, free && !StoredException());
  EnableNumberFields<S>(*this, kWriteFields, free);
}

COpcWatchdogPage::COpcWatchdogPage(CDriverPageEntry* entry)
    : COpcDevicePage(entry, kWatchdogWizard, kWatchdogSheet, kWatchdogHelp) {
  TrackChanges({}, {kWatchdogItemEdit, kPeriodsEdit});
  HandleNotification(BN_CLICKED, kWatchdogCheck, [this] {
    OnControlChanged();
    ApplyControlRules();
  });
  HandleCommand(kWatchdogBrowseButton, [this] { SelectItem(); });
}

void COpcWatchdogPage::SelectItem() {
  const CWaitCursor wait;
  // The browser takes its template, texts and images from the driver module.
  const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
  COpcWatchdogItemDlg browser(ChannelSettingsOf(Entry().channel), this);
  // A branch gives no item ID: the page keeps its own.
  if (browser.DoModal() != IDOK || browser.m_itemId.IsEmpty()) return;
  SetDlgItemText(static_cast<int>(kWatchdogItemEdit), browser.m_itemId);
  SetModifiedFlag(TRUE);
}

BOOL COpcWatchdogPage::OnInitDialog() {
  AttachNumberFields<S>(*this, kPeriods, m_edits);
  return CDriverSettingsPage::OnInitDialog();
}

void COpcWatchdogPage::DoDataExchange(CDataExchange* dx) {
  // DDX_Check works on an int, so the bool goes out and comes back through m_enabled.
  m_enabled = m_copy.watchdogEnabled ? 1 : 0;
  DDX_Check(dx, kWatchdogCheck, m_enabled);
  m_copy.watchdogEnabled = m_enabled != 0;
  DDX_Text(dx, kWatchdogItemEdit, m_copy.watchdogItemId);
  ExchangeNumberFields<S>(dx, Checking(dx), kPeriods, m_copy);
}

void COpcWatchdogPage::StoreSettings() {
  DeviceSettings settings = m_prop.Get();
  settings.watchdogItemId = m_copy.watchdogItemId;
  settings.watchdogEnabled = m_copy.watchdogEnabled;
  settings.watchdogPeriods = m_copy.watchdogPeriods;
  m_prop.Set(settings);
}

void COpcWatchdogPage::ApplyControlRules() {
  const bool box = !IsInUse() && StoredException();
  // The tick is read from the box itself, since a click is handled before any exchange has updated
  // m_enabled.
  const bool ticked = IsDlgButtonChecked(static_cast<int>(kWatchdogCheck)) == BST_CHECKED;
  EnableControl(kWatchdogCheck, box);
  for (const UINT id : {kWatchdogItemEdit, kWatchdogBrowseButton}) EnableControl(id, box && ticked);
  EnableNumberFields<S>(*this, kPeriods, box && ticked);
}

COpcImportPage::COpcImportPage(CDriverPageEntry* entry)
    : COpcDevicePage(entry, kImportWizard, kImportSheet, kImportHelp) {
  HandleCommand(kImportButton, [this] { SelectItems(); });
}

void COpcImportPage::SelectItems() {
  const CWaitCursor wait;
  // The browser takes its template, texts and images from the driver module.
  const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
  COpcImportItemsDlg browser(ChannelSettingsOf(Entry().channel), m_prop.Get(), this);
  if (browser.DoModal() != IDOK) return;
  // The new choice replaces the old list rather than adding to it; OK with nothing chosen leaves
  // it empty.
  m_prop.ClearImportItems();
  for (const ImportItem& item : browser.Items()) m_prop.AddImportItem(item);
  if (browser.Items().empty()) return;
  m_itemsChosen = true;
  SetModifiedFlag(TRUE);
}

// Clearing the flag makes one choice of items mark the list pending once: a later store without a
// new choice leaves the mark alone.
void COpcImportPage::StoreSettings() {
  if (m_itemsChosen) m_prop.SetImportPending(true);
  m_itemsChosen = false;
}

// In the wizard the button stays enabled whatever the device's reference count.
void COpcImportPage::ApplyControlRules() { EnableControl(kImportButton, IsWizardPage() || !IsInUse()); }

// The indexes follow the full wizard order: group, requests, watchdog, import. The dynamic_cast
// also proves the type the page constructor casts to unchecked.
bool AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<COpcDeviceProp*>(entry->customProp) == nullptr) return false;
  switch (entry->index) {
    case 0:
      new COpcGroupPage(entry);
      return true;
    case 1:
      new COpcRequestsPage(entry);
      return true;
    case 2:
      new COpcWatchdogPage(entry);
      return true;
    case 3:
      new COpcImportPage(entry);
      return true;
    default:
      return false;
  }
}

}  // namespace nx::opclink::pages
