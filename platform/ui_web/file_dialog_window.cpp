#include "platform/ui_web/file_dialog_window.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/text/format.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/window.h"
#include "platform/ui/window_events.h"
#include "platform/ui/window_functions.h"
#include "platform/ui/window_messages.h"
#include "platform/ui_web/message_box_window.h"

namespace nx::ui::web {
namespace {

namespace fs = std::filesystem;

constexpr int kMargin = 10;
constexpr int kWidth = 440;
constexpr int kLabelWidth = 90;
constexpr int kRowHeight = 22;
constexpr int kListHeight = 190;
constexpr int kButtonWidth = 85;
constexpr int kButtonHeight = 23;

struct Entry {
  std::u16string name;
  bool folder;
};

// The patterns of a filter ("*.opf;*.xml").
std::vector<std::u16string> PatternsOf(std::u16string_view patterns) {
  std::vector<std::u16string> out;
  for (std::size_t start = 0; start <= patterns.size();) {
    const std::size_t end = std::min(patterns.find(u';', start), patterns.size());
    if (end > start) out.emplace_back(patterns.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

bool PlainName(std::u16string_view name) {
  return !name.empty() && name != u"." && name != u".." &&
         std::none_of(name.begin(), name.end(), [](char16_t c) { return nx::paths::IsSeparator(c); });
}

std::u16string TextOfWindow(HWND window) {
  std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

class FileDialogWindow : public CWnd {
 public:
  explicit FileDialogWindow(const FileDialogRequest& request) : m_request(request) {
    std::error_code error;
    m_root = fs::weakly_canonical(nx::paths::ToOs(nx::paths::ProgramFolder()), error);
    m_folder = m_root;
    // A proposed name with a folder starts there (when it lies below the root) and shows only
    // its file name.
    const std::u16string_view proposedFolder = nx::paths::Folder(request.fileName);
    for (const std::u16string_view start : {std::u16string_view(request.initialFolder), proposedFolder}) {
      if (start.empty()) continue;
      if (auto inside = nx::paths::ResolveInside(Root16(), start); inside && fs::is_directory(*inside))
        m_folder = *inside;
    }
    const std::u16string proposedName(nx::paths::FileName(request.fileName));
    m_title = !request.title.empty() ? request.title : request.open ? u"Open" : u"Save As";
    const int listTop = kMargin + kRowHeight + 4;
    const int nameTop = listTop + kListHeight + kMargin;
    const int typesTop = nameTop + kRowHeight + 8;
    const int height = typesTop + kRowHeight + kMargin;
    CreateEx(0, u"#32770", m_title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
             CRect(0, 0, kWidth, height), CWnd::FromHandle(request.owner), 0);
    if (m_hWnd == nullptr) return;
    CenterWindow();
    const int fieldLeft = kMargin + kLabelWidth;
    const int fieldWidth = kWidth - fieldLeft - kButtonWidth - 2 * kMargin;
    const int buttonLeft = kWidth - kMargin - kButtonWidth;
    AddControl(WC_STATIC, request.open ? u"Look &in:" : u"Save &in:", 0, 0xFFFF,
               {kMargin, kMargin, kLabelWidth, kRowHeight});
    m_shownFolder = AddControl(WC_STATIC, u"", SS_NOPREFIX, kFileFolderId,
                               {fieldLeft, kMargin, kWidth - fieldLeft - kMargin, kRowHeight});
    m_list = AddControl(WC_LISTBOX, u"", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, kFileListId,
                        {kMargin, listTop, kWidth - 2 * kMargin, kListHeight});
    AddControl(WC_STATIC, u"File &name:", 0, 0xFFFF, {kMargin, nameTop, kLabelWidth, kRowHeight});
    m_name = AddControl(WC_EDIT, proposedName, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, kFileNameId,
                        {fieldLeft, nameTop, fieldWidth, kRowHeight});
    AddControl(WC_BUTTON, request.open ? u"&Open" : u"&Save", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK,
               {buttonLeft, nameTop, kButtonWidth, kButtonHeight});
    AddControl(WC_STATIC, u"Files of &type:", 0, 0xFFFF, {kMargin, typesTop, kLabelWidth, kRowHeight});
    m_types = AddControl(WC_COMBOBOX, u"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP, kFileTypesId,
                         {fieldLeft, typesTop, fieldWidth, kRowHeight});
    AddControl(WC_BUTTON, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, IDCANCEL,
               {buttonLeft, typesTop, kButtonWidth, kButtonHeight});
    for (const FileFilter& filter : request.filters)
      SendMessageW(m_types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.description.c_str()));
    SendMessageW(m_types, CB_SETCURSEL, 0, 0);
    Fill();
    ::SetFocus(m_name);
  }

  const std::optional<std::optional<std::u16string>>& answer() const { return m_answer; }

  BOOL PreTranslateMessage(MSG* message) override { return IsDialogMessageW(m_hWnd, message); }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    const WORD id = LOWORD(static_cast<DWORD>(wParam));
    const WORD code = HIWORD(static_cast<DWORD>(wParam));
    if (id == IDOK) {
      Take();
    } else if (id == IDCANCEL) {
      m_answer = std::optional<std::u16string>();
    } else if (id == kFileListId && code == LBN_SELCHANGE) {
      Picked(static_cast<int>(SendMessageW(m_list, LB_GETCURSEL, 0, 0)));
    } else if (id == kFileTypesId && code == CBN_SELCHANGE) {
      Fill();
    }
    return TRUE;
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLOSE) {
      m_answer = std::optional<std::u16string>();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  HWND AddControl(LPCWSTR className, const std::u16string& text, DWORD style, UINT id, RECT place) {
    return AddWindowControl(m_hWnd, className, text, style, id, place);
  }

  std::u16string Root16() const { return nx::paths::FromOs(m_root.string()); }
  std::u16string Folder16() const { return nx::paths::FromOs(m_folder.string()); }
  bool AtRoot() const { return m_folder == m_root; }

  // The folder's subfolders that stay below the root and its files that match the filter.
  void Fill() {
    const int filter = static_cast<int>(SendMessageW(m_types, CB_GETCURSEL, 0, 0));
    const std::vector<std::u16string> patterns =
        filter >= 0 && filter < static_cast<int>(m_request.filters.size())
            ? PatternsOf(m_request.filters[static_cast<std::size_t>(filter)].pattern)
            : std::vector<std::u16string>{u"*"};
    std::vector<Entry> folders;
    std::vector<Entry> files;
    std::error_code error;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(m_folder, fs::directory_options::skip_permission_denied, error)) {
      const std::u16string name = nx::paths::FromOs(entry.path().filename().string());
      if (entry.is_directory(error)) {
        if (nx::paths::ResolveInside(Root16(), nx::paths::Join(Folder16(), name))) folders.push_back({name, true});
      } else if (entry.is_regular_file(error)) {
        if (std::any_of(patterns.begin(), patterns.end(),
                        [&](const std::u16string& pattern) { return nx::paths::MatchesWildcard(name, pattern); }))
          files.push_back({name, false});
      }
    }
    const auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    m_entries.clear();
    if (!AtRoot()) m_entries.push_back({u"..", true});
    m_entries.insert(m_entries.end(), folders.begin(), folders.end());
    m_entries.insert(m_entries.end(), files.begin(), files.end());
    SendMessageW(m_list, LB_RESETCONTENT, 0, 0);
    for (const Entry& entry : m_entries) {
      const std::u16string shown = entry.folder ? u"[" + entry.name + u"]" : entry.name;
      SendMessageW(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    const std::u16string relative = nx::paths::FromOs(m_folder.lexically_relative(m_root).generic_string());
    const std::u16string shownFolder = u"/" + (relative == u"." ? std::u16string() : relative);
    SetWindowTextW(m_shownFolder, shownFolder.c_str());
  }

  void Picked(int index) {
    if (index < 0 || index >= static_cast<int>(m_entries.size())) return;
    const Entry entry = m_entries[static_cast<std::size_t>(index)];
    if (!entry.folder) {
      SetWindowTextW(m_name, entry.name.c_str());
      return;
    }
    Enter(entry.name);
  }

  bool Enter(const std::u16string& name) {
    if (name == u"..") {
      if (AtRoot()) return false;
      m_folder = m_folder.parent_path();
    } else {
      const auto inside = nx::paths::ResolveInside(Root16(), nx::paths::Join(Folder16(), name));
      if (!inside || !fs::is_directory(*inside)) return false;
      m_folder = *inside;
    }
    Fill();
    return true;
  }

  int Say(const std::u16string& text, UINT style) { return MessageBoxW(m_hWnd, text.c_str(), m_title.c_str(), style); }

  void Take() {
    std::u16string name = TextOfWindow(m_name);
    while (!name.empty() && name.back() == u' ') name.pop_back();
    while (!name.empty() && name.front() == u' ') name.erase(0, 1);
    if (name.empty()) return;
    if (PlainName(name) && Enter(name)) {
      SetWindowTextW(m_name, u"");
      return;
    }
    const auto chosen = PlainName(name) ? nx::paths::ResolveInside(Root16(), nx::paths::Join(Folder16(), name))
                                        : std::optional<std::string>();
    if (!chosen) {
      Say(name + u"\nThe file name is not valid here: give the name of a file in the folder shown.",
          MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    // The file as the caller will take it: with the default extension where the name has none.
    std::u16string taken = name;
    if (!m_request.defaultExtension.empty() && nx::paths::Extension(taken).empty())
      taken += u"." + m_request.defaultExtension;
    const auto file = nx::paths::ResolveInside(Root16(), nx::paths::Join(Folder16(), taken));
    std::error_code error;
    const bool exists = file && fs::is_regular_file(*file, error);
    if (m_request.open && (m_request.flags & OFN_FILEMUSTEXIST) != 0 && !exists) {
      Say(taken + u"\nFile not found.\nCheck the file name and try again.", MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    if (!m_request.open && (m_request.flags & OFN_OVERWRITEPROMPT) != 0 && exists &&
        Say(taken + u" already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
      return;
    }
    m_answer = nx::paths::FromOs(*chosen);
  }

  const FileDialogRequest& m_request;
  fs::path m_root;
  fs::path m_folder;
  std::u16string m_title;
  std::vector<Entry> m_entries;
  HWND m_shownFolder = nullptr;
  HWND m_list = nullptr;
  HWND m_name = nullptr;
  HWND m_types = nullptr;
  std::optional<std::optional<std::u16string>> m_answer;
};

}  // namespace

std::optional<std::u16string> ShowFileDialogWindow(const FileDialogRequest& request) {
  // The owner takes no input while the dialog is up, as under any modal dialog.
  const bool disabled = request.owner != nullptr && IsWindowEnabled(request.owner);
  if (disabled) EnableWindow(request.owner, FALSE);
  std::optional<std::u16string> chosen;
  {
    FileDialogWindow window(request);
    if (window.m_hWnd != nullptr) {
      FlushWindowChanges();
      RunMessageLoop([&window] { return window.answer().has_value() || !::IsWindow(window.m_hWnd); });
      if (::IsWindow(window.m_hWnd)) window.DestroyWindow();
      chosen = window.answer().value_or(std::nullopt);
    }
  }
  if (disabled && IsWindow(request.owner)) EnableWindow(request.owner, TRUE);
  return chosen;
}

}  // namespace nx::ui::web
