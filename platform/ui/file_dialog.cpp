/*
 * Turns a file dialog into a question to a function installed for the process. CFileDialog copies
 * its texts at construction, DoModal packs them with the current m_ofn into a request, and the
 * answer becomes m_path, from which the getters cut name, extension, title and folder.
 * ScriptedFileDialogs installs such a function for its own lifetime and then puts the former one
 * back.
 */
#include "platform/ui/file_dialog.h"

#include <deque>
#include <iostream>
#include <mutex>

#include "platform/paths/paths.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/text/utf.h"
#include "platform/ui/message_box.h"
#include "platform/ui/process_hook.h"
#include "platform/ui/window.h"

namespace nx::ui {
namespace {

// The hook is allocated once and never destroyed, so code that runs during static destruction at
// exit can still use it.
ProcessHook<FileDialogAnswerer>& Answerer() {
  static auto* hook = new ProcessHook<FileDialogAnswerer>();
  return *hook;
}

std::vector<FileFilter> ParseFilter(std::u16string_view filter) {
  std::vector<std::u16string> parts;
  // A separator at the very end adds no empty part, since start then equals the size:
  // "A|*.a|B|*.b|" gives four parts and so two filters. An empty part between two separators is
  // kept, so the pairing does not shift.
  for (std::size_t start = 0; start < filter.size();) {
    std::size_t end = filter.find(u'|', start);
    if (end == std::u16string_view::npos) end = filter.size();
    parts.emplace_back(filter.substr(start, end - start));
    start = end + 1;
  }
  std::vector<FileFilter> filters;
  // A last description without a pattern is dropped.
  for (std::size_t at = 0; at + 1 < parts.size(); at += 2) filters.push_back({parts[at], parts[at + 1]});
  return filters;
}

std::u16string TextOf(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

}  // namespace

FileDialogAnswerer SetFileDialogAnswerer(FileDialogAnswerer answerer) {
  return Answerer().Exchange(std::move(answerer));
}

struct ScriptedFileDialogs::Script {
  mutable nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  std::deque<std::optional<std::u16string>> answers;
  std::vector<FileDialogRequest> requests;
};

ScriptedFileDialogs::ScriptedFileDialogs(std::initializer_list<std::optional<std::u16string>> answers)
    : m_script(std::make_shared<Script>()) {
  m_script->answers.assign(answers.begin(), answers.end());
  // The function shares ownership of the script, so a copy of it held by a running DoModal stays
  // usable after this object is gone.
  m_previous = SetFileDialogAnswerer([script = m_script](const FileDialogRequest& request) {
    std::lock_guard lock(script->mutex);
    script->requests.push_back(request);
    if (script->answers.empty()) return std::optional<std::u16string>();
    std::optional<std::u16string> answer = std::move(script->answers.front());
    script->answers.pop_front();
    return answer;
  });
}

// Scripts that overlap must end in the reverse order of their creation, as each puts back what it
// replaced.
ScriptedFileDialogs::~ScriptedFileDialogs() { SetFileDialogAnswerer(std::move(m_previous)); }

std::vector<FileDialogRequest> ScriptedFileDialogs::Requests() const {
  std::lock_guard lock(m_script->mutex);
  return m_script->requests;
}

}  // namespace nx::ui

CFileDialog::CFileDialog(BOOL openFileDialog, LPCWSTR defaultExtension, LPCWSTR fileName, DWORD flags, LPCWSTR filter,
                         CWnd* parent)
    : m_ofn{flags, nullptr, nullptr, 1},
      m_open(openFileDialog != FALSE),
      m_parent(parent),
      m_defaultExtension(nx::ui::TextOf(defaultExtension)),
      m_fileName(nx::ui::TextOf(fileName)),
      m_filters(nx::ui::ParseFilter(nx::ui::TextOf(filter))) {}

INT_PTR CFileDialog::DoModal() {
  const nx::ui::FileDialogRequest request{m_open,
                                          m_parent ? m_parent->GetSafeHwnd() : nullptr,
                                          nx::ui::TextOf(m_ofn.lpstrTitle),
                                          nx::ui::TextOf(m_ofn.lpstrInitialDir),
                                          m_fileName,
                                          m_defaultExtension,
                                          m_filters,
                                          m_ofn.Flags};
  std::optional<std::u16string> chosen;
  if (nx::ui::FileDialogAnswerer answerer = nx::ui::Answerer().Get()) {
    chosen = answerer(request);
  } else {
    std::cerr << "file dialog [" << nx::text::Utf16ToUtf8(request.title) << "] cancelled: no one to answer it\n";
  }
  // An empty path counts as Cancel, and m_path then keeps the result of an earlier call.
  if (!chosen || chosen->empty()) return IDCANCEL;
  m_path = *chosen;
  // The default extension is held without its dot: "report" with "txt" becomes "report.txt", while
  // "report.csv" stays as it is.
  if (!m_defaultExtension.empty() && nx::paths::Extension(m_path).empty()) m_path += u"." + m_defaultExtension;
  return IDOK;
}

CString CFileDialog::GetFileName() const { return std::u16string(nx::paths::FileName(m_path)).c_str(); }

CString CFileDialog::GetFileExt() const {
  std::u16string_view extension = nx::paths::Extension(m_path);
  // The extension comes with its dot, which callers do not get.
  if (!extension.empty()) extension.remove_prefix(1);
  return std::u16string(extension).c_str();
}

CString CFileDialog::GetFileTitle() const {
  return std::u16string(nx::paths::WithoutExtension(nx::paths::FileName(m_path))).c_str();
}

CString CFileDialog::GetFolderPath() const {
  std::u16string_view folder = nx::paths::Folder(m_path);
  if (!folder.empty()) folder.remove_suffix(1);
  return std::u16string(folder).c_str();
}
