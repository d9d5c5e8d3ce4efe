/*
 * Builds the device's property pages and moves values between their controls and the one settings
 * object they share. Each page copies the settings into members when constructed. In the wizard a
 * page stores during the saving data exchange, as there the pages are left one by one; on the
 * property sheet it stores when applied. Station look-up and database regeneration run elsewhere,
 * so their pages start them, disable the button and poll for the end with a timer.
 */
#include "drivers/weather_host_tools/drv_weather_feed/pages/device_pages.h"

#include "common/contract/driver_page_entry.h"
#include "drivers/vallib_3/services.h"
#include "drivers/weather_host_tools/drv_weather_feed/device_settings.h"
#include "drivers/weather_host_tools/drv_weather_feed/pages/page_ids.h"
#include "drivers/weather_host_tools/drv_weather_feed/pages/station_list_dialog.h"
#include "drivers/weather_host_tools/drv_weather_feed/pages/station_lookup.h"
#include "drivers/weather_host_tools/drv_weather_feed/pages/subscriptions_page.h"
#include "drivers/weather_host_tools/drv_weather_feed/strings.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/gdi.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"

namespace nx::weather::pages {
namespace {

constexpr int kPortDigits = 5;
constexpr UINT kMaxPort = 65535;
// Timer ids belong to a window, so both waiting pages can use the same one.
constexpr UINT_PTR kWaitTimer = 1;
constexpr UINT kWaitTimerMs = 100;

// A control that the page's template doesn't have is passed over.
void EnableControl(CWnd& page, UINT id, bool enabled) {
  if (CWnd* control = page.GetDlgItem(static_cast<int>(id))) control->EnableWindow(enabled ? TRUE : FALSE);
}

}  // namespace

// The cast is unchecked: AssignDevicePage proves the type before it constructs a page, and other
// callers must be as sure of it.
CWeatherDeviceSettings& SettingsOf(CDriverPageEntry& entry) {
  return *static_cast<CWeatherDeviceSettings*>(entry.customProp);
}

// Creates the page for an index, whose meaning depends on the mode. The sheet has communication,
// subscriptions, database creation and location at 0 to 3; the wizard has communication, location,
// subscriptions and ZIP code. The wizard's index is not its running order: the pages' OnWizardNext
// results lead from communication to ZIP code (index 3), then location (index 1), then
// subscriptions (index 2). False means a null entry, settings of another type or an index outside
// 0 to 3.
bool AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CWeatherDeviceSettings*>(entry->customProp) == nullptr) return false;
  const bool wizard = entry->wizard != 0;
  switch (entry->index) {
    case 0:
      new CCommunicationPage(entry);
      return true;
    case 1:
      if (wizard) {
        new CLocationPage(entry);
      } else {
        new CSubscriptionsPage(entry);
      }
      return true;
    case 2:
      if (wizard) {
        new CSubscriptionsPage(entry);
      } else {
        new CDatabaseCreationPage(entry);
      }
      return true;
    case 3:
      if (wizard) {
        new CZipCodePage(entry);
      } else {
        new CLocationPage(entry);
      }
      return true;
    default:
      return false;
  }
}

// ---- Communication Settings ----

CCommunicationPage::CCommunicationPage(CDriverPageEntry* entry)
    : CDriverPropertyPage(entry, kCommunicationWizard, kCommunicationSheet, kCommunicationHelp),
      m_settings(SettingsOf(*entry)),
      m_port(static_cast<UINT>(m_settings.GetPort())) {
  HandleNotification(EN_CHANGE, kPortEdit, [this] { OnControlChanged(); });
}

BOOL CCommunicationPage::OnInitDialog() {
  // The edit object must be attached to its control before the limit can be set through it.
  m_edit.SubclassDlgItem(static_cast<int>(kPortEdit), this);
  m_edit.LimitText(kPortDigits);
  return CDriverPropertyPage::OnInitDialog();
}

BOOL CCommunicationPage::OnSetActive() {
  if (IsWizardPage()) EnableBackAndNext(*this);
  return CDriverPropertyPage::OnSetActive();
}

void CCommunicationPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(kPortEdit), m_port);
  // Five digits still allow 99999, so the range is checked here as well; 0 is accepted.
  DDV_MinMaxUInt(dx, m_port, 0, kMaxPort);
  if (dx->m_bSaveAndValidate && IsWizardPage()) Store();
}

void CCommunicationPage::Store() {
  m_settings.SetPort(static_cast<std::int32_t>(m_port));
  SetModifiedFlag(FALSE);
}

BOOL CCommunicationPage::OnApply() {
  Store();
  return CDriverPropertyPage::OnApply();
}

// The page before this one isn't among the pages here, so its template comes from the entry; the
// later pages name theirs directly.
LRESULT CCommunicationPage::OnWizardBack() { return static_cast<LRESULT>(Entry().previousTemplate); }
LRESULT CCommunicationPage::OnWizardNext() { return static_cast<LRESULT>(kZipCodeWizard); }

// ---- ZIP Code ----

CZipCodePage::CZipCodePage(CDriverPageEntry* entry)
    : CDriverPropertyPage(entry, kZipCodeWizard, kZipCodeWizard, kLocationHelp),
      m_settings(SettingsOf(*entry)),
      m_zip(m_settings.GetZipCode()) {
  HandleNotification(EN_CHANGE, kZipCodeEdit, [this] { OnControlChanged(); });
}

BOOL CZipCodePage::OnSetActive() {
  EnableBackAndNext(*this);
  return CDriverPropertyPage::OnSetActive();
}

void CZipCodePage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(kZipCodeEdit), m_zip);
  // While m_validate is false, as after Back, a saving exchange neither checks nor stores, so an
  // unfinished ZIP code doesn't hold the user on the page.
  if (!dx->m_bSaveAndValidate || !m_validate) return;
  if (!IsValidZipCode(m_zip)) {
    MessageBox(TextOf(strings::kInvalidZipCode), nullptr, MB_OK);
    SetModifiedFlag(FALSE);
    // Fail leaves the exchange by an exception, as in MFC, so the invalid code does not reach
    // OnApply below.
    dx->Fail();
  }
  OnApply();
}

BOOL CZipCodePage::OnApply() {
  m_settings.SetZipCode(m_zip);
  SetModifiedFlag(FALSE);
  return CDriverPropertyPage::OnApply();
}

LRESULT CZipCodePage::OnWizardBack() {
  m_validate = false;
  return static_cast<LRESULT>(kCommunicationWizard);
}

LRESULT CZipCodePage::OnWizardNext() {
  // Turns the checks on again, since an earlier Back may have switched them off.
  m_validate = true;
  return static_cast<LRESULT>(kStationWizard);
}

// ---- Location ----

CLocationPage::CLocationPage(CDriverPageEntry* entry)
    : CDriverPropertyPage(entry, kStationWizard, kLocationSheet, kLocationHelp),
      m_settings(SettingsOf(*entry)),
      m_zip(m_settings.GetZipCode()),
      m_stationId(m_settings.GetStationId()),
      m_name(m_settings.GetStationName()),
      m_location(m_settings.GetStationLocation()),
      m_type(m_settings.GetStationType()) {
  HandleNotification(EN_CHANGE, kZipCodeEdit, [this] { OnControlChanged(); });
  // The station ID has its own handler, because a typed ID also makes the looked-up name, location
  // and type doubtful.
  HandleNotification(EN_CHANGE, kStationIdEdit, [this] { OnStationIdChanged(); });
  HandleCommand(kLookUpButton, [this] { OnLookUpStation(); });
  HandleCommand(kStationWizardButton, [this] { OnStationWizard(); });
}

CLocationPage::~CLocationPage() = default;

BOOL CLocationPage::OnInitDialog() {
  m_stationIdEdit.SubclassDlgItem(static_cast<int>(kStationIdEdit), this);
  m_stationIdEdit.LimitText(kMaxIdLength);
  const HINSTANCE module = FwGetResourceHandle();
  m_wizardButton.SubclassDlgItem(static_cast<int>(kStationWizardButton), this);
  m_wizardButton.SetImages(LoadBitmapW(module, MAKEINTRESOURCEW(kWizardButtonImage)),
                           LoadBitmapW(module, MAKEINTRESOURCEW(kWizardButtonImageDisabled)));
  m_lookUpButton.SubclassDlgItem(static_cast<int>(kLookUpButton), this);
  m_lookUpButton.SetImages(LoadBitmapW(module, MAKEINTRESOURCEW(kLookUpButtonImage)),
                           LoadBitmapW(module, MAKEINTRESOURCEW(kLookUpButtonImageDisabled)));
  // The look-up needs the entry's channel and device. It is created with the dialog, so the
  // handlers test it for null before use.
  m_lookup = std::make_unique<CStationLookup>(Entry().channel, Entry().device, m_settings);
  return CDriverPropertyPage::OnInitDialog();
}

