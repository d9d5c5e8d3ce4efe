/*
 * Runs two modal dialogs over one alias table: a list of aliases, and a properties dialog that
 * creates or edits one of them. ShowAliasListDialog opens the list, whose buttons lead to the
 * properties dialog, to a deletion or to a CSV import or export. Changes go straight to the table
 * that the caller owns; list rows and dialogs hold plain pointers to its records, so a row must go
 * before its record does. A new alias belongs to the properties dialog until the table accepts it.
 * The list's check box state and the CSV folders are kept in the application profile.
 */
#include "server/computed/ui/alias_dialogs.h"

#include <filesystem>
#include <utility>

#include "platform/files/file_exception.h"
#include "platform/files/text_file.h"
#include "platform/paths/paths.h"
#include "platform/text/numbers.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/wait_cursor.h"
#include "server/computed/alias.h"
#include "server/computed/alias_csv.h"
#include "server/computed/alias_table.h"
#include "server/computed/ui/computed_ui_ids.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/driver_host/server_strings.h"
#include "server/widgets/confirm_deletions.h"

namespace nx::computed::views {
namespace {

constexpr std::u16string_view kSection = u"Alias List";
// The name box is limited to this many characters when the dialog opens, so OnOK makes no length
// check of its own.
constexpr int kMaxNameChars = 256;
constexpr int kMaxScanRateChars = 8;
// The largest rate the spin button reaches; its eight digits just fit the scan rate box's limit of
// kMaxScanRateChars.
constexpr int kMaxScanRate = 99999990;
constexpr UINT kScanRateStep = 100;

CString Text(CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItemText(id, text);
  return text;
}

CString ScanRateText(DWORD rate) {
  CString text;
  text.Format(u"%u", rate);
  return text;
}

// The CSV delimiter: the first character of the server's setting.
WCHAR Delimiter() {
  // Export and Import both call this, so a file written under one setting is read back with the
  // same separator as long as the setting stays. An unset character (0) gives a comma.
  const WCHAR delimiter = nx::model::host::ServerSettings().GetCsvDelimiter();
  return delimiter != 0 ? delimiter : u',';
}

}  // namespace

// ---- the list ----

void CAliasListCtrl::GetItemText(int column, CTableObj* record, LPWSTR buffer, int length) {
  // The list is filled from the alias table alone, so the cast from the general record type holds.
  // Any column other than 0 and 1 gets the scan rate.
  auto& alias = static_cast<CAlias&>(*record);
  const CString text = column == 0   ? CString(alias.GetName())
                       : column == 1 ? alias.GetMappedTo()
                                     : ScanRateText(alias.GetScanRate());
  CopyItemText(std::u16string_view(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())), buffer,
               length);
}

void CAliasListCtrl::GetColumnTitle(int column, CString& title) {
  static constexpr UINT kTitles[] = {kTitleAliasName, kTitleAliasMappedTo, kTextAliasScanRate};
  // The range check guards the array index: columns 0 to 2 have titles, any other number gives an
  // empty one.
  title = column >= 0 && column < 3 ? nx::model::host::ServerText(kTitles[column]) : CString();
}

// Orders two rows by the column the list is sorted on; a column other than 1 and 2 sorts by name.
// The comparison is case-sensitive, while OnOK treats names that differ only in case as the same.
int CAliasListCtrl::CompareItems(CTableObj* first, CTableObj* second) {
  auto& a = static_cast<CAlias&>(*first);
  auto& b = static_cast<CAlias&>(*second);
  switch (GetSortColumn()) {
    case 1:
      return a.GetMappedTo().Compare(b.GetMappedTo());
    case 2:
      // Compared rather than subtracted because the rates are unsigned: 0 - 100 would wrap to a
      // huge positive number and put 0 after 100.
      return a.GetScanRate() < b.GetScanRate() ? -1 : a.GetScanRate() > b.GetScanRate() ? 1 : 0;
    default:
      return CString(a.GetName()).Compare(b.GetName());
  }
}

// ---- the properties dialog ----

