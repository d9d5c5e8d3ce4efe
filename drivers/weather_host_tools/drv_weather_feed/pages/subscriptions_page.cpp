/*
 * Keeps the page's edits in a working copy that the constructor fills from the device settings,
 * and shows one service's part of it at a time in the right-hand panel. The panel's controls are
 * shared by the services, so StorePanel reads them back before ShowServicePanel fills them for
 * another row. m_current names the row on show, with -1 for none, and m_showing mutes the list's
 * notices while the page itself fills it. A save exchange gathers the controls into the working
 * copy; Store then writes that copy to the settings, at once in the wizard and from OnApply on the
 * property sheet.
 */
#include "drivers/weather_host_tools/drv_weather_feed/pages/subscriptions_page.h"

#include "common/contract/driver_page_entry.h"
#include "drivers/vallib_3/services.h"
#include "drivers/weather_host_tools/drv_weather_feed/device_settings.h"
#include "drivers/weather_host_tools/drv_weather_feed/pages/device_pages.h"
#include "drivers/weather_host_tools/drv_weather_feed/pages/page_ids.h"
#include "drivers/weather_host_tools/drv_weather_feed/pages/page_support.h"
#include "drivers/weather_host_tools/drv_weather_feed/strings.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/list_view_messages.h"

namespace nx::weather::pages {
namespace {

constexpr int kMaxHours = 240;
constexpr int kMaxMinutes = 59;
constexpr int kScrollBarWidth = 16;
// Indexed by row, and a row number is also the feed's enum value, so the order here and in
// kTestSeconds has to follow Feed.
constexpr const WCHAR* kRows[kFeedCount] = {u"Station List", u"Station Information", u"Live Observations", u"Forecast",
                                            u"Alerts",       u"Air Quality",         u"Ultraviolet"};
// The registry values of the poll rates' test seconds, by feed.
constexpr const WCHAR* kTestSeconds[kFeedCount] = {u"TestStationListPollRateSec",      u"TestStationInfoPollRateSec",
                                                   u"TestLiveObservationsPollRateSec", u"TestForecastPollRateSec",
                                                   u"TestAlertsPollRateSec",           u"TestAirQualityPollRateSec",
                                                   u"TestUltravioletPollRateSec"};
constexpr int kStationChoices[] = {0, 1, 2};
constexpr int kUnits[] = {0, 1};
// These values start at 1 while list positions start at 0: type 3 sits at position 2. The value
// therefore travels as item data and is never taken from the position.
constexpr int kForecastTypes[] = {1, 2, 3, 4, 5, 6};

Feed FeedOf(int row) { return static_cast<Feed>(row); }

}  // namespace

CSubscriptionsPage::CSubscriptionsPage(CDriverPageEntry* entry)
    : CDriverPropertyPage(entry, kSubscriptionsWizard, kSubscriptionsSheet, kSubscriptionsHelp),
      m_settings(SettingsOf(*entry)),
      m_current(m_settings.GetSelectedService()),
      m_stationChoice(m_settings.GetStationChoice()),
      m_liveObUnits(m_settings.GetLiveObUnits()),
      m_forecastUnits(m_settings.GetForecastUnits()),
      m_forecastType(m_settings.GetForecastType()) {
  // m_current indexes m_subscriptions, so a saved service outside the rows is turned into "none".
  // With seven rows, 6 is kept and 7 becomes -1.
  if (m_current < -1 || m_current >= kFeedCount) m_current = -1;
  for (int row = 0; row < kFeedCount; ++row) {
    m_subscriptions[row] = {m_settings.IsEnabled(FeedOf(row)), m_settings.GetHours(FeedOf(row)),
                            m_settings.GetMinutes(FeedOf(row))};
  }
  // One notice covers both highlighting and ticking. Only the change from unselected to selected
  // counts as a new row. A tick shows in the state image bits, where 1 is unchecked and 2 is
  // checked, so the two states differ under the mask exactly when the box has changed.
  HandleNotify(LVN_ITEMCHANGED, kServiceList, [this](NMHDR* header, LRESULT*) {
    if (m_showing) return;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    const bool selected = (change->uNewState & LVIS_SELECTED) != 0 && (change->uOldState & LVIS_SELECTED) == 0;
    if (selected) {
      OnRowChanged(change->iItem);
    } else if (((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) != 0) {
      OnControlChanged();
    }
  });
  // A double-click anywhere on the highlighted row flips its box; the search yields -1 when no row
  // is both selected and focused.
  HandleNotify(NM_DBLCLK, kServiceList, [this](NMHDR*, LRESULT*) {
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED);
    if (row >= 0) m_list.SetCheck(row, !m_list.GetCheck(row));
    OnControlChanged();
  });
  for (const UINT id : {kHoursEdit, kMinutesEdit}) HandleNotification(EN_CHANGE, id, [this] { OnControlChanged(); });
  for (const UINT id : {kFirstOptionList, kSecondOptionList}) {
    HandleNotification(CBN_SELCHANGE, id, [this] { OnControlChanged(); });
  }
}

// The list and the edits have to be attached and the rows inserted before ShowServicePanel runs,
// since it sets selection, ticks and numbers through those members.
BOOL CSubscriptionsPage::OnInitDialog() {
  CDriverPropertyPage::OnInitDialog();
  m_list.SubclassDlgItem(static_cast<int>(kServiceList), this);
  m_list.SetExtendedStyle(LVS_EX_CHECKBOXES);
  RECT area{};
  m_list.GetClientRect(&area);
  // Leaves room beside the single column for a vertical scroll bar: a client area 138 wide gives a
  // column of 122.
  m_list.InsertColumn(0, u"", LVCFMT_LEFT, area.right - area.left - kScrollBarWidth);
  for (int row = 0; row < kFeedCount; ++row) m_list.InsertItem(row, kRows[row]);
  m_hours.SubclassDlgItem(static_cast<int>(kHoursEdit), this);
  // Three digits hold the largest hour count, 240, and two hold the largest minute count, 59.
  m_hours.LimitText(3);
  m_minutes.SubclassDlgItem(static_cast<int>(kMinutesEdit), this);
  m_minutes.LimitText(2);
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kHoursSpin))) spin->SetRange32(0, kMaxHours);
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kMinutesSpin))) spin->SetRange32(0, kMaxMinutes);
  ShowServicePanel();
  return TRUE;
}

