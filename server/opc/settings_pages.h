// The settings pages of the two OPC categories: "OPC DA" (dialog 447: seven options in a tree of
// check boxes, the shutdown and synchronous waits in seconds) and "OPC Compliance" (dialog 454:
// seven options and the "Compliant" box that sets the compliant set).
#pragma once

#include "platform/ui/property_page.h"
#include "server/opc/settings_page_values.h"

class CTreeCtrl;

namespace nx::opc {

class COpcDaSettingsPage final : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 447;
  static constexpr int kOptionTree = 1281;
  static constexpr int kShutdownEdit = 1098;
  static constexpr int kShutdownSpin = 1099;
  static constexpr int kSynchronousEdit = 1129;
  static constexpr int kSynchronousSpin = 1130;
  static constexpr DWORD kHelpContext = 3018;
  // The option whose first change in a process is explained by message 1863.
  static constexpr int kDcomSecurityOption = 5;

  explicit COpcDaSettingsPage(COpcDaSettings& settings);

  BOOL OnInitDialog() override;
  BOOL OnApply() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnTreeClicked();
  CTreeCtrl& Tree();

  COpcDaSettings& m_settings;
  DaPageValues m_values;
};

class COpcComplianceSettingsPage final : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 454;
  static constexpr int kOptionTree = 1060;
  static constexpr int kCompliantBox = 1135;
  static constexpr DWORD kHelpContext = 3019;

  explicit COpcComplianceSettingsPage(COpcComplianceSettings& settings);

  BOOL OnInitDialog() override;
  BOOL OnApply() override;

 private:
  void FillTree();
  void OnTreeClicked();
  void OnCompliantClicked();
  CTreeCtrl& Tree();

  COpcComplianceSettings& m_settings;
  CompliancePageValues m_values;
};

}  // namespace nx::opc
