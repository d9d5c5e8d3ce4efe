// The "DDE" settings category: the DDE service's names, switches and rates. The DDE server
// keeps a working copy of the registered category, taken at every start.
#pragma once

#include "platform/mfc/cstring.h"
#include "server/runtime/settings/settings_category.h"

namespace nx::dde {

class CDdeSettings final : public nx::settings::CSettingsCategory {
 public:
  static constexpr int kMaxServiceName = 32;
  static constexpr DWORD kDefaultClientUpdateMs = 100;
  static constexpr DWORD kMinClientUpdateMs = 20;
  static constexpr DWORD kMaxClientUpdateMs = 60000;
  static constexpr DWORD kDefaultRequestTimeoutMs = 15000;
  static constexpr DWORD kMinRequestTimeoutMs = 1000;
  static constexpr DWORD kMaxRequestTimeoutMs = 30000;

  explicit CDdeSettings(const CString& defaultServiceName);

  CPropertyPage* CreatePropertyPage() override;

  // Every field but the default service name.
  void CopyFrom(const CDdeSettings& other);

  // A service name the category takes: 1 to 32 characters and not the reserved name.
  bool IsAcceptableServiceName(const CString& name) const;

  const CString& GetDefaultServiceName() const { return m_defaultServiceName; }

  CString serviceName;
  // The name another interface of the server registers; never taken as the service name.
  CString reservedServiceName;
  bool enabled = true;
  bool useNetDde = false;
  bool packedAllowed = true;
  bool textAllowed = true;
  bool xlTableAllowed = true;
  DWORD clientUpdateMs = kDefaultClientUpdateMs;
  DWORD requestTimeoutMs = kDefaultRequestTimeoutMs;

 private:
  void LoadKeys() override;
  void SaveKeys() override;
  CString m_defaultServiceName;
};

}  // namespace nx::dde
