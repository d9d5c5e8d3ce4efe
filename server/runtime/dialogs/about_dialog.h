// The server's About dialog: its name, description, copyright, version and contact texts
// from the resource file, and a button that shows the versions of the server's modules.
#pragma once

#include <functional>

#include "platform/ui/dialog.h"
#include "platform/win/types.h"

namespace nx::dialogs {

class CAboutDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 200;
  static constexpr int kIcon = 1238;
  static constexpr int kVersionsButton = 1239;
  static constexpr int kDescription = 1248;
  static constexpr int kCopyright = 1247;
  static constexpr int kVersion = 1251;
  static constexpr int kContact = 1128;

  // `module`: the module whose version the dialog shows when the resource file names none
  // (the main window's module; null: the program). `showVersions` runs the dialog of the
  // modules' versions.
  explicit CAboutDlg(HMODULE module, std::function<void(CWnd*)> showVersions = {}, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

 private:
  HMODULE m_module;
  std::function<void(CWnd*)> m_showVersions;
};

// "V1.2.3.4 - U", then " (Debug)" for a debug build: the module's file version; empty when
// the module has no version record.
CString FormatModuleVersion(HMODULE module);

}  // namespace nx::dialogs
