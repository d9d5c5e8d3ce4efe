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

ProcessHook<FileDialogAnswerer>& Answerer() {
  static auto* hook = new ProcessHook<FileDialogAnswerer>();
  return *hook;
}

std::vector<FileFilter> ParseFilter(std::u16string_view filter) {
  std::vector<std::u16string> parts;
  for (std::size_t start = 0; start < filter.size();) {
    std::size_t end = filter.find(u'|', start);
    if (end == std::u16string_view::npos) end = filter.size();
    parts.emplace_back(filter.substr(start, end - start));
    start = end + 1;
  }
  std::vector<FileFilter> filters;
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
    : script_(std::make_shared<Script>()) {
  script_->answers.assign(answers.begin(), answers.end());
  previous_ = SetFileDialogAnswerer([script = script_](const FileDialogRequest& request) {
    std::lock_guard lock(script->mutex);
    script->requests.push_back(request);
    if (script->answers.empty()) return std::optional<std::u16string>();
    std::optional<std::u16string> answer = std::move(script->answers.front());
    script->answers.pop_front();
    return answer;
  });
}

ScriptedFileDialogs::~ScriptedFileDialogs() { SetFileDialogAnswerer(std::move(previous_)); }

std::vector<FileDialogRequest> ScriptedFileDialogs::Requests() const {
  std::lock_guard lock(script_->mutex);
  return script_->requests;
}

}  // namespace nx::ui

CFileDialog::CFileDialog(BOOL openFileDialog, LPCWSTR defaultExtension, LPCWSTR fileName, DWORD flags, LPCWSTR filter,
                         CWnd* parent)
    : m_ofn{flags, nullptr, nullptr, 1},
      open_(openFileDialog != FALSE),
      parent_(parent),
      defaultExtension_(nx::ui::TextOf(defaultExtension)),
      fileName_(nx::ui::TextOf(fileName)),
      filters_(nx::ui::ParseFilter(nx::ui::TextOf(filter))) {}

INT_PTR CFileDialog::DoModal() {
  const nx::ui::FileDialogRequest request{open_,
                                          parent_ ? parent_->GetSafeHwnd() : nullptr,
                                          nx::ui::TextOf(m_ofn.lpstrTitle),
                                          nx::ui::TextOf(m_ofn.lpstrInitialDir),
                                          fileName_,
                                          defaultExtension_,
                                          filters_,
                                          m_ofn.Flags};
  std::optional<std::u16string> chosen;
  if (nx::ui::FileDialogAnswerer answerer = nx::ui::Answerer().Get()) {
    chosen = answerer(request);
  } else {
    std::cerr << "file dialog [" << nx::text::Utf16ToUtf8(request.title) << "] cancelled: no one to answer it\n";
  }
  if (!chosen || chosen->empty()) return IDCANCEL;
  path_ = *chosen;
  if (!defaultExtension_.empty() && nx::paths::Extension(path_).empty()) path_ += u"." + defaultExtension_;
  return IDOK;
}

CString CFileDialog::GetFileName() const { return std::u16string(nx::paths::FileName(path_)).c_str(); }

CString CFileDialog::GetFileExt() const {
  std::u16string_view extension = nx::paths::Extension(path_);
  if (!extension.empty()) extension.remove_prefix(1);
  return std::u16string(extension).c_str();
}

CString CFileDialog::GetFileTitle() const {
  return std::u16string(nx::paths::WithoutExtension(nx::paths::FileName(path_))).c_str();
}

CString CFileDialog::GetFolderPath() const {
  std::u16string_view folder = nx::paths::Folder(path_);
  if (!folder.empty()) folder.remove_suffix(1);
  return std::u16string(folder).c_str();
}
