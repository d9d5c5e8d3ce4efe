// File open and save dialogs. The choice goes to the installed answerer, which gets what the
// dialog would show (title, folder, filters, default extension, proposed name) and answers
// with a path or nothing (Cancel); tests install ScriptedFileDialogs. With none installed
// the dialog is written to stderr and cancelled. A chosen name without an extension gets
// the default extension, as the dialog adds it.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CWnd;

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;

// What a caller may set before DoModal.
struct OPENFILENAMEW {
  DWORD Flags;
  LPCWSTR lpstrTitle;
  LPCWSTR lpstrInitialDir;
  DWORD nFilterIndex;
};

namespace nx::ui {

struct FileFilter {
  std::u16string description;
  std::u16string pattern;
};

struct FileDialogRequest {
  bool open;
  HWND owner;
  std::u16string title;
  std::u16string initialFolder;
  std::u16string fileName;
  std::u16string defaultExtension;
  std::vector<FileFilter> filters;
  DWORD flags;
};

// The chosen path, or nothing for Cancel.
using FileDialogAnswerer = std::function<std::optional<std::u16string>(const FileDialogRequest& request)>;

// Installs the answerer for every later file dialog of the process (empty: none) and returns
// the one it replaces.
FileDialogAnswerer SetFileDialogAnswerer(FileDialogAnswerer answerer);

// Answers file dialogs from a script, in order, and records their requests; when the
// script runs out, dialogs are cancelled.
class ScriptedFileDialogs {
 public:
  explicit ScriptedFileDialogs(std::initializer_list<std::optional<std::u16string>> answers = {});
  ~ScriptedFileDialogs();
  ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
  ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

  std::vector<FileDialogRequest> Requests() const;

 private:
  struct Script;
  std::shared_ptr<Script> m_script;
  FileDialogAnswerer m_previous;
};

}  // namespace nx::ui

class CFileDialog {
 public:
  // `filter` pairs descriptions and patterns separated by '|' ("Text (*.txt)|*.txt|All
  // Files (*.*)|*.*|").
  explicit CFileDialog(BOOL openFileDialog, LPCWSTR defaultExtension = nullptr, LPCWSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR filter = nullptr,
                       CWnd* parent = nullptr);
  virtual ~CFileDialog() = default;

  OPENFILENAMEW m_ofn;

  // IDOK with a chosen file, else IDCANCEL.
  virtual INT_PTR DoModal();

  CString GetPathName() const { return m_path.c_str(); }
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  // The folder of the chosen file, without the separator after it.
  CString GetFolderPath() const;

 private:
  bool m_open;
  CWnd* m_parent;
  std::u16string m_defaultExtension;
  std::u16string m_fileName;
  std::vector<nx::ui::FileFilter> m_filters;
  std::u16string m_path;
};
