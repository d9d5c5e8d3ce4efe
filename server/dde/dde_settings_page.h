// The "DDE" page (dialog 130): the service name, the switches of the service and its formats,
// the client update rate and the request time-out (in seconds here, in milliseconds in the
// category). Confirming a changed page stores it and restarts the DDE server.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/property_page.h"

namespace nx::dde {

class CDdeSettings;

class CDdeSettingsPage final : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 130;
  static constexpr DWORD kHelpContext = 3017;
  // The command the main window handles by restarting the DDE server thread.
  static constexpr UINT kRestartDdeCommand = 20001;
  static constexpr UINT kMsgEmptyServiceName = 2837;
  static constexpr int kRequestTimeoutEdit = 1001;
  static constexpr int kEnabledBox = 1030;
  static constexpr int kNetDdeBox = 1031;
  static constexpr int kServiceNameEdit = 1032;
  static constexpr int kPackedBox = 1033;
  static constexpr int kXlTableBox = 1034;
  static constexpr int kTextBox = 1035;
  static constexpr int kClientUpdateEdit = 1036;
  static constexpr int kRequestTimeoutSpin = 1123;
  static constexpr int kClientUpdateSpin = 1124;

  explicit CDdeSettingsPage(CDdeSettings& settings);

  BOOL OnInitDialog() override;
  BOOL OnApply() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void UpdateEnabledState();
  void MarkModified();

  CDdeSettings& m_settings;
  CString m_serviceName;
  bool m_enabled;
  bool m_useNetDde;
  bool m_packedAllowed;
  bool m_textAllowed;
  bool m_xlTableAllowed;
  UINT m_clientUpdateMs;
  UINT m_requestTimeoutSeconds;
  bool m_modified = false;
};

}  // namespace nx::dde