BOOL CSubscriptionsPage::OnSetActive() {
  if (IsWizardPage()) EnableBackAndNext(*this);
  return CDriverPropertyPage::OnSetActive();
}

// The order matters on a change of row. StorePanel files the controls under m_current, so it must
// run while that still names the old row, and TakeChecks must save the ticks before
// ShowServicePanel sets them again from the working copy.
void CSubscriptionsPage::OnRowChanged(int row) {
  if (row < 0 || row >= kFeedCount || m_list.m_hWnd == nullptr) return;
  if (row != m_current) {
    if (m_current != -1) {
      StorePanel();
      TakeChecks();
    }
    m_current = row;
    ShowServicePanel();
  }
  OnControlChanged();
}

// Expects an emptied list, as ShowServicePanel leaves it. A current value that is not among the
// choices selects the first one: for the forecast types, 4 selects position 3 and 9 selects
// position 0.
void CSubscriptionsPage::ShowOptions(UINT labelId, UINT listId, const WCHAR* label, std::span<const int> values,
                                     const WCHAR* (*nameOf)(std::int32_t), int current) {
  auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(listId));
  if (list == nullptr) return;
  int selected = 0;
  for (const int value : values) {
    const int index = list->AddString(nameOf(value));
    list->SetItemData(index, static_cast<DWORD_PTR>(value));
    if (value == current) selected = index;
  }
  list->SetCurSel(selected);
  SetDlgItemText(static_cast<int>(labelId), label);
  GetDlgItem(static_cast<int>(labelId))->ShowWindow(SW_SHOW);
  list->ShowWindow(SW_SHOW);
}

// Does nothing until the list is attached, so a load exchange that comes earlier is harmless. The
// option controls are hidden and emptied first, because a service without options would otherwise
// keep those of the one before.
void CSubscriptionsPage::ShowServicePanel() {
  if (m_current == -1 || m_list.m_hWnd == nullptr) return;
  m_showing = true;
  for (const UINT id : {kFirstOptionLabel, kSecondOptionLabel, kFirstOptionList, kSecondOptionList}) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(SW_HIDE);
  }
  for (const UINT id : {kFirstOptionList, kSecondOptionList}) {
    if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(id))) list->ResetContent();
  }
  // The headings are found by adding the row to the first string's number, so they must be
  // numbered consecutively in feed order.
  SetDlgItemText(static_cast<int>(kPanelTitle), TextOf(strings::kSubscriptionHeadings + static_cast<UINT>(m_current)));
  m_hours.SetValue(static_cast<unsigned long>(m_subscriptions[m_current].hours));
  m_minutes.SetValue(static_cast<unsigned long>(m_subscriptions[m_current].minutes));
  switch (FeedOf(m_current)) {
    case Feed::StationList:
      ShowOptions(kFirstOptionLabel, kFirstOptionList, u"Type:", kStationChoices, GetStationChoiceName,
                  m_stationChoice);
      break;
    case Feed::LiveOb:
      ShowOptions(kFirstOptionLabel, kFirstOptionList, u"Units:", kUnits, GetUnitTypeName, m_liveObUnits);
      break;
    case Feed::Forecast:
      ShowOptions(kFirstOptionLabel, kFirstOptionList, u"Units:", kUnits, GetUnitTypeName, m_forecastUnits);
      ShowOptions(kSecondOptionLabel, kSecondOptionList, u"Type:", kForecastTypes, GetForecastTypeName, m_forecastType);
      break;
    default:
      break;
  }
  m_list.SetItemState(m_current, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  for (int row = 0; row < kFeedCount; ++row) m_list.SetCheck(row, m_subscriptions[row].enabled ? TRUE : FALSE);
  // Cleared only after the last list call: the list sends its notices during these calls, and they
  // would otherwise re-enter OnRowChanged.
  m_showing = false;
}

