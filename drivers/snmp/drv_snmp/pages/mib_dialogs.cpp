// The MIB module dialogs (templates 20787 import, 20788 preview, 20789 profile) and the cell
// tip list. A module file is imported only after a parser of the repository folder alone has
// read it without errors, so that the repository never takes a module whose imports it lacks;
// the modules it imports that the repository has no file for are taken from the file's own
// folder and imported before it. A file of the repository that holds another module is never
// overwritten by an import.
#include "drivers/snmp/drv_snmp/pages/mib_dialogs.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "drivers/snmp/drv_snmp/mib_parser.h"
#include "drivers/snmp/drv_snmp/mib_repository.h"
#include "drivers/snmp/drv_snmp/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"
#include "platform/resources/string_table.h"
#include "platform/text/compare.h"
#include "platform/text/format.h"
#include "platform/text/utf.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

namespace nx::snmp::pages {
namespace {

// Three modal dialogs share one pattern: the caller fills public members, runs the dialog, then
// reads the results back. The import dialog carries most of the logic. Choosing a listed module
// just records its name, while choosing a file reads its header, collects the imports it needs,
// asks the user, then checks, lists and copies file after file. Two kinds of parser take part: the
// caller's, which keeps what is read into it, and short-lived local ones that judge a file against
// the repository folder. The profile dialog works on a copy of the caller's flags and writes them
// back only on OK.
constexpr UINT kImportDialog = 20787;
constexpr UINT kPreviewDialog = 20788;
constexpr UINT kGroupsDialog = 20789;

constexpr int kModuleList = 1025;
constexpr int kChooseFile = 1026;
constexpr int kPreviewName = 1027;
constexpr int kPreviewDescription = 1029;
// Seven check boxes take consecutive IDs from here, 1054 to 1060, in the order of the caller's
// flags. The loops and the pointer tracking compute the group from the ID, so a gap or a swap
// would pair a box with the wrong flag and description.
constexpr int kFirstGroupCheck = 1054;
constexpr int kGroupDescription = 1062;

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kReadOnlyText = ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER;

// Each rectangle gives left, top, right and bottom, not a width and height. The ID 0xFFFF marks
// controls that the code never addresses.
constexpr ControlTemplate kImportControls[] = {
    {WC_STATIC,
     0xFFFF,
     u"Select a MIB module from the list below, or choose a MIB definition file to import.",
     0,
     {10, 8, 470, 26}},
    {WC_LISTVIEW,
     kModuleList,
     u"",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER,
     {10, 30, 470, 250}},
    {WC_BUTTON, kChooseFile, u"Choose MIB file to import", kPush, {10, 260, 200, 284}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {300, 260, 380, 284}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {390, 260, 470, 284}},
};

constexpr ControlTemplate kPreviewControls[] = {
    {WC_STATIC, 0xFFFF, u"MIB module name:", 0, {10, 10, 120, 28}},
    {WC_STATIC, kPreviewName, u"", 0, {125, 10, 390, 28}},
    {WC_EDIT, kPreviewDescription, u"", kReadOnlyText, {10, 34, 390, 200}},
    {WC_STATIC, 0xFFFF, u"Import this MIB module?", 0, {10, 210, 200, 228}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {220, 206, 300, 230}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {310, 206, 390, 230}},
};

constexpr ControlTemplate kGroupsControls[] = {
    {WC_BUTTON, 0xFFFF, u"Major MIB Groups", BS_GROUPBOX, {10, 8, 150, 210}},
    {WC_BUTTON, kFirstGroupCheck, u"System", kCheck, {20, 28, 140, 48}},
    {WC_BUTTON, kFirstGroupCheck + 1, u"Interfaces", kCheck, {20, 52, 140, 72}},
    {WC_BUTTON, kFirstGroupCheck + 2, u"AT", kCheck, {20, 76, 140, 96}},
    {WC_BUTTON, kFirstGroupCheck + 3, u"IP", kCheck, {20, 100, 140, 120}},
    {WC_BUTTON, kFirstGroupCheck + 4, u"ICMP", kCheck, {20, 124, 140, 144}},
    {WC_BUTTON, kFirstGroupCheck + 5, u"TCP", kCheck, {20, 148, 140, 168}},
    {WC_BUTTON, kFirstGroupCheck + 6, u"UDP", kCheck, {20, 172, 140, 192}},
    {WC_EDIT, kGroupDescription, u"", kReadOnlyText, {160, 12, 400, 210}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {230, 220, 310, 244}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {320, 220, 400, 244}},
};

constexpr DialogTemplate kTemplates[] = {
    {kImportDialog, u"MIB Definition Import", {480, 294}, kImportControls},
    {kPreviewDialog, u"MIB Module Preview", {400, 240}, kPreviewControls},
    {kGroupsDialog, u"SNMP Custom Device Profile Selection", {410, 254}, kGroupsControls},
};
// A namespace-scope object, so the templates are handed over during static initialisation. The
// dialog constructors pass only a template ID.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// Module names and descriptions are UTF-8 on the parser's side, while paths and window text are
// UTF-16. Names cross this border in both directions during an import.
std::u16string Wide(const std::string& text) { return nx::text::Utf8ToUtf16(text); }

std::u16string Text(UINT id) { return nx::resources::LoadStringOrPlaceholder(FwGetResourceHandle(), id); }

void ShowStop(const std::u16string& text) { AfxMessageBox(text.c_str(), MB_OK | MB_ICONSTOP); }

// The display form of a module date; the text itself when it has no display form.
std::string DisplayDate(const std::string& date) {
  std::string display;
  return CMibParser::FormatModuleDate(date, display) ? display : date;
}

// The file's status-change time in the C library's ctime form, line break included.
std::string StatusChangeTime(const std::u16string& path) {
  struct stat status {};
  // An unreadable file gives an empty string instead of an error, because the result is only shown
  // in a question.
  if (stat(nx::paths::ToOs(path).c_str(), &status) != 0) return {};
  // ctime_r needs room for at least 26 characters, terminator included.
  char text[32] = {};
  return ctime_r(&status.st_ctime, text) != nullptr ? std::string(text) : std::string();
}

// The system's text for an error, on one line.
std::u16string OneLine(const std::string& text) {
  std::u16string line = Wide(text);
  std::erase_if(line, [](char16_t c) { return c == u'\r' || c == u'\n'; });
  return line;
}

}  // namespace

// ---- import ----

CMibImportDlg::CMibImportDlg() : CDialog(kImportDialog) {
  HandleNotification(BN_CLICKED, kChooseFile, [this] { ChooseFile(); });
  // A double-click takes the same path as the OK button, so without a selected row it ends in the
  // same message.
  HandleNotify(NM_DBLCLK, kModuleList, [this](NMHDR*, LRESULT*) { OnOK(); });
}

void CMibImportDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kModuleList, m_list);
}

