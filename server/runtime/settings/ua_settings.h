// The "OPC UA" settings category: the limits and the endpoint list that the OPC UA host
// hands to the OPC UA server interface. The host registers the category when it starts.
// The lookup tables that the interface reads are built once by Load and never changed
// afterwards, so the lookups take no lock; the page changes only the endpoint table, which
// the interface sees after the next start of the server.
#pragma once

#include <map>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/runtime/plugin_hosts/ua_settings.h"
#include "server/runtime/settings/settings_category.h"

namespace nx::settings {

class CSettingsCategoryList;

struct CUaSecurityPair {
  CString policy;
  CString mode;
  friend bool operator==(const CUaSecurityPair&, const CUaSecurityPair&) = default;
};
using CUaSecurityList = std::vector<CUaSecurityPair>;
// Endpoint URL (compared exactly) to its security pairs.
using CUaEndpointMap = std::map<CString, CUaSecurityList>;

// One limit: its key, its default and the range a stored value must lie in.
struct UaLimit {
  const WCHAR* key;
  DWORD defaultValue;
  DWORD low;
  DWORD high;
};

class CUaSettings final : public CSettingsCategory, public nx::plugins::UaSettings {
 public:
  static constexpr int kLimitCount = 15;
  static constexpr int kDefaultPort = 4840;

  explicit CUaSettings(CSettingsCategoryList& list);

  CPropertyPage* CreatePropertyPage() override;

  // nx::plugins::UaSettings
  void Register() override;
  // The loaded value of that key; 0 for a key that is no limit.
  DWORD GetLimit(const WCHAR* key) override;
  int GetEndpointCount() override;
  CString GetEndpointUrl(int index) override;
  int GetSecurityPolicyCount(const WCHAR* endpointUrl) override;
  CString GetSecurityPolicy(const WCHAR* endpointUrl, int index) override;
  int GetSecurityModeCount(const WCHAR* endpointUrl, const WCHAR* policy) override;
  CString GetSecurityMode(const WCHAR* endpointUrl, const WCHAR* policy, int index) override;

  // Copies of the endpoint table (for the page), and its replacement.
  void CopyEndpoints(CUaEndpointMap& endpoints) const { endpoints = m_endpoints; }
  void SetEndpoints(const CUaEndpointMap& endpoints) { m_endpoints = endpoints; }

  static const UaLimit (&Limits())[kLimitCount];

 private:
  void LoadKeys() override;
  void SaveKeys() override;
  void ReadEndpoints();
  void BuildLookups();

  CSettingsCategoryList& m_list;
  DWORD m_limits[kLimitCount];
  CUaEndpointMap m_endpoints;
  std::vector<CString> m_urls;
  std::map<CString, std::vector<CString>> m_policies;
  std::map<CString, std::vector<CString>> m_modes;
};

}  // namespace nx::settings
