// The device pages that choose the MIB side of an SNMP device: the template and the number of
// switch ports (wizard 5212), the module list (wizard 5108) and both on one page of the device
// sheet (5213). Every module a page accepts is read into a MIB parser of the page's own; the
// OK action reads the listed modules into a new parser and stores that one in the record,
// which a running tag generation may hold, so a parser stored in the record is never changed.
//
// The hook makes them with the device's page entry and its settings record:
//   new CMibImportSettingsPage(entry, settings)   wizard page 5212, Back 5107, Next 5108
//   new CMibModulesPage(entry, settings)          wizard page 5108, Back 5212, Next 5109
//   new CMibModuleImportsPage(entry, settings)    sheet page 5213
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "drivers/snmp/drv_snmp/pages/page_ids.h"
#include "drivers/vallib_3/pages/driver_property_page.h"
#include "platform/mfc/cstring.h"

class CListBox;

namespace nx::snmp {
class CMibParser;
class CSnmpDeviceProp;
}  // namespace nx::snmp

namespace nx::snmp::pages {

// What the MIB pages share: the record, the page's parser, the module list box and the
// profile of a module list.
class CMibPage : public CDriverPropertyPage {
 protected:
  CMibPage(CDriverPageEntry* entry, CSnmpDeviceProp& settings, UINT templateId, DWORD helpContext);
  ~CMibPage() override;

  // The repository folder, ending in a separator.
  static std::u16string RepositoryFolder();
  // A parser of the repository folder, indexed.
  static std::shared_ptr<CMibParser> NewParser();
  // Empties the parser's error text and reads the module; the error text.
  static std::string Read(CMibParser& parser, const std::u16string& module);

  CListBox* Modules();
  bool Listed(const std::u16string& entry);
  void List(const std::u16string& entry);
  std::vector<std::u16string> ListedEntries();

  // The templates into the combo box with one selected, and the controls it enables; with
  // the ports.
  void ShowTemplate(int index);
  void ShowTemplate(int index, int ports);
  // The combo box's selection; -1 for none.
  int SelectedTemplate();
  void EnableWizardButtons();
  void EnableForTemplate(int index);
  // Edits the profile of `moduleList` in the profile dialog; false when cancelled.
  bool Customize(CString& moduleList);

  enum class AddResult { kAdded, kNothing, kParserReplaced };
  // The import dialog, and what it chose into the list box.
  AddResult AddModules();
  // Deletes the selected entry and starts a new parser; false without a selection.
  bool RemoveSelected();
  // Reads every listed entry's module into a new parser that becomes the page's and the
  // record's, leaving out (with a message) the modules that have errors; the entries kept
  // (`asListed`), or their modules.
  std::vector<std::u16string> ReadListedModules(bool asListed);
  // The ports typed, or a message and nothing when they are outside 0 to 99.
  bool ReadPorts(CDataExchange* dx, int& ports);

  CSnmpDeviceProp& m_settings;
  std::shared_ptr<CMibParser> m_parser;
  CString m_lastModule;
};

class CMibImportSettingsPage : public CMibPage {
 public:
  CMibImportSettingsPage(CDriverPageEntry* entry, CSnmpDeviceProp& settings);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnTemplateChange();
  void OnCustomize();

  int m_template = 0;
  int m_ports = 0;
};

class CMibModulesPage : public CMibPage {
 public:
  CMibModulesPage(CDriverPageEntry* entry, CSnmpDeviceProp& settings);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  // The list for the record's template and module list; `applied` lists the stored modules
  // as the OK action wrote them.
  void BuildList(bool applied);
  // Whether the entry's module has a file in the repository.
  bool Installed(const std::u16string& entry) const;
  // Lists the entry when its module is installed; else keeps the module for the message of
  // the modules left out.
  void ListIfInstalled(const std::u16string& entry);
  // One message naming every module left out of the list since the last one.
  void ShowModulesLeftOut();
  void OnAdd();
  void OnOkAction();

  std::vector<std::u16string> m_leftOut;
  int m_shownTemplate = -1;
  bool m_applied = false;
};

class CMibModuleImportsPage : public CMibPage {
 public:
  CMibModuleImportsPage(CDriverPageEntry* entry, CSnmpDeviceProp& settings);

  BOOL OnInitDialog() override;
  BOOL OnApply() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  // The working list for the selected template: the built-in modules of the one before
  // replaced by the new one's.
  void ApplyTemplate(int index);
  void Refresh();
  void OnTemplateChange();
  void OnCustomize();

  int m_template = 0;
  int m_ports = 0;
  CString m_moduleList;
};

}  // namespace nx::snmp::pages