CAliasDlg::CAliasDlg(CAliasTable& table, CAlias* alias, std::vector<AliasTarget> targets, CWnd* parent)
    : CDialog(kAliasDialog, parent),
      m_table(table),
      m_alias(alias != nullptr ? alias : new CAlias()),
      m_added(alias != nullptr),
      m_targets(std::move(targets)),
      m_name([](WCHAR c) { return c != u'"'; }) {
  // Typing in either box, and filling it from code, rechecks whether OK may be pressed.
  HandleNotification(EN_CHANGE, kAliasName, [this] { EnableOk(); });
  HandleNotification(EN_CHANGE, kAliasScanRate, [this] { EnableOk(); });
  // A selected target becomes the mapping. Item data is the position in m_items plus one, so data
  // 3 means m_items[2], and 0 (no item or no data) clears the mapping, which also disables OK.
  HandleNotify(TVN_SELCHANGEDW, kAliasTargets, [this](NMHDR*, LRESULT*) {
    const HTREEITEM item = m_tree.GetSelectedItem();
    const auto index = item != nullptr ? m_tree.GetItemData(item) : 0;
    m_mappedTo = index > 0 && index <= m_items.size() ? m_items[index - 1]->path : CString();
    SetDlgItemText(kAliasMappedTo, m_mappedTo);
    EnableOk();
  });
}

CAliasDlg::~CAliasDlg() {
  // While m_added is false the dialog still owns the alias: after Cancel on a new one, or when the
  // table refused it. Otherwise the table owns it and it must survive the dialog.
  if (!m_added) delete m_alias;
}

// Adds the targets depth first and returns the item whose path equals the current mapping,
// ignoring case, or null. A match further down or later replaces an earlier one. m_items keeps
// pointers into the vectors, so m_targets must not change once the tree is filled.
HTREEITEM CAliasDlg::InsertTargets(const std::vector<AliasTarget>& targets, HTREEITEM parent) {
  HTREEITEM current = nullptr;
  for (const AliasTarget& target : targets) {
    const HTREEITEM item = m_tree.InsertItem(target.name, parent);
    m_items.push_back(&target);
    // Taken after push_back, so the size is already the index plus one: the first target gets 1.
    m_tree.SetItemData(item, m_items.size());
    if (target.path.CompareNoCase(m_mappedTo) == 0) current = item;
    if (HTREEITEM below = InsertTargets(target.children, item)) current = below;
  }
  return current;
}

BOOL CAliasDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_name.SubclassDlgItem(kAliasName, this);
  m_name.SetLimitText(kMaxNameChars);
  GetDlgItemAs<CEdit>(kAliasScanRate)->SetLimitText(kMaxScanRateChars);
  auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kAliasScanRateSpin);
  // The spin button moves within 0 to kMaxScanRate, and the acceleration entry below makes it step
  // by 100 from the first moment.
  spin->SetRange32(0, kMaxScanRate);
  UDACCEL step{0, kScanRateStep};
  spin->SetAccel(1, &step);
  // Must be set before InsertTargets, which compares each path with it to find the item to select.
  m_mappedTo = m_alias->GetMappedTo();
  SetDlgItemText(kAliasName, m_alias->GetName());
  SetDlgItemText(kAliasScanRate, ScanRateText(m_alias->GetScanRate()));
  SetDlgItemText(kAliasMappedTo, m_mappedTo);
  m_tree.SubclassDlgItem(kAliasTargets, this);
  // SelectItem below fires the selection handler, which overwrites m_mappedTo with the target's
  // own spelling. The copy lets the alias keep its stored path until the user picks another
  // target.
  const CString mapped = m_mappedTo;
  if (HTREEITEM current = InsertTargets(m_targets, TVI_ROOT)) {
    m_tree.SetItemState(current, TVIS_BOLD, TVIS_BOLD);
    m_tree.SelectItem(current);
    m_tree.EnsureVisible(current);
  }
  m_mappedTo = mapped;
  SetDlgItemText(kAliasMappedTo, m_mappedTo);
  EnableOk();
  return TRUE;
}

void CAliasDlg::EnableOk() {
  // The mapping needs a period, so a path of one part is not enough: "C" leaves OK disabled, "C.D"
  // enables it once name and scan rate are filled in.
  const bool ready = !m_mappedTo.IsEmpty() && m_mappedTo.Find(u'.') >= 0 && !Text(*this, kAliasName).IsEmpty() &&
                     !Text(*this, kAliasScanRate).IsEmpty();
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(ready ? TRUE : FALSE);
}

