#include "drivers/weather_host_tools/drv_weather_feed/pages/station_list_dialog.h"

#include <cstdlib>
#include <string>

#include "drivers/weather_host_tools/drv_weather_feed/pages/page_ids.h"
#include "platform/text/format.h"
#include "platform/text/utf.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"

namespace nx::weather::pages {
namespace {

constexpr UINT_PTR kWaitTimer = 1;
constexpr UINT kWaitTimerMs = 100;
constexpr WCHAR kRetrieving[] = u"Retrieving Station List.  Please Wait...";

struct Column {
  const WCHAR* title;
  int divisor;  // of the list's width
};
constexpr Column kColumns[] = {{u"ID", 9}, {u"Name", 3}, {u"Location", 3}, {u"Type", 8}, {u"Distance", 11}};

CString CellText(const StationChoice& row, int column) {
  switch (column) {
    case 0:
      return row.id;
    case 1:
      return row.name;
    case 2:
      return row.location;
    case 3:
      return row.type;
    default:
      return row.distance == -1 ? CString() : CString(nx::text::Format(u"%g", row.distance).c_str());
  }
}

// The distance's number; 0 for a text that is none.
float DistanceOf(const CString& text) {
  const std::string narrow = nx::text::Utf16ToUtf8(std::u16string_view(text));
  return std::strtof(narrow.c_str(), nullptr);
}

}  // namespace

CStationListDialog::CStationListDialog(CChannel* channel, CDevice* device, CWeatherDeviceSettings& record,
                                       const CString& zipCode, CWnd* parent)
    : CDialog(kStationListDialog, parent), m_lookup(channel, device, record), m_zipCode(zipCode) {
  HandleCommand(kRefreshButton, [this] { Refresh(); });
  HandleNotify(LVN_GETDISPINFOW, kStationList, [this](NMHDR* header, LRESULT*) { OnDisplayInfo(header); });
  HandleNotify(NM_DBLCLK, kStationList, [this](NMHDR*, LRESULT*) {
    if (!m_busy && SelectedRow() >= 0) OnOK();
  });
}

BOOL CStationListDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(static_cast<int>(kStationList), this);
  RECT area{};
  m_list.GetClientRect(&area);
  const int width = area.right - area.left;
  for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
    m_list.InsertColumn(i, kColumns[i].title, LVCFMT_LEFT, width / kColumns[i].divisor - 1);
  }
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  Refresh();
  return TRUE;
}

void CStationListDialog::EnableButtons(bool enabled) {
  for (const UINT id : {kRefreshButton, static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)}) {
    if (CWnd* button = GetDlgItem(static_cast<int>(id))) button->EnableWindow(enabled ? TRUE : FALSE);
  }
}

void CStationListDialog::Refresh() {
  if (!m_lookup.LookUpStations(m_zipCode)) return;
  m_busy = true;
  m_wait.emplace();
  EnableButtons(false);
  StationChoice placeholder;
  placeholder.name = kRetrieving;
  m_rows.assign(1, placeholder);
  m_list.SetItemCount(RowCount());
  SetTimer(kWaitTimer, kWaitTimerMs);
}

void CStationListDialog::OnTimer(UINT_PTR id) {
  LookupOutcome outcome;
  if (id != kWaitTimer || !m_lookup.TakeOutcome(outcome)) return;
  KillTimer(kWaitTimer);
  if (outcome.status != FeedStatus::Ok) {
    MessageBox(outcome.failure, nullptr, MB_OK);
  } else {
    Fill(outcome);
  }
  // The placeholder goes; the first station stays selected.
  m_rows.erase(m_rows.begin());
  m_list.SetItemCount(RowCount());
  if (!m_rows.empty()) m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EnableButtons(true);
  m_wait.reset();
  m_busy = false;
}

void CStationListDialog::Fill(const LookupOutcome& outcome) {
  for (int index = 0; index < kStationListRows && RowCount() < kStationListRows; ++index) {
    const std::u16string prefix = nx::text::Format(u"station[%02d].", index);
    StationChoice row;
    row.id = outcome.Text(prefix + u"id");
    if (row.id.IsEmpty()) continue;
    row.name = outcome.Text(prefix + u"name");
    row.location = StationLocation(outcome, prefix);
    row.type = outcome.Text(prefix + u"station-type");
    const CString distance = outcome.Text(prefix + u"distance");
    row.distance = distance.IsEmpty() ? -1.0f : DistanceOf(distance);
    m_rows.push_back(row);
  }
}

void CStationListDialog::OnDisplayInfo(NMHDR* header) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  if (info->item.iItem >= 0 && info->item.iItem < RowCount() && (info->item.mask & LVIF_TEXT) != 0 &&
      info->item.pszText != nullptr && info->item.cchTextMax > 0) {
    const CString text = CellText(m_rows[static_cast<std::size_t>(info->item.iItem)], info->item.iSubItem);
    const int length = std::min(text.GetLength(), info->item.cchTextMax - 1);
    for (int i = 0; i < length; ++i) info->item.pszText[i] = text[i];
    info->item.pszText[length] = u'\0';
  }
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(!m_busy && SelectedRow() >= 0 ? TRUE : FALSE);
}

int CStationListDialog::SelectedRow() const {
  const int row = m_list.m_hWnd != nullptr ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
  return row < RowCount() ? row : -1;
}

void CStationListDialog::OnOK() {
  const int row = SelectedRow();
  m_chosen = StationChoice();
  m_chosen.distance = 0;
  if (row >= 0) m_chosen = m_rows[static_cast<std::size_t>(row)];
  CDialog::OnOK();
}

}  // namespace nx::weather::pages