BOOL CMibImportDlg::OnInitDialog() {
  // The base call runs the data exchange that attaches m_list to its control. Anything that
  // touches the list has to come after it.
  CDialog::OnInitDialog();
  // The folder as given (file names are case-sensitive here), without its final separator.
  std::u16string folder(static_cast<const WCHAR*>(m_repositoryFolder));
  // The last character is dropped without a look at what it is, so the caller's folder must end in
  // a separator. The guard is needed because pop_back on an empty string is undefined.
  if (!folder.empty()) folder.pop_back();
  m_parser->SetMibDirectory(folder);
  m_parser->InitMibTree();
  CRect client;
  m_list.GetClientRect(&client);
  m_list.InsertColumn(0, u"MIB Module", LVCFMT_LEFT, client.Width() / 4);
  m_list.InsertColumn(1, u"Description", LVCFMT_LEFT, client.Width() * 3 / 4);
  struct SortedRows {
    CMibImportDlg& dialog;
    // Stands in for a list control towards FillModuleList. The row index asked for is ignored, as
    // AddRow picks the sorted place, and the real row is returned so that the description can be
    // set on it.
    int InsertItem(int, const char16_t* text) { return dialog.AddRow(text, u""); }
    BOOL SetItemText(int row, int column, const char16_t* text) { return dialog.m_list.SetItemText(row, column, text); }
  } rows{*this};
  m_parser->FillModuleList(rows);
  return TRUE;
}

