// The "View" page (dialog 137): the two switches that hide the main window.
#pragma once

#include "platform/ui/property_page.h"

namespace nx::settings {

class CViewSettings;

class CViewSettingsPage final : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 137;
  static constexpr DWORD kHelpContext = 3029;
  static constexpr int kHideOnClientStartBox = 1180;
  static constexpr int kHideOnMinimizeBox = 1181;

  explicit CViewSettingsPage(CViewSettings& settings);

  BOOL OnApply() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CViewSettings& m_settings;
  bool m_hideOnClientStart;
  bool m_hideOnMinimize;
};

}  // namespace nx::settings
