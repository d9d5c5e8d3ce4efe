#include "server/runtime/plugin_hosts/plugin_settings.h"

#include "platform/mfc/cstring.h"
#include "platform/registry/profile.h"
#include "server/model/driver_host/runtime_services.h"

namespace nx::plugins {
namespace {

constexpr const WCHAR* kDxSection = u"OPC DX";
constexpr const WCHAR* kIoServerSection = u"FastDDE/SuiteLink";
constexpr const WCHAR* kEnabledKey = u"Enabled";
constexpr const WCHAR* kClientUpdateKey = u"Client Update (ms)";

UINT ReadUnsigned(const WCHAR* section, const WCHAR* key, UINT defaultValue) {
  return GetPrivateProfileInt(section, key, static_cast<INT>(defaultValue), nx::model::host::App().GetProfilePath());
}

void WriteUnsigned(const WCHAR* section, const WCHAR* key, UINT value) {
  CString text;
  text.Format(u"%u", value);
  WritePrivateProfileString(section, key, text, nx::model::host::App().GetProfilePath());
}

}  // namespace

void CDxSettings::Load() { m_enabled.store(ReadUnsigned(kDxSection, kEnabledKey, 0) != 0); }

void CDxSettings::Save() const { WriteUnsigned(kDxSection, kEnabledKey, m_enabled.load() ? 1 : 0); }

void CIoServerSettings::Load() {
  m_enabled = ReadUnsigned(kIoServerSection, kEnabledKey, 1) != 0;
  const UINT update = ReadUnsigned(kIoServerSection, kClientUpdateKey, kDefaultClientUpdateMs);
  if (!SetClientUpdateMs(update)) m_clientUpdateMs = kDefaultClientUpdateMs;
}

void CIoServerSettings::Save() const {
  WriteUnsigned(kIoServerSection, kEnabledKey, m_enabled ? 1 : 0);
  WriteUnsigned(kIoServerSection, kClientUpdateKey, m_clientUpdateMs);
}

bool CIoServerSettings::SetClientUpdateMs(DWORD milliseconds) {
  if (milliseconds < kMinClientUpdateMs || milliseconds > kMaxClientUpdateMs) return false;
  m_clientUpdateMs = milliseconds;
  return true;
}

}  // namespace nx::plugins
