/*
 * Lists the telephony lines that CTapiManager reports and keeps the chosen one in m_line, which
 * follows the list's selection. Each row carries its line ID as item data, so a line is identified
 * by that ID and not by its row or name. The serial page's modem box governs the page: while it is
 * off the controls are disabled, DoDataExchange returns without checking and OnOK skips its own
 * writes. With the modem on, OnOK turns m_line into a device configuration and hands it to the
 * channel.
 */
#include "server/ui/channel_sheets/modem_page.h"

#include "common/contract/channel.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/list_view_messages.h"
#include "server/model/channels/channel_table.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/modem/tapi_manager.h"
#include "server/ui/channel_sheets/channel_property_sheet.h"
#include "server/ui/channel_sheets/channel_sheet_ids.h"

namespace nx::ui::channels {
namespace {

// These buttons act on one line, so they need a selection as well as a usable list; the phone book
// button needs no selection.
constexpr UINT kLineButtons[] = {kDialingButton, kLineConfigButton};

}  // namespace

CModemPage::CModemPage(CChannelPropertySheet& sheet) : CChannelPropertyPage(sheet, kModemWizard, kModemProperty) {}

CListCtrl* CModemPage::LineList() { return GetDlgItemAs<CListCtrl>(kModemLineList); }

// The copies are taken before FillLineList, which compares the lines with m_config. EnableControls
// comes last because it reads the filled list.
BOOL CModemPage::OnInitDialog() {
  m_config = GetChannel()->GetModemConfig();
  GetChannel()->GetPhoneBookCopy(m_phoneBook);
  m_phoneBookChanged = false;
  FillLineList();
  HandleNotify(LVN_ITEMCHANGED, kModemLineList, [this](NMHDR* header, LRESULT*) { OnLineSelected(header); });
  HandleCommand(kDialingButton, [this] { OnDialingProperties(); });
  HandleCommand(kLineConfigButton, [this] { OnLineConfiguration(); });
  HandleCommand(kPhoneBookButton, [this] { OnPhoneBook(); });
  const BOOL result = CChannelPropertyPage::OnInitDialog();
  EnableControls();
  return result;
}

void CModemPage::FillLineList() {
  CListCtrl* list = LineList();
  CTapiManager* tapi = CTapiManager::Instance();
  if (list == nullptr) return;
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  CRect area;
  list->GetClientRect(&area);
  list->InsertColumn(0, LoadText(kTextModemLineColumn), LVCFMT_LEFT, area.Width());
  bool configLineListed = false;
  DWORD firstLine = CModemConfig::kNoLine;
  const DWORD count = tapi != nullptr ? tapi->GetLineCount() : 0;
  for (DWORD index = 0; index < count; ++index) {
    const DWORD line = tapi->GetLineID(index);
    // kNoLine stands for "nothing selected" throughout the page, so an entry with that ID could
    // not be told from an empty selection.
    if (line == CModemConfig::kNoLine) continue;
    const int item = list->InsertItem(list->GetItemCount(), tapi->GetLineName(line));
    list->SetItemData(item, line);
    if (firstLine == CModemConfig::kNoLine) firstLine = line;
    configLineListed = configLineListed || line == m_config.GetLineID();
  }
  m_line = configLineListed ? m_config.GetLineID() : firstLine;
}

void CModemPage::EnableControls() {
  CListCtrl* list = LineList();
  const bool usable = Sheet().SerialPage().ModemChecked() && list != nullptr && list->GetItemCount() > 0;
  EnableControl(*this, kModemLineList, usable);
  EnableControl(*this, kPhoneBookButton, usable);
  const bool selected = usable && SelectedLine() != CModemConfig::kNoLine;
  for (UINT id : kLineButtons) EnableControl(*this, id, selected);
}

// The modem box may have changed on the serial page since the last visit, so the controls are set
// again on each activation.
BOOL CModemPage::OnSetActive() {
  const BOOL shown = CChannelPropertyPage::OnSetActive();
  EnableControls();
  return shown;
}

DWORD CModemPage::SelectedLine() {
  CListCtrl* list = LineList();
  const int item = list != nullptr ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  return item >= 0 ? static_cast<DWORD>(list->GetItemData(item)) : CModemConfig::kNoLine;
}

void CModemPage::OnLineSelected(NMHDR* header) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // The list also reports focus and other changes. The XOR leaves the selected bit set only if it
  // flipped: from focused to focused and selected passes, from selected to selected and focused
  // does not.
  if ((change->uChanged & LVIF_STATE) == 0 || ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0) return;
  m_line = SelectedLine();
  const bool selected = m_line != CModemConfig::kNoLine;
  for (UINT id : kLineButtons) EnableControl(*this, id, selected);
  MarkModified();
}