// An absent list or one with no selection leaves the working copy's value as it was.
int CSubscriptionsPage::OptionOf(UINT listId, int fallback) {
  auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(listId));
  const int selected = list != nullptr ? list->GetCurSel() : -1;
  return selected >= 0 ? static_cast<int>(list->GetItemData(selected)) : fallback;
}

// The first option list means a different setting for each service, so the current row decides
// which member receives it.
void CSubscriptionsPage::StorePanel() {
  if (m_current == -1) return;
  m_subscriptions[m_current].hours = static_cast<int>(m_hours.GetValue());
  m_subscriptions[m_current].minutes = static_cast<int>(m_minutes.GetValue());
  switch (FeedOf(m_current)) {
    case Feed::StationList:
      m_stationChoice = OptionOf(kFirstOptionList, m_stationChoice);
      break;
    case Feed::LiveOb:
      m_liveObUnits = OptionOf(kFirstOptionList, m_liveObUnits);
      break;
    case Feed::Forecast:
      m_forecastUnits = OptionOf(kFirstOptionList, m_forecastUnits);
      m_forecastType = OptionOf(kSecondOptionList, m_forecastType);
      break;
    default:
      break;
  }
}

void CSubscriptionsPage::TakeChecks() {
  for (int row = 0; row < kFeedCount; ++row) m_subscriptions[row].enabled = m_list.GetCheck(row) != FALSE;
}

void CSubscriptionsPage::DoDataExchange(CDataExchange* dx) {
  if (!dx->m_bSaveAndValidate) {
    ShowServicePanel();
    return;
  }
  // Without a current row the boxes were never filled from the working copy, so they are not read
  // back either.
  if (m_current != -1) {
    StorePanel();
    TakeChecks();
  }
  if (IsWizardPage()) Store();
}

// An unmodified page leaves the stored values alone, yet the wizard still asks for regeneration.
// Clearing the modified flag at the end keeps a second call from writing the same values again.
void CSubscriptionsPage::Store() {
  if (IsModified()) {
    m_settings.SetSelectedService(m_current);
    for (int row = 0; row < kFeedCount; ++row) {
      const Feed feed = FeedOf(row);
      const Subscription& s = m_subscriptions[row];
      // Has to be compared before SetEnabled overwrites the old state, or no change would ever be
      // seen.
      if (s.enabled != m_settings.IsEnabled(feed)) m_settings.SetRegenerateRequested(true);
      m_settings.SetEnabled(feed, s.enabled);
      m_settings.SetHours(feed, s.hours);
      m_settings.SetMinutes(feed, s.minutes);
      m_settings.SetTestSeconds(feed, static_cast<std::int32_t>(FwReadRegistryDword(kTestSeconds[row], 0)));
    }
    m_settings.SetStationChoice(m_stationChoice);
    m_settings.SetLiveObUnits(m_liveObUnits);
    m_settings.SetForecastUnits(m_forecastUnits);
    m_settings.SetForecastType(m_forecastType);
  }
  if (IsWizardPage()) m_settings.SetRegenerateRequested(true);
  SetModifiedFlag(FALSE);
}

// Reads no control itself: it writes what the last save exchange or change of row put into the
// working copy.
BOOL CSubscriptionsPage::OnApply() {
  Store();
  return CDriverPropertyPage::OnApply();
}

LRESULT CSubscriptionsPage::OnWizardBack() { return static_cast<LRESULT>(kStationWizard); }
LRESULT CSubscriptionsPage::OnWizardNext() { return static_cast<LRESULT>(Entry().nextTemplate); }

}  // namespace nx::weather::pages