// Checks the name, then writes the fields to the alias and puts it into the table. Each failed
// check shows its message, moves the focus to the name box and leaves the dialog open with the
// alias unchanged.
void CAliasDlg::OnOK() {
  const CString name = Text(*this, kAliasName);
  if (name.IsEmpty()) {
    MessageBoxById(kMsgAliasNameEmpty);
    GotoDlgCtrl(GetDlgItem(kAliasName));
    return;
  }
  if (name[0] == u'_') {
    MessageBoxById(kMsgAliasUnderscore);
    GotoDlgCtrl(GetDlgItem(kAliasName));
    return;
  }
  for (CTableObj* record : m_table.GetRecords()) {
    auto* other = static_cast<CAlias*>(record);
    // The alias being edited is skipped by pointer, so it may keep its name or change only its
    // case, such as "pump" to "Pump".
    if (other == m_alias || CString(other->GetName()).CompareNoCase(name) != 0) continue;
    if (other->IsMappedToValid()) {
      MessageBoxById(kMsgAliasNameTaken, static_cast<const WCHAR*>(name));
      GotoDlgCtrl(GetDlgItem(kAliasName));
      return;
    }
    m_table.Delete(other);  // an alias of nothing gives way
  }
  const CString rate = Text(*this, kAliasScanRate);
  if (m_added) m_table.Remove(m_alias);  // taken out and put back, so the table stays sorted by name
  m_alias->SetName(name);
  m_alias->SetMappedTo(m_mappedTo);
  m_alias->SetScanRate(nx::text::ParseULong(std::u16string_view(static_cast<const WCHAR*>(rate))).value);
  // Records whether the table took the alias, which decides in the destructor who owns it.
  m_added = m_table.Add(m_alias) >= 0;
  EndDialog(IDOK);
}

// ---- the list dialog ----

CAliasListDlg::CAliasListDlg(CAliasTable& table, std::function<std::vector<AliasTarget>()> targets,
                             const CString& projectPath, CWnd* parent)
    : CDialog(kAliasListDialog, parent), m_table(table), m_targets(std::move(targets)), m_projectPath(projectPath) {
  HandleCommand(kAliasNew, [this] { NewAlias(); });
  HandleCommand(kAliasEdit, [this] { EditAlias(); });
  HandleCommand(kAliasDelete, [this] { DeleteAlias(); });
  HandleCommand(kAliasImport, [this] { Import(); });
  HandleCommand(kAliasExport, [this] { Export(); });
  HandleCommand(kAliasShowInternal, [this] { Fill(); });
  HandleNotify(LVN_ITEMCHANGED, kAliasList, [this](NMHDR*, LRESULT*) { EnableButtons(); });
  HandleNotify(NM_DBLCLK, kAliasList, [this](NMHDR*, LRESULT*) {
    // A double click can also land beside the rows, where no record is selected.
    if (m_list.GetSelectedRecord() != nullptr) EditAlias();
  });
}

BOOL CAliasListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Set before Fill, which reads the check box to decide on the internal aliases. Without a stored
  // value they are shown.
  CheckDlgButton(kAliasShowInternal,
                 nx::ui::GetAppProfileInt(kSection, u"Show Internal Aliases", 1) != 0 ? BST_CHECKED : 0);
  m_list.Attach(kAliasList, this);
  Fill();
  return TRUE;
}

void CAliasListDlg::OnCancel() {
  // Read while the window still exists, since the state is taken from the check box itself.
  nx::ui::WriteAppProfileInt(kSection, u"Show Internal Aliases", ShowsInternal() ? 1 : 0);
  CDialog::OnCancel();
}

bool CAliasListDlg::ShowsInternal() const { return IsDlgButtonChecked(kAliasShowInternal) == BST_CHECKED; }

// Rebuilds the rows from the table, leaving out aliases without a valid mapping and, unless the
// box is checked, internal ones. The first row is selected after sorting, so it is the top one on
// screen; -1 selects nothing in an empty list.
void CAliasListDlg::Fill() {
  m_list.DeleteAllItems();
  const bool internal = ShowsInternal();
  for (CTableObj* record : m_table.GetRecords()) {
    auto* alias = static_cast<CAlias*>(record);
    if (!alias->IsMappedToValid() || (!internal && alias->IsInternal())) continue;
    m_list.SetRecord(alias);
  }
  m_list.Sort();
  m_list.SelectItem(m_list.GetItemCount() > 0 ? 0 : -1);
  EnableButtons();
}

void CAliasListDlg::EnableButtons() {
  const BOOL selected = m_list.GetSelectedRecord() != nullptr ? TRUE : FALSE;
  GetDlgItem(kAliasEdit)->EnableWindow(selected);
  GetDlgItem(kAliasDelete)->EnableWindow(selected);
}

void CAliasListDlg::NewAlias() {
  // The target tree is built anew for each opening, so it reflects the project at that moment.
  // Calling an empty std::function would throw, hence the empty vector in its place.
  CAliasDlg dialog(m_table, nullptr, m_targets ? m_targets() : std::vector<AliasTarget>{}, this);
  if (dialog.DoModal() == IDOK && dialog.GetAlias() != nullptr) m_list.SetRecord(dialog.GetAlias());
  EnableButtons();
}