void CMibImportDlg::OnOK() {
  // Starting from -1 searches from the first row, and the result is -1 when nothing is selected.
  // The dialog then stays open.
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) {
    AfxMessageBox(u"Please select a MIB Module", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_selectedModule = m_list.GetItemText(row, 0);
  const std::u16string name(static_cast<const WCHAR*>(m_selectedModule));
  // After a file import the chosen module is already in the list, put there by ChooseFile. The
  // search keeps it from being added twice.
  if (std::find(m_modulesToAdd.begin(), m_modulesToAdd.end(), name) == m_modulesToAdd.end()) {
    m_modulesToAdd.push_back(name);
  }
  EndDialog(IDOK);
}

int CMibImportDlg::FindRow(const std::u16string& module) const {
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    if (nx::text::CompareNoCase(static_cast<const WCHAR*>(m_list.GetItemText(row, 0)), module) == 0) return row;
  }
  return -1;
}

int CMibImportDlg::AddRow(const std::u16string& module, const std::u16string& description) {
  int at = 0;
  // Passes every name that sorts before or equal to the new one, so an equal name lands after the
  // present one. With IF-MIB and TCP-MIB listed, IP-MIB stops at row 1, between them.
  while (at < m_list.GetItemCount() &&
         nx::text::CompareNoCase(static_cast<const WCHAR*>(m_list.GetItemText(at, 0)), module) <= 0) {
    ++at;
  }
  const int row = m_list.InsertItem(at, module.c_str());
  m_list.SetItemText(row, 1, description.c_str());
  return row;
}