// Skips the sheet's own channel, which may keep its line, and channels that merely remember a line
// without using their modem. Without a table no line counts as used.
bool CModemPage::LineUsedElsewhere(DWORD line) {
  CChannelTable* table = GetChannelTable();
  for (int i = 0; table != nullptr && i < table->GetCount(); ++i) {
    auto* other = static_cast<CChannel*>(table->GetAt(i));
    if (other != GetChannel() && other->IsUsingModem() && other->GetModemConfig().GetLineID() == line) return true;
  }
  return false;
}

void CModemPage::DoDataExchange(CDataExchange* dx) {
  CListCtrl* list = LineList();
  if (list == nullptr || !list->IsWindowEnabled() || list->GetItemCount() == 0) return;
  // Makes the list the control that gets the focus back when Fail is called below.
  dx->PrepareCtrl(kModemLineList);
  if (!dx->m_bSaveAndValidate) {
    for (int item = 0; item < list->GetItemCount(); ++item) {
      const bool chosen = static_cast<DWORD>(list->GetItemData(item)) == m_line;
      list->SetItemState(item, chosen ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
      if (chosen) list->EnsureVisible(item, FALSE);
    }
    return;
  }
  m_line = SelectedLine();
  // Going back in the wizard needs no valid line; the selection has already been saved in m_line.
  if (IsWizard() && !MovingForward()) return;
  if (m_line == CModemConfig::kNoLine) {
    MessageBoxById(kMsgNoModemLine);
    // Fail throws, so the check below does not run with kNoLine.
    dx->Fail();
  }
  if (LineUsedElsewhere(m_line)) {
    CTapiManager* tapi = CTapiManager::Instance();
    const CString name = tapi != nullptr ? tapi->GetLineName(m_line) : CString();
    MessageBoxById(kMsgModemLineInUse, static_cast<const WCHAR*>(name));
    dx->Fail();
  }
}

void CModemPage::OnOK() {
  // Without a window OnInitDialog has not run, and m_config and m_phoneBook are still empty;
  // writing them would wipe the channel's settings.
  if (m_hWnd != nullptr && Sheet().SerialPage().ModemChecked()) {
    CTapiManager* tapi = CTapiManager::Instance();
    // A new line needs its own device configuration in place of the old line's. For an unchanged
    // line m_config is kept, with whatever OnLineConfiguration did to it. If no configuration can
    // be had, only the line ID is recorded, with size 0 and no data.
    if (m_line != m_config.GetLineID()) {
      try {
        if (tapi == nullptr || !tapi->GetDevConfig(m_line, m_config)) m_config.SetConfig(m_line, 0, nullptr);
      } catch (const CTapiError&) {
        // The line keeps its own configuration; the channel records only which line it is.
        m_config.SetConfig(m_line, 0, nullptr);
      }
    }
    GetChannel()->SetModemConfig(m_config);
    if (m_phoneBookChanged) {
      GetChannel()->SetPhoneBook(m_phoneBook);
      m_phoneBookChanged = false;
    }
  }
  CChannelPropertyPage::OnOK();
}

void CModemPage::OnDialingProperties() {
  const DWORD line = SelectedLine();
  if (CTapiManager* tapi = CTapiManager::Instance(); tapi != nullptr && line != CModemConfig::kNoLine) {
    tapi->TranslateDialog(m_hWnd, line);
  }
}

void CModemPage::OnLineConfiguration() {
  const DWORD line = SelectedLine();
  CTapiManager* tapi = CTapiManager::Instance();
  if (tapi == nullptr || line == CModemConfig::kNoLine) return;
  try {
    tapi->ConfigDialog(m_hWnd, line, m_config);
  } catch (const CTapiError&) {
    return;  // the configuration stays as it was
  }
  MarkModified();
}

// The phone book is edited in place, so a copy taken beforehand shows whether the dialog changed
// anything. Once set, the flag lasts until OnOK has stored the book; a later visit without changes
// does not clear it.
void CModemPage::OnPhoneBook() {
  CPhoneBook before;
  before = m_phoneBook;
  CPhoneBook::Edit(m_phoneBook, this);
  if (m_phoneBook.SameEntries(before)) return;
  m_phoneBookChanged = true;
  MarkModified();
}

LRESULT CModemPage::NextPage() { return kWriteOptimizationWizard; }
LRESULT CModemPage::BackPage() { return kSerialWizard; }

}  // namespace nx::ui::channels