BOOL CLocationPage::OnSetActive() {
  if (IsWizardPage()) EnableBackAndNext(*this);
  return CDriverPropertyPage::OnSetActive();
}

void CLocationPage::OnStationIdChanged() {
  // From now on the shown station texts are no longer known to belong to the ID in the field.
  m_lookedUp = false;
  OnControlChanged();
}

void CLocationPage::DoDataExchange(CDataExchange* dx) {
  // The wizard asks for the ZIP code on its own page, so here the field is exchanged and checked
  // on the sheet alone.
  if (!IsWizardPage()) DDX_Text(dx, static_cast<int>(kZipCodeEdit), m_zip);
  DDX_Text(dx, static_cast<int>(kStationIdEdit), m_stationId);
  DDX_Text(dx, static_cast<int>(kStationNameEdit), m_name);
  DDX_Text(dx, static_cast<int>(kStationLocationEdit), m_location);
  DDX_Text(dx, static_cast<int>(kStationTypeEdit), m_type);
  if (!dx->m_bSaveAndValidate || !m_validate) return;
  if (!IsWizardPage() && !IsValidZipCode(m_zip)) {
    MessageBox(TextOf(strings::kInvalidZipCode), nullptr, MB_OK);
    if (CWnd* zip = GetDlgItem(static_cast<int>(kZipCodeEdit))) zip->SetFocus();
    dx->Fail();
  }
  if (IsMissingOrTooLong(m_stationId)) {
    Warn(this, strings::kInvalidStationId, strings::kLocationCaption);
    m_stationIdEdit.SetFocus();
  }
  // A new ID that was typed but not looked up must not keep the former station's texts. With "AAA"
  // in the settings and "BBB" typed, all three are cleared; after a look-up or a choice in the
  // dialog m_lookedUp is true and they stay.
  if (!m_lookedUp && m_stationId != m_settings.GetStationId()) {
    m_name.Empty();
    m_location.Empty();
    m_type.Empty();
    ShowStation();
  }
  if (IsWizardPage()) Store();
}

// Writes the members straight to the controls, without a full exchange that would also touch the
// ID and ZIP code fields.
void CLocationPage::ShowStation() {
  SetDlgItemText(static_cast<int>(kStationNameEdit), m_name);
  SetDlgItemText(static_cast<int>(kStationLocationEdit), m_location);
  SetDlgItemText(static_cast<int>(kStationTypeEdit), m_type);
}

void CLocationPage::Store() {
  // In the wizard the ZIP code page has stored the code already.
  if (!IsWizardPage()) m_settings.SetZipCode(m_zip);
  m_settings.SetStationId(m_stationId);
  m_settings.SetStationName(m_name);
  m_settings.SetStationLocation(m_location);
  m_settings.SetStationType(m_type);
  SetModifiedFlag(FALSE);
}

BOOL CLocationPage::OnApply() {
  Store();
  return CDriverPropertyPage::OnApply();
}

LRESULT CLocationPage::OnWizardBack() {
  m_validate = false;
  return static_cast<LRESULT>(kZipCodeWizard);
}

LRESULT CLocationPage::OnWizardNext() {
  m_validate = true;
  return static_cast<LRESULT>(kSubscriptionsWizard);
}

void CLocationPage::OnLookUpStation() {
  CString stationId;
  // Read from the control, as m_stationId holds what the last exchange, look-up or dialog choice
  // left, not what was typed since.
  GetDlgItemText(static_cast<int>(kStationIdEdit), stationId);
  if (IsMissingOrTooLong(stationId) || m_lookup == nullptr || !m_lookup->LookUpStation(stationId)) return;
  m_stationId = stationId;
  m_lookedUp = true;
  // Cleared at the start, so a look-up that fails shows empty texts and not those of the former
  // station.
  m_name.Empty();
  m_location.Empty();
  m_type.Empty();
  // Keeps a second look-up from being started by the button while one is running; OnTimer enables
  // it again.
  EnableControl(*this, kLookUpButton, false);
  m_wait.emplace();
  SetTimer(kWaitTimer, kWaitTimerMs);
}

