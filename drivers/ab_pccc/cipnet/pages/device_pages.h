// The device pages of the driver, by page index: the wizard's entry and exit pages, which
// route the new-device wizard through the pages of the device's model, the Logix
// communications, options and database pages, the gateway communications page and the SLC
// slot page. In the property sheet all five setting pages are present; those that do not
// apply to the model show their controls disabled. Each page edits copies of the settings and
// writes them in OnApply (in the wizard as soon as the page is left); a setting that keeps its
// value while the driver holds the device is refused with a message and shown again.
#pragma once

#include <vector>

#include "drivers/ab_pccc/cipnet/settings/device_prop.h"
#include "drivers/ab_pccc/common/pages/slc_slot_editor.h"
#include "drivers/vallib_3/pages/driver_property_page.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "platform/ui/filter_edit.h"

namespace nx::cipnet::pages {

class CLogixDevicePage : public CDriverPropertyPage {
 public:
  CLogixDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help);

  // Notes the controls the template disables for good.
  BOOL OnInitDialog() override;
  // Enables the controls by the model, then the wizard's buttons or the in-use rule.
  BOOL OnSetActive() override;
  // Leaving the page: the wizard stores at once; the property sheet refuses locked changes.
  BOOL OnKillActive() override;
  BOOL OnApply() override;

 protected:
  CLogixDeviceProp& Prop() const { return m_prop; }
  int Model() const { return m_prop.Model(); }
  bool InUse() const { return m_prop.IsInUse(); }
  void EnableControl(UINT id, bool enable);

  // Whether the page's settings apply to the model.
  virtual bool Applies() const;
  bool IsAlwaysDisabled(UINT id) const;
  // The settings from the record into the page (all, or only the locked ones).
  virtual void Load(bool lockedOnly) = 0;
  virtual void Store() = 0;
  // In the property sheet of a device in use: disables the locked controls.
  virtual void ShowInUse() {}
  // The message of a locked setting the page changed, or 0.
  virtual UINT LockedChange() const { return 0; }

 private:
  CLogixDeviceProp& m_prop;
  UINT m_propertyTemplate;
  std::vector<UINT> m_alwaysDisabled;
};

class CLogixCommPage final : public CLogixDevicePage {
 public:
  explicit CLogixCommPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Load(bool lockedOnly) override;
  void Store() override;
  void ShowInUse() override;
  UINT LockedChange() const override;

  int m_port = 0;
  CString m_transport;
  CString m_watchdog;
  CString m_blockSize;
};

class CLogixOptionsPage final : public CLogixDevicePage {
 public:
  explicit CLogixOptionsPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Load(bool lockedOnly) override;
  void Store() override;
  void ShowInUse() override;
  UINT LockedChange() const override;

  CString m_type;
  bool m_statistics = false;
  CString m_protocol;
};

// The import file's edit: the characters a file path of the field may hold.
class CImportFileEdit final : public CFilterEdit {
 protected:
  bool IsValidChar(WCHAR ch) const override { return IsFileFieldChar(ch); }
};

class CLogixDatabasePage final : public CLogixDevicePage {
 public:
  explicit CLogixDatabasePage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Load(bool lockedOnly) override;
  void Store() override;
  void ShowMethod();
  void OnOptions();
  void OnFiltering();

  static const FileFieldBrowse kImportBrowse;
  CImportFileEdit m_fileEdit;
  int m_method = 0;
  CString m_file;
  bool m_descriptions = true;
  bool m_limitNames = false;
  int m_hierarchy = 1;
  bool m_limitImposed = false;
  UINT m_elementLimit = 0;
};

class CGatewayCommPage final : public CLogixDevicePage {
 public:
  explicit CGatewayCommPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Load(bool lockedOnly) override;
  void Store() override;
  void ShowInUse() override;
  UINT LockedChange() const override;

  int m_port = 0;
  CString m_transport;
  CString m_requestSize;
  bool m_blockWrites = false;
};

class CSlcSlotPage final : public CLogixDevicePage {
 public:
  explicit CSlcSlotPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 private:
  void Load(bool lockedOnly) override;
  void Store() override;
  void ShowInUse() override;
  UINT LockedChange() const override;
  void OnAdd();
  void OnRemove();

  ab_pccc::pages::SlcSlotEditor m_editor;
};

// The wizard's entry (index 0) and exit (index 6) pages: each passes straight on to the first
// or the last page of the model.
class CWizardRoutingPage final : public CLogixDevicePage {
 public:
  CWizardRoutingPage(CDriverPageEntry* entry, bool entryPage);
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 private:
  void Load(bool) override {}
  void Store() override {}

  const bool m_entryPage;
};

// Makes the device page of the entry's index (it stores itself in the entry); 0 for an index
// beyond the pages.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::cipnet::pages