void CMibImportDlg::ChooseFile() {
  CFileDialog choice(TRUE, nullptr, nullptr, OFN_HIDEREADONLY,
                     u"MIB Files (*.my;*.mib)|*.my;*.mib|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", this);
  choice.m_ofn.lpstrTitle = u"Select a MIB definition file";
  if (choice.DoModal() != IDOK) return;
  const std::u16string path(static_cast<const WCHAR*>(choice.GetPathName()));
  const std::u16string folder(static_cast<const WCHAR*>(choice.GetFolderPath()));

  // The imports a file needs are judged against the repository alone, as its check will
  // resolve them: a module that only a folder added to the dialog's parser holds (this
  // file's folder, once added, or one of an earlier file) is still to be copied.
  CMibParser repository;
  repository.SetMibDirectory(m_parser->MibDirectory());
  repository.InitMibTree();
  std::string name;
  std::string description;
  std::string date;
  std::vector<std::string> missing;
  // A header that reads without failure but yields no module name is refused as well.
  if (!repository.ReadModuleHeader(path, u"", name, description, date, missing) || name.empty()) {
    ShowStop(u"No MIB module found");
    return;
  }

  bool replacement = false;
  if (FindRow(Wide(name)) >= 0) {
    // A module that states no date is represented by its file's status-change time, so the
    // question still has something to compare.
    const std::string newDate = date.empty() ? StatusChangeTime(path) : DisplayDate(date);
    std::string presentDate;
    m_parser->GetModuleDate(name, presentDate);
    const std::u16string question = nx::text::Format(Text(strings::kModulePresent).c_str(), Wide(name).c_str(),
                                                     Wide(DisplayDate(presentDate)).c_str(), Wide(newDate).c_str());
    if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
    replacement = true;
  }

  m_files.clear();
  m_descriptions.clear();
  // Entering the chosen module first also ends circular imports: when an included module imports
  // it back, the loop below finds it in m_files and passes over it.
  m_files[name] = path;
  m_descriptions[name] = description;
  // Remembers the length before this import, so that a refused preview can take off exactly the
  // names added from here on.
  const std::size_t firstAdded = m_modulesToAdd.size();
  m_modulesToAdd.push_back(Wide(name));
  m_parser->AddMibDirectory(folder);

  // The imports the repository lacks, taken from the file's folder with their own imports.
  const bool includes = !missing.empty();
  if (includes) {
    std::map<std::string, std::u16string> folderFiles;
    std::map<std::string, std::string> folderDescriptions;
    m_parser->ScanMibDirectory(folder, folderFiles, folderDescriptions);
    for (std::size_t next = 0; next < missing.size();) {
      // A copy, not a reference, because the erase and insert below move or reallocate the
      // elements of the vector.
      const std::string module = missing[next];
      const auto file = folderFiles.find(module);
      // Steps over a module the folder has no file for, or one already taken. The latter bounds
      // the loop, since each file is taken at most once.
      if (file == folderFiles.end() || m_files.contains(module)) {
        ++next;
        continue;
      }
      m_files[module] = file->second;
      if (const auto known = folderDescriptions.find(module); known != folderDescriptions.end()) {
        m_descriptions[module] = known->second;
      }
      m_modulesToAdd.push_back(Wide(module));
      // The index stays put, as the next entry slides into this place. With A and B missing, and A
      // importing C, taking A leaves B and C with the index still at 0.
      missing.erase(missing.begin() + static_cast<std::ptrdiff_t>(next));
      std::string ignoredName;
      std::string ignoredDescription;
      std::string ignoredDate;
      std::vector<std::string> more;
      if (repository.ReadModuleHeader(file->second, u"", ignoredName, ignoredDescription, ignoredDate, more)) {
        missing.insert(missing.end(), more.begin(), more.end());
      }
    }
  }

  // A replacement was already confirmed in the question above, so only a new module gets the
  // preview.
  if (!replacement) {
    CMibPreviewDlg preview;
    preview.m_moduleName = Wide(name).c_str();
    std::u16string text = Wide(description);
    if (includes) {
      for (const auto& [module, file] : m_files) {
        if (module == name) continue;
        text += u"\r\n\r\nAutomatic include: " + Wide(module);
        if (const auto known = m_descriptions.find(module); known != m_descriptions.end()) {
          text += u"\r\n" + Wide(known->second);
        }
      }
    }
    preview.m_description = text.c_str();
    if (preview.DoModal() != IDOK) {
      // The import dialog stays open after a refusal, with the names of this import removed again.
      m_modulesToAdd.resize(firstAdded);
      return;
    }
  }

  // The included modules first (they were added after the chosen one), so that each file
  // is checked against a repository that has what it imports.
  int imported = 0;
  bool failed = false;
  // With M chosen and A, then C included, the order is C, A, M. The chosen module comes last, so
  // its row is the one left selected, which the closing OnOK reads. Names without an entry in
  // m_files do not belong to this import and are skipped.
  for (auto module = m_modulesToAdd.rbegin(); module != m_modulesToAdd.rend(); ++module) {
    const std::string narrow = nx::text::Utf16ToUtf8(*module);
    const auto file = m_files.find(narrow);
    if (file == m_files.end()) continue;
    const auto known = m_descriptions.find(narrow);
    if (ImportMibFile(file->second, narrow, known != m_descriptions.end() ? known->second : kNoModuleDescription)) {
      ++imported;
    } else {
      m_importFailed = true;
      failed = true;
    }
  }
  if (imported > 0) m_parser->AddMibDirectory(static_cast<const WCHAR*>(m_repositoryFolder));
  // One failure closes the dialog with IDCANCEL even if other files went in, and those stay in the
  // repository and the parser. The caller tells this from a plain cancel by m_importFailed.
  if (failed || imported == 0) {
    EndDialog(IDCANCEL);
    return;
  }
  OnOK();
}