void CAliasListDlg::EditAlias() {
  auto* alias = static_cast<CAlias*>(m_list.GetSelectedRecord());
  if (alias == nullptr) return;
  // Cleared first, so that a flag found set after the dialog tells of a change made there, and the
  // list is refilled only then.
  alias->SetModified(false);
  CAliasDlg dialog(m_table, alias, m_targets ? m_targets() : std::vector<AliasTarget>{}, this);
  if (dialog.DoModal() == IDOK && alias->IsModified()) Fill();
}

void CAliasListDlg::DeleteAlias() {
  auto* alias = static_cast<CAlias*>(m_list.GetSelectedRecord());
  if (alias == nullptr) return;
  if (nx::widgets::ConfirmDeletions()) {
    const CString question = nx::model::host::ServerText(kMsgConfirmAliasDelete);
    if (MessageBox(question, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  // The row goes first because it holds a pointer to the alias, which the next call gives up.
  m_list.DeleteSelected();
  m_table.Delete(alias);
  EnableButtons();
}

void CAliasListDlg::Export() {
  const std::u16string folder = nx::ui::GetAppProfileString(kSection, u"CSV Export", u"");
  const CString title = nx::model::host::ServerText(kTextAliasExportTitle);
  const CString filter = nx::model::host::ServerText(kTextCsvFilter);
  const std::filesystem::path project(nx::paths::ToOs(static_cast<const WCHAR*>(m_projectPath)));
  // The proposed name is the project's file name without folder and extension: a project "Plant.x"
  // gives "Plant_AliasMap", and the dialog supplies "csv".
  const CString proposed = CString(nx::paths::FromOs(project.stem().string()).c_str()) + u"_AliasMap";
  CFileDialog dialog(FALSE, u"csv", proposed, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
  dialog.m_ofn.lpstrTitle = title;
  // The dialog structure keeps bare pointers, so title and folder must be locals that outlive
  // DoModal.
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return;
  nx::ui::WriteAppProfileString(kSection, u"CSV Export", static_cast<const WCHAR*>(dialog.GetFolderPath()));
  const CString path = dialog.GetPathName();
  CStdioFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText, &error)) {
    AfxMessageBox(CString(error.GetErrorMessage().c_str()), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CWaitCursor wait;
  try {
    // The check box decides here too: internal aliases are exported only while the list shows
    // them.
    ExportAliasesCsv(m_table, file, Delimiter(), ShowsInternal());
  } catch (...) {
    // A failed export leaves no half-written file. It is closed first because Windows does not
    // remove a file that is open this way, and the error code overload keeps the removal from
    // throwing.
    file.Close();
    std::error_code ignored;
    std::filesystem::remove(nx::paths::ToOs(static_cast<const WCHAR*>(path)), ignored);
  }
}

void CAliasListDlg::Import() {
  const std::u16string folder = nx::ui::GetAppProfileString(kSection, u"CSV Import", u"");
  const CString title = nx::model::host::ServerText(kTextAliasImportTitle);
  const CString filter = nx::model::host::ServerText(kTextCsvFilter);
  CFileDialog dialog(TRUE, u"csv", nullptr, OFN_HIDEREADONLY, filter, this);
  dialog.m_ofn.lpstrTitle = title;
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return;
  nx::ui::WriteAppProfileString(kSection, u"CSV Import", static_cast<const WCHAR*>(dialog.GetFolderPath()));
  CStdioFile file;
  CFileException error;
  if (!file.Open(dialog.GetPathName(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeText, &error)) {
    AfxMessageBox(CString(error.GetErrorMessage().c_str()), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  std::optional<AliasCsvFault> fault;
  {
    // The block ends the wait cursor before a fault is shown, so the message appears with the
    // normal pointer.
    CWaitCursor wait;
    fault = ImportAliasesCsv(m_table, file, Delimiter());
  }
  if (fault) ShowAliasCsvFault(*fault);
  // Refilled with or without a fault, so the rows match whatever the table holds after the import.
  Fill();
}

void ShowAliasListDialog(CAliasTable& table, std::function<std::vector<AliasTarget>()> targets,
                         const CString& projectPath, CWnd* parent) {
  CAliasListDlg dialog(table, std::move(targets), projectPath, parent);
  dialog.DoModal();
}

}  // namespace nx::computed::views
