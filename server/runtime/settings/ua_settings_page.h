// The "OPC UA" page (dialog 513) with its endpoint dialog (514) and security dialog (515).
// The page works on a copy of the category's endpoint table; applying hands the copy back,
// and the OPC UA interface sees it after the next start of the server.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"
#include "platform/ui/property_page.h"
#include "server/runtime/settings/ua_settings.h"

namespace nx::settings {

class CUaSettingsPage final : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 513;
  static constexpr DWORD kHelpContext = 3041;
  static constexpr int kEndpointList = 1316;
  static constexpr int kSecurityList = 1318;
  static constexpr int kAddEndpoint = 1353;
  static constexpr int kEditEndpoint = 1354;
  static constexpr int kRemoveEndpoint = 1355;
  static constexpr int kAddSecurity = 1356;
  static constexpr int kEditSecurity = 1357;
  static constexpr int kRemoveSecurity = 1358;
  static constexpr const WCHAR* kNewEndpointUrl = u"opc.tcp://127.0.0.1:4840";

  explicit CUaSettingsPage(CUaSettings& settings);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnApply() override;

  const CUaEndpointMap& GetWorkingCopy() const { return m_endpoints; }

 private:
  void FillEndpoints(const CString& select);
  void ShowPairs();
  void UpdateButtons();
  CString SelectedUrl() const;
  int SelectedPair() const;
  void AddEndpoint();
  void EditEndpoint();
  void RemoveEndpoint();
  void AddPair();
  void EditPair();
  void RemovePair();
  void Changed();

  CUaSettings& m_settings;
  CUaEndpointMap m_endpoints;
  bool m_changed = false;
};

class CUaEndpointDialog final : public CDialog {
 public:
  static constexpr UINT kTemplate = 514;
  static constexpr int kUrlEdit = 1317;

  CUaEndpointDialog(const CString& url, CWnd* parent);
  CString url;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
};

class CUaSecurityDialog final : public CDialog {
 public:
  static constexpr UINT kTemplate = 515;
  static constexpr int kPolicyCombo = 1319;
  static constexpr int kModeCombo = 1320;

  CUaSecurityDialog(const CUaSecurityPair& pair, CWnd* parent);
  CUaSecurityPair pair;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnPolicyChanged();
};

}  // namespace nx::settings
