// The four settings pages of a device: Ethernet encapsulation, timing, auto-demotion and
// automatic tag database generation. Each serves the property sheet and the wizard with one
// design and a template per form. The sheet form writes into the device on the sheet's
// Apply (OnOK); the wizard form writes into the working device when it is left forward, so
// that the later pages and the summary see the values.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/numeric_edit.h"
#include "server/ui/controls/edit_combo_box.h"
#include "server/ui/device_sheets/device_page.h"
#include "server/ui/device_sheets/name_edit.h"

namespace nx::ui::devices {

class CEncapsulationPage : public CDevicePropertyPage {
 public:
  CEncapsulationPage(CDriverPropertySheet& sheet, bool wizard);
  BOOL OnSetActive() override;
  void OnOK() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CString m_ip;
  int m_port = 0;
  int m_protocol = 0;
  controls::CEditComboBox m_portBox;
};

class CTimingPage : public CDevicePropertyPage {
 public:
  CTimingPage(CDriverPropertySheet& sheet, bool wizard);
  BOOL OnSetActive() override;
  void OnOK() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Load();
  void Store();

  int m_connectTimeout = 0;
  int m_requestTimeout = 0;
  int m_attempts = 0;
  int m_delay = 0;
  CNumericEdit m_edits[4];
};

class CAutoDemotionPage : public CDevicePropertyPage {
 public:
  CAutoDemotionPage(CDriverPropertySheet& sheet, bool wizard);
  BOOL OnSetActive() override;
  void OnOK() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Store();
  // Enables or disables every control after the check box, in the dialog's order.
  void EnableDemotionControls();

  bool m_enabled = false;
  int m_count = 0;
  int m_period = 0;
  bool m_discard = false;
  CNumericEdit m_countEdit;
  CNumericEdit m_periodEdit;
};

class CTagDatabasePage : public CDevicePropertyPage {
 public:
  static constexpr UINT_PTR kPendingTimer = 1;
  static constexpr UINT kPendingTimerMs = 250;

  CTagDatabasePage(CDriverPropertySheet& sheet, bool wizard);
  BOOL OnSetActive() override;
  void OnOK() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;

 private:
  void Store();
  void OnGenerateNow();
  void EnableInputs(bool enable);

  int m_startup = 0;
  int m_action = 0;
  CString m_group;
  bool m_allowSubgroups = false;
  CDeviceNameEdit m_groupEdit;
};

}  // namespace nx::ui::devices
