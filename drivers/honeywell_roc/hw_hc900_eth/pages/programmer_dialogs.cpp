/*
 * Runs the two modal dialogs that edit the programmers' segment counts. The list dialog fills its
 * rows from a copy of the counts, and a double click opens the second dialog for the selected row.
 * An accepted edit changes only that row's text and item data. The caller's array is written only
 * in OnOK, from the item data, so leaving the list by Cancel discards the edits.
 */
#include "drivers/honeywell_roc/hw_hc900_eth/pages/programmer_dialogs.h"

#include "drivers/honeywell_roc/hw_hc900_eth/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"

namespace nx::hc900::pages {
namespace {

constexpr int kColumnWidth = 100;
constexpr UINT kShowHelp = 1;

CString Number(int value) {
  CString text;
  text.Format(u"%d", value);
  return text;
}

}  // namespace

CProgrammerDetailsDlg::CProgrammerDetailsDlg(CWnd* parent, SegmentCounts& segments, int programmers)
    : CDialog(kProgrammersDialog, parent), m_segments(segments), m_rows(segments), m_programmers(programmers) {
  HandleNotify(NM_DBLCLK, kProgrammerList, [this](NMHDR*, LRESULT*) { EditSelected(); });
  HandleCommand(kProgrammersHelpButton, [] { FwShowHelp(kShowHelp, kProgrammersHelp); });
}

BOOL CProgrammerDetailsDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  auto* list = GetDlgItemAs<CListCtrl>(static_cast<int>(kProgrammerList));
  if (list == nullptr) return result;
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  CString title;
  title.LoadString(kProgrammerColumn);
  list->InsertColumn(0, title, LVCFMT_CENTER, kColumnWidth);
  title.LoadString(kSegmentsColumn);
  list->InsertColumn(1, title, LVCFMT_LEFT, kColumnWidth);
  // Each count is kept twice: as text for the user and as item data, which EditSelected and OnOK
  // read back. m_programmers must not exceed the size of m_rows, because the index is not checked
  // here. Row 3, for example, shows programmer 4 with m_rows[3].
  for (int row = 0; row < m_programmers; ++row) {
    list->InsertItem(row, Number(row + 1));
    list->SetItemText(row, 1, Number(m_rows[static_cast<std::size_t>(row)]));
    list->SetItemData(row, static_cast<DWORD_PTR>(m_rows[static_cast<std::size_t>(row)]));
  }
  if (m_programmers > 0) list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  return result;
}

void CProgrammerDetailsDlg::OnOK() {
  if (auto* list = GetDlgItemAs<CListCtrl>(static_cast<int>(kProgrammerList))) {
    // Slots past the last row keep their old counts: with 2 rows only m_segments[0] and
    // m_segments[1] are written.
    for (int row = 0; row < list->GetItemCount() && row < static_cast<int>(m_segments.size()); ++row) {
      m_segments[static_cast<std::size_t>(row)] = static_cast<std::int32_t>(list->GetItemData(row));
    }
  }
  CDialog::OnOK();
}

void CProgrammerDetailsDlg::EditSelected() {
  auto* list = GetDlgItemAs<CListCtrl>(static_cast<int>(kProgrammerList));
  if (list == nullptr) return;
  const int row = list->GetNextItem(-1, LVNI_SELECTED);
  if (row < 0 || row > static_cast<int>(kProgrammerSlots)) return;
  CEditSegmentsDlg dialog(this, static_cast<int>(list->GetItemData(row)));
  if (dialog.DoModal() != IDOK) return;
  // Text and item data must change together, or the list would show one count and OnOK would store
  // another.
  list->SetItemText(row, 1, Number(dialog.Segments()));
  list->SetItemData(row, static_cast<DWORD_PTR>(dialog.Segments()));
}

CEditSegmentsDlg::CEditSegmentsDlg(CWnd* parent, int segments)
    : CDialog(kSegmentsDialog, parent), m_segments(segments) {
  HandleCommand(kSegmentsHelpButton, [] { FwShowHelp(kShowHelp, kProgrammersHelp); });
}

BOOL CEditSegmentsDlg::OnInitDialog() {
  // Two characters hold the maximum of 50 but also admit 51 to 99, which the range check in
  // DoDataExchange refuses.
  kit::pages::LimitEdit(*this, kSegments, 2);
  return CDialog::OnInitDialog();
}

void CEditSegmentsDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(kSegments), m_segments);
  DDV_MinMaxInt(dx, m_segments, 0, kMaxSegments);
}

}  // namespace nx::hc900::pages