void CLocationPage::OnTimer(UINT_PTR id) {
  LookupOutcome outcome;
  // TakeOutcome is false until the look-up has ended, so the timer just keeps running. With its
  // 100 ms period, an outcome ready after 250 ms is taken at about 300 ms.
  if (id != kWaitTimer || m_lookup == nullptr || !m_lookup->TakeOutcome(outcome)) return;
  KillTimer(kWaitTimer);
  m_wait.reset();
  EnableControl(*this, kLookUpButton, true);
  if (outcome.status != FeedStatus::Ok) {
    MessageBox(outcome.failure, nullptr, MB_OK);
  } else {
    m_name = outcome.Text(u"station.name");
    m_location = StationLocation(outcome, u"station.");
    m_type = outcome.Text(u"station.station-type");
  }
  ShowStation();
  // The page counts as changed after a failure too, since the ID was taken over and the texts were
  // cleared.
  SetModifiedFlag(TRUE);
}

void CLocationPage::OnStationWizard() {
  // The wizard searches by the stored ZIP code. The sheet takes the one in the field, which may
  // not be applied yet, and checks it first.
  CString zip = m_settings.GetZipCode();
  if (!IsWizardPage()) {
    GetDlgItemText(static_cast<int>(kZipCodeEdit), zip);
    if (!IsValidZipCode(zip)) {
      MessageBox(TextOf(strings::kInvalidZipCode), nullptr, MB_OK);
      if (CWnd* field = GetDlgItem(static_cast<int>(kZipCodeEdit))) field->SetFocus();
      return;
    }
  }
  // The dialog takes its template from the driver module.
  const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
  CStationListDialog dialog(Entry().channel, Entry().device, m_settings, zip, this);
  // Cancelling leaves the members and the fields as they were.
  if (dialog.DoModal() != IDOK) return;
  const StationChoice& chosen = dialog.Chosen();
  // The choice changes the page's members; the settings follow when the page stores.
  m_zip = zip;
  m_stationId = chosen.id;
  m_name = chosen.name;
  m_location = chosen.location;
  m_type = chosen.type;
  SetDlgItemText(static_cast<int>(kStationIdEdit), m_stationId);
  m_lookedUp = true;  // the field's change notice cleared it
  ShowStation();
  SetModifiedFlag(TRUE);
}

// ---- Database Creation ----

CDatabaseCreationPage::CDatabaseCreationPage(CDriverPageEntry* entry)
    : CDriverPropertyPage(entry, kDatabaseCreationSheet, kDatabaseCreationSheet, kDatabaseCreationHelp),
      m_settings(SettingsOf(*entry)) {
  HandleCommand(kRegenerateButton, [this] { OnRegenerate(); });
}

void CDatabaseCreationPage::OnRegenerate() {
  EnableControl(*this, kRegenerateButton, false);
  m_wait.emplace();
  SetTimer(kWaitTimer, kWaitTimerMs);
  // The done flag is cleared before the request is raised. The other way round, a generation that
  // finished at once could have its flag wiped, and OnTimer would wait on for it.
  m_settings.SetGenerationDone(false);
  m_settings.SetRegenerateRequested(true);
}

void CDatabaseCreationPage::OnTimer(UINT_PTR id) {
  // The settings object is the link to the generation: the button stays disabled until the done
  // flag is set there.
  if (id != kWaitTimer || !m_settings.IsGenerationDone()) return;
  KillTimer(kWaitTimer);
  m_wait.reset();
  EnableControl(*this, kRegenerateButton, true);
}

// Nothing is left to store, as OnRegenerate writes its request to the settings at once and doesn't
// wait for Apply.
BOOL CDatabaseCreationPage::OnApply() {
  SetModifiedFlag(FALSE);
  return CDriverPropertyPage::OnApply();
}

}  // namespace nx::weather::pages
