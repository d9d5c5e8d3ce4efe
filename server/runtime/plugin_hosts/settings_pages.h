// The settings pages of the plug-in hosts: the "OPC DX" and "Data Log" pages (one check box
// that switches the plug-in on and off at once) and the "FastDDE/SuiteLink" page (enabled
// flag and client update period, which take effect at the next start of the server).
#pragma once

#include <functional>

#include "platform/mfc/cstring.h"
#include "platform/ui/property_page.h"

namespace nx::plugins {

class CIoServerSettings;

// A page with one check box bound to a plug-in's "Enabled"; applying hands the box's state
// to `apply`. With a help context its Help button opens that topic of the server's help.
class CPlugInEnablePage : public CPropertyPage {
 public:
  CPlugInEnablePage(UINT templateId, int checkBoxId, DWORD helpContext, bool enabled, std::function<void(bool)> apply);

  BOOL OnApply() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  int m_checkBoxId;
  bool m_enabled;
  std::function<void(bool)> m_apply;
};

// Dialog 142, check box 1243, help context 3031.
class CDxSettingsPage final : public CPlugInEnablePage {
 public:
  static constexpr UINT kTemplate = 142;
  static constexpr int kEnabledBox = 1243;
  static constexpr DWORD kHelpContext = 3031;
  CDxSettingsPage(bool enabled, std::function<void(bool)> apply)
      : CPlugInEnablePage(kTemplate, kEnabledBox, kHelpContext, enabled, std::move(apply)) {}
};

// Dialog 502, check box 1285.
class CTabloggerSettingsPage final : public CPlugInEnablePage {
 public:
  static constexpr UINT kTemplate = 502;
  static constexpr int kEnabledBox = 1285;
  CTabloggerSettingsPage(bool enabled, std::function<void(bool)> apply)
      : CPlugInEnablePage(kTemplate, kEnabledBox, 0, enabled, std::move(apply)) {}
};

// Dialog 471: check box 1171, the update period in edit 1036 (20 to 32000) with spin 1124;
// help context 3028.
// Applying a change stores both values in the category and saves it; the first time per page
// message 1863 says that they take effect at the next start.
class CIoServerSettingsPage final : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 471;
  static constexpr int kEnabledBox = 1171;
  static constexpr int kUpdateEdit = 1036;
  static constexpr int kUpdateSpin = 1124;
  static constexpr DWORD kHelpContext = 3028;

  explicit CIoServerSettingsPage(CIoServerSettings& settings);

  BOOL OnInitDialog() override;
  BOOL OnApply() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnChanged();

  CIoServerSettings& m_settings;
  bool m_enabled;
  UINT m_updateMs;
  bool m_changed = false;
  bool m_toldOfRestart = false;
};

}  // namespace nx::plugins
