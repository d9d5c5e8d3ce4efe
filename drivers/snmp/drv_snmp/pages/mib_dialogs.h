// The MIB module dialogs the device pages open: the import dialog (choose a module of the
// repository folder, or import a module file into it), the preview of a module to import,
// and the profile dialog of the seven MIB groups. The import dialog's list shows each cell's
// text as its tip (cell_tip_list_ctrl.h).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/ui/cell_tip_list_ctrl.h"
#include "platform/ui/dialog.h"

namespace nx::snmp {
class CMibParser;
}

namespace nx::snmp::pages {

class CMibImportDlg : public CDialog {
 public:
  CMibImportDlg();

  // In: the repository folder, ending in a separator, and the caller's parser (not owned).
  CString m_repositoryFolder;
  CMibParser* m_parser = nullptr;
  // Out: the module chosen; whether an import of a file failed after the parser was changed;
  // the chosen module and the modules imported with it.
  CString m_selectedModule;
  bool m_importFailed = false;
  std::vector<std::u16string> m_modulesToAdd;

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void ChooseFile();
  // Checks the module file in a parser of the repository alone, reads it into the caller's
  // parser, lists it and copies it into the repository folder; false when it failed.
  bool ImportMibFile(const std::u16string& path, const std::string& module, const std::string& description);
  int FindRow(const std::u16string& module) const;
  // A row in name order (case ignored), with its description.
  int AddRow(const std::u16string& module, const std::u16string& description);

  CCellTipListCtrl m_list;
  // The module files of the import under way, and their descriptions.
  std::map<std::string, std::u16string> m_files;
  std::map<std::string, std::string> m_descriptions;
};

class CMibPreviewDlg : public CDialog {
 public:
  CMibPreviewDlg();

  CString m_moduleName;
  CString m_description;

  BOOL OnInitDialog() override;
};

class CMibGroupsDlg : public CDialog {
 public:
  CMibGroupsDlg();

  // The caller's seven flags System, Interfaces, AT, IP, ICMP, TCP, UDP (non-zero: on).
  int* m_flags = nullptr;

  BOOL OnInitDialog() override;
  void OnOK() override;
  // A move of the pointer over a group's check box shows the group's description.
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  int m_checks[7] = {};
};

}  // namespace nx::snmp::pages