bool CMibImportDlg::ImportMibFile(const std::u16string& path, const std::string& module,
                                  const std::string& description) {
  const std::u16string destination =
      std::u16string(static_cast<const WCHAR*>(m_repositoryFolder)) + std::u16string(nx::paths::FileName(path));

  CMibParser checking;
  checking.SetMibDirectory(m_parser->MibDirectory());
  checking.InitMibTree();
  // Clears whatever the setup of the tree may have reported, so that a text found after ReadModule
  // counts against this module.
  checking.ErrorText().clear();
  // Ties the name to the chosen path first, as ReadModule is given only the name.
  checking.RegisterModule(module, path);
  checking.ReadModule(module);
  if (!checking.ErrorText().empty()) {
    ShowStop(u"The selected MIB module has errors:\r\n" + Wide(checking.ErrorText()) +
             u"\r\nThe module will not be imported.");
    return false;
  }

  // A file of that name in the repository that holds another module keeps it.
  std::error_code error;
  const std::filesystem::path from(nx::paths::ToOs(path));
  const std::filesystem::path to(nx::paths::ToOs(destination));
  // True when the user picked a file that already lies in the repository. Copying a file onto
  // itself would be an error, so the copy is left out then.
  const bool sameFile = std::filesystem::exists(to, error) && std::filesystem::equivalent(from, to, error);
  if (!sameFile && std::filesystem::exists(to, error)) {
    std::string present;
    std::string ignoredDescription;
    std::string ignoredDate;
    std::vector<std::string> ignoredImports;
    // Only a header that can be read and names a different module blocks the copy. Names that
    // differ just in case count as the same module, which makes this an update of its file.
    if (checking.ReadModuleHeader(destination, u"", present, ignoredDescription, ignoredDate, ignoredImports) &&
        nx::text::CompareNoCase(Wide(present), Wide(module)) != 0) {
      const std::u16string reason =
          std::u16string(nx::paths::FileName(destination)) + u" in the repository holds the module " + Wide(present);
      ShowStop(nx::text::Format(Text(strings::kImportFailed).c_str(), reason.c_str()));
      return false;
    }
  }

  // From here on the caller's parser and the list are changed, and a copy that fails below does
  // not undo it. This is why the result false leads to m_importFailed.
  m_parser->RegisterModule(module, path);
  m_parser->ReadModule(module);
  const int row = AddRow(Wide(module), Wide(description));
  m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  if (!sameFile) {
    // The overload with an error code reports failure without throwing, and resets the code on
    // success, so a value left by the calls above does no harm.
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
      ShowStop(nx::text::Format(Text(strings::kImportFailed).c_str(), OneLine(error.message()).c_str()));
      return false;
    }
  }
  return true;
}

// ---- preview ----

CMibPreviewDlg::CMibPreviewDlg() : CDialog(kPreviewDialog) {}

BOOL CMibPreviewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kPreviewName, m_moduleName);
  SetDlgItemText(kPreviewDescription, m_description);
  return TRUE;
}

// ---- profile ----

CMibGroupsDlg::CMibGroupsDlg() : CDialog(kGroupsDialog) {}

void CMibGroupsDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (int group = 0; group < 7; ++group) DDX_Check(dx, kFirstGroupCheck + group, m_checks[group]);
}

BOOL CMibGroupsDlg::OnInitDialog() {
  // Must precede the base call, whose data exchange copies m_checks to the boxes; set afterwards,
  // the boxes would all start unchecked. Without caller flags, all groups start off.
  for (int group = 0; group < 7; ++group) m_checks[group] = m_flags != nullptr && m_flags[group] != 0 ? 1 : 0;
  return CDialog::OnInitDialog();
}

void CMibGroupsDlg::OnOK() {
  // Fetches the boxes into m_checks. If the exchange fails, the dialog stays open and the caller's
  // flags are untouched, as they are on Cancel.
  if (!UpdateData(TRUE)) return;
  for (int group = 0; group < 7; ++group) {
    if (m_flags != nullptr) m_flags[group] = m_checks[group] == BST_CHECKED ? 1 : 0;
  }
  EndDialog(IDOK);
}

// Pointer moves go to the check box under the pointer, not to the dialog, so they are caught here
// before dispatch. The message is still passed on, so the box reacts as usual.
BOOL CMibGroupsDlg::PreTranslateMessage(MSG* message) {
  if (message->message == WM_MOUSEMOVE) {
    const int id = ::GetDlgCtrlID(message->hwnd);
    // The parent test keeps out a window elsewhere whose control ID happens to fall in the same
    // range.
    if (id >= kFirstGroupCheck && id < kFirstGroupCheck + 7 && ::GetParent(message->hwnd) == m_hWnd) {
      // The description strings must have consecutive IDs in the order of the boxes: box 1057 is
      // offset 3, IP, and loads kGroupSystem + 3.
      SetDlgItemText(kGroupDescription, Text(strings::kGroupSystem + static_cast<UINT>(id - kFirstGroupCheck)).c_str());
    }
  }
  return CDialog::PreTranslateMessage(message);
}

}  // namespace nx::snmp::pages
