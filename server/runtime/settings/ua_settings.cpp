#include "server/runtime/settings/ua_settings.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <string_view>

#include "platform/win/computer_name.h"
#include "platform/win/last_error.h"
#include "server/runtime/settings/settings_category_list.h"
#include "server/runtime/settings/ua_settings_page.h"

namespace nx::settings {
namespace {

constexpr DWORD kAny = 0xFFFFFFFF;
constexpr DWORD kIntMax = 2147483647;
constexpr DWORD kComputerNameChars = 16;

constexpr UaLimit kLimits[CUaSettings::kLimitCount] = {
    {u"MaxAlloc", 0xFFFF0, 1, kAny},
    {u"MaxStringLength", 65535, 1, kIntMax},
    {u"MaxByteStringLength", 1048560, 1, kIntMax},
    {u"MaxArrayLength", 65535, 1, kIntMax},
    {u"MaxMessageSize", 4194304, 1, kIntMax},
    {u"MaxSessionCount", 0, 0, kAny},
    {u"MinSessionTimeout(ms)", 5000, 5000, kIntMax},
    {u"MaxSessionTimeout(ms)", 0, 0, kAny},
    {u"MinPublishingInterval(ms)", 50, 10, kAny},
    {u"MaxPublishingInterval(ms)", 0, 0, kAny},
    {u"MinKeepAliveInterval(ms)", 5000, 0, kAny},
    {u"MinSubscriptionLifetime(ms)", 10000, 0, kAny},
    {u"MaxSubscriptionLifetime(ms)", 0, 0, kAny},
    {u"MaxRetransmitionQueueSize", 5, 0, kAny},
    {u"MaxNotificationsPerPublish", 0, 0, kAny},
};

CString ComputerName() {
  std::vector<WCHAR> buffer(kComputerNameChars);
  DWORD size = kComputerNameChars;
  if (!GetComputerNameW(buffer.data(), &size)) {
    if (GetLastError() != ERROR_BUFFER_OVERFLOW) return CString();
    buffer.resize(size);
    if (!GetComputerNameW(buffer.data(), &size)) return CString();
  }
  return CString(buffer.data(), static_cast<int>(size));
}

// Appends `text` unless an entry equals it without regard to case.
void AddDistinct(std::vector<CString>& entries, const CString& text) {
  const bool known =
      std::any_of(entries.begin(), entries.end(), [&](const CString& entry) { return entry.CompareNoCase(text) == 0; });
  if (!known) entries.push_back(text);
}

CString ModeKey(const WCHAR* url, const WCHAR* policy) {
  CString key;
  key.Format(u"%s_%s", url, policy);
  return key;
}

template <typename Map>
const std::vector<CString>* Find(const Map& map, const CString& key) {
  auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

CString At(const std::vector<CString>* entries, int index) {
  if (entries == nullptr || index < 0 || index >= static_cast<int>(entries->size())) return CString();
  return (*entries)[static_cast<size_t>(index)];
}

int CountOf(const std::vector<CString>* entries) { return entries == nullptr ? 0 : static_cast<int>(entries->size()); }

}  // namespace

const UaLimit (&CUaSettings::Limits())[kLimitCount] { return kLimits; }

CUaSettings::CUaSettings(CSettingsCategoryList& list) : CSettingsCategory(u"OPC UA"), m_list(list) {
  std::transform(std::begin(kLimits), std::end(kLimits), m_limits,
                 [](const UaLimit& limit) { return limit.defaultValue; });
}

void CUaSettings::Register() { m_list.Register(this); }

void CUaSettings::LoadKeys() {
  for (int index = 0; index < kLimitCount; ++index) {
    const UaLimit& limit = kLimits[index];
    const auto value = static_cast<DWORD>(ReadInt(limit.key, static_cast<int>(limit.defaultValue)));
    m_limits[index] = value >= limit.low && value <= limit.high ? value : limit.defaultValue;
  }
  ReadEndpoints();
  BuildLookups();
}

void CUaSettings::ReadEndpoints() {
  m_endpoints.clear();
  CString key;
  for (int endpoint = 0;; ++endpoint) {
    key.Format(u"EndPoint%d_URL", endpoint);
    const CString url = ReadString(key, u"");
    if (url.IsEmpty()) break;
    CUaSecurityList& pairs = m_endpoints[url];
    for (int pair = 0;; ++pair) {
      key.Format(u"EndPoint%d_SecurityPolicy%d", endpoint, pair);
      const CString policy = ReadString(key, u"");
      key.Format(u"EndPoint%d_SecurityMode%d", endpoint, pair);
      const CString mode = ReadString(key, u"");
      if (policy.IsEmpty() || mode.IsEmpty()) break;
      pairs.push_back({policy, mode});
    }
  }
  if (!m_endpoints.empty()) return;
  CString url;
  url.Format(u"opc.tcp://%s:%d", static_cast<const WCHAR*>(ComputerName()), kDefaultPort);
  m_endpoints[url] = {{u"None", u"None"}};
}

void CUaSettings::BuildLookups() {
  m_urls.clear();
  m_policies.clear();
  m_modes.clear();
  for (const auto& [url, pairs] : m_endpoints) {
    m_urls.push_back(url);
    std::vector<CString>& policies = m_policies[url];
    for (const CUaSecurityPair& pair : pairs) {
      AddDistinct(policies, pair.policy);
      AddDistinct(m_modes[ModeKey(url, pair.policy)], pair.mode);
    }
  }
}

void CUaSettings::SaveKeys() {
  for (int index = 0; index < kLimitCount; ++index) WriteInt(kLimits[index].key, static_cast<int>(m_limits[index]));
  CString key;
  int endpoint = 0;
  for (const auto& [url, pairs] : m_endpoints) {
    key.Format(u"EndPoint%d_URL", endpoint);
    WriteString(key, url);
    int pair = 0;
    for (const CUaSecurityPair& security : pairs) {
      key.Format(u"EndPoint%d_SecurityPolicy%d", endpoint, pair);
      WriteString(key, security.policy);
      key.Format(u"EndPoint%d_SecurityMode%d", endpoint, pair);
      WriteString(key, security.mode);
      ++pair;
    }
    ++endpoint;
  }
}

CPropertyPage* CUaSettings::CreatePropertyPage() { return new CUaSettingsPage(*this); }

DWORD CUaSettings::GetLimit(const WCHAR* key) {
  if (key == nullptr) return 0;
  const std::u16string_view wanted(key);
  for (int index = 0; index < kLimitCount; ++index) {
    if (wanted == kLimits[index].key) return m_limits[index];
  }
  return 0;
}

int CUaSettings::GetEndpointCount() { return static_cast<int>(m_urls.size()); }

CString CUaSettings::GetEndpointUrl(int index) { return At(&m_urls, index); }

int CUaSettings::GetSecurityPolicyCount(const WCHAR* endpointUrl) { return CountOf(Find(m_policies, endpointUrl)); }

CString CUaSettings::GetSecurityPolicy(const WCHAR* endpointUrl, int index) {
  return At(Find(m_policies, endpointUrl), index);
}

int CUaSettings::GetSecurityModeCount(const WCHAR* endpointUrl, const WCHAR* policy) {
  return CountOf(Find(m_modes, ModeKey(endpointUrl, policy)));
}

CString CUaSettings::GetSecurityMode(const WCHAR* endpointUrl, const WCHAR* policy, int index) {
  return At(Find(m_modes, ModeKey(endpointUrl, policy)), index);
}

}  // namespace nx::settings
