// The new-device wizard's own pages: the device's name, its model, its numeric or string ID,
// the summary with Finish, and the page that leads Back from the driver's first page to the
// last server page that applies. Each collects its values into the working device as the
// user moves forward.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/numeric_edit.h"
#include "server/ui/controls/tool_tip_edit.h"
#include "server/ui/device_sheets/device_page.h"
#include "server/ui/device_sheets/identity_fields.h"
#include "server/ui/device_sheets/name_edit.h"

class CModelInfo;

namespace nx::ui::devices {

// The model's default ID (numeric or string, by the model's kind of ID), and its default
// connect time-out, request time-out, attempts and inter-request delay.
void SetDefaultId(CDevice& device, const CModelInfo& model);
void SetDefaultTiming(CDevice& device, const CModelInfo& model);

class CNewDeviceNamePage : public CDevicePropertyPage {
 public:
  explicit CNewDeviceNamePage(CDriverPropertySheet& sheet);
  BOOL OnSetActive() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CString m_name;
  CDeviceNameEdit m_nameEdit;
};

class CNewDeviceModelPage : public CDevicePropertyPage {
 public:
  explicit CNewDeviceModelPage(CDriverPropertySheet& sheet);
  // The model chosen on the page (the device's until the page is shown).
  const CString& GetModelName() const { return m_model; }
  void SetModelName(const CString& model) { m_model = model; }
  BOOL OnSetActive() override;
  // The page before it in the sheet: the name page.
  LRESULT OnWizardBack() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CString m_model;
};

class CNewDeviceIdPage : public CDevicePropertyPage {
 public:
  explicit CNewDeviceIdPage(CDriverPropertySheet& sheet);
  BOOL OnSetActive() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  int m_id = 0;
  int m_format = 1;
  CNumericEdit m_idEdit{CNumericEdit::kUnsigned};
};

class CNewDeviceStringIdPage : public CDevicePropertyPage {
 public:
  explicit CNewDeviceStringIdPage(CDriverPropertySheet& sheet);
  BOOL OnSetActive() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnIdWizard();

  CString m_id;
  controls::CToolTipEdit m_idEdit;
  CIdWizardButton m_wizardButton;
};

class CNewDeviceSummaryPage : public CDevicePropertyPage {
 public:
  explicit CNewDeviceSummaryPage(CDriverPropertySheet& sheet);
  BOOL OnSetActive() override;
  // Checks the device's ID once more and puts the device into the table.
  BOOL OnWizardFinish() override;
};

class CNewDeviceBackPage : public CDevicePropertyPage {
 public:
  explicit CNewDeviceBackPage(CDriverPropertySheet& sheet);
  // Passes Back on at once.
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
};

}  // namespace nx::ui::devices
