// The identification pages of the device property sheet: the device's name, model, enabled
// and simulated switches, and its ID, as text (the general page, for models with string IDs)
// or as a number in a chosen base (the ID page, for models with numeric IDs).
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/numeric_edit.h"
#include "server/ui/controls/tool_tip_edit.h"
#include "server/ui/device_sheets/device_page.h"
#include "server/ui/device_sheets/identity_fields.h"
#include "server/ui/device_sheets/name_edit.h"

namespace nx::ui::devices {

class CDevicePageBase : public CDevicePropertyPage {
 public:
  using CDevicePropertyPage::CDevicePropertyPage;

  // The model as last exchanged from its list.
  const CString& GetModelName() const { return m_model; }
  // Writes the page into the device; throws what the device throws, with the device's ID
  // shown again on the page.
  void OnOK() override;

 protected:
  // The part the two pages share; each page runs it after its own.
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  virtual void WriteId() = 0;
  // Takes the device's ID back into the page.
  virtual void ReloadId() = 0;

  CString m_model;

 private:
  void WriteIdentity();

  CString m_name;
  bool m_enabled = true;
  bool m_simulated = false;
  CDeviceNameEdit m_nameEdit;
};

// Identification with a string ID.
class CDeviceGeneralPage : public CDevicePageBase {
 public:
  explicit CDeviceGeneralPage(CDriverPropertySheet& sheet);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void WriteId() override;
  void ReloadId() override;

 private:
  void OnIdWizard();
  // The hint under the ID for the ID and model the page shows now.
  void ShowHint();

  CString m_id;
  bool m_hasId = true;  // false while the page shows the no-ID text
  controls::CToolTipEdit m_idEdit;
  CIdWizardButton m_wizardButton;
};

// Identification with a numeric ID.
class CDeviceIdPage : public CDevicePageBase {
 public:
  explicit CDeviceIdPage(CDriverPropertySheet& sheet);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void WriteId() override;
  void ReloadId() override;

 private:
  void OnModelChanged();
  void OnIdFormatChanged();
  // The model the model list shows now; null when none.
  const CModelInfo* ShownModel();

  int m_id = 0;
  int m_format = 1;
  CNumericEdit m_idEdit{CNumericEdit::kUnsigned};
};

}  // namespace nx::ui::devices
