/*
 * Keeps the DDE server's settings in step with their stored form. LoadKeys reads each value with a
 * fallback, SaveKeys writes it back under the same key, and CopyFrom moves a whole set between two
 * objects.
 */
#include "server/dde/dde_settings.h"

#include <mutex>

#include "server/dde/dde_settings_page.h"

namespace nx::dde {
namespace {

// These strings name the stored values; changing one makes existing settings fall back to their
// defaults.
constexpr const WCHAR* kSection = u"DDE";
constexpr const WCHAR* kServiceName = u"Service Name";
constexpr const WCHAR* kEnabled = u"Enabled";
constexpr const WCHAR* kUseNetDde = u"Use NET DDE";
constexpr const WCHAR* kPacked = u"Advanced DDE";
constexpr const WCHAR* kText = u"CF_TEXT";
constexpr const WCHAR* kXlTable = u"XLTABLE";
constexpr const WCHAR* kClientUpdate = u"Client Update (ms)";
constexpr const WCHAR* kRequestTimeout = u"Request Timeout (ms)";

}  // namespace

CDdeSettings::CDdeSettings(const CString& defaultServiceName)
    : CSettingsCategory(kSection), serviceName(defaultServiceName), m_defaultServiceName(defaultServiceName) {}

// A name of exactly kMaxServiceName characters still passes. The reserved name is compared without
// regard to case, and an empty one reserves nothing.
bool CDdeSettings::IsAcceptableServiceName(const CString& name) const {
  if (name.IsEmpty() || name.GetLength() > kMaxServiceName) return false;
  return reservedServiceName.IsEmpty() || name.CompareNoCase(reservedServiceName) != 0;
}

void CDdeSettings::LoadKeys() {
  const CString name = ReadString(kServiceName, m_defaultServiceName);
  // An unacceptable stored name is replaced by the default, which is not checked itself.
  serviceName = IsAcceptableServiceName(name) ? name : m_defaultServiceName;
  // Any non-zero number counts as on, so a stored 5 loads as true and is saved as 1.
  enabled = ReadInt(kEnabled, 1) != 0;
  useNetDde = ReadInt(kUseNetDde, 0) != 0;
  packedAllowed = ReadInt(kPacked, 1) != 0;
  textAllowed = ReadInt(kText, 1) != 0;
  xlTableAllowed = ReadInt(kXlTable, 1) != 0;
  clientUpdateMs = ReadIntInRange(kClientUpdate, kMinClientUpdateMs, kMaxClientUpdateMs, kDefaultClientUpdateMs);
  requestTimeoutMs =
      ReadIntInRange(kRequestTimeout, kMinRequestTimeoutMs, kMaxRequestTimeoutMs, kDefaultRequestTimeoutMs);
}

void CDdeSettings::SaveKeys() {
  WriteString(kServiceName, serviceName);
  WriteInt(kEnabled, enabled ? 1 : 0);
  WriteInt(kUseNetDde, useNetDde ? 1 : 0);
  WriteInt(kPacked, packedAllowed ? 1 : 0);
  WriteInt(kText, textAllowed ? 1 : 0);
  WriteInt(kXlTable, xlTableAllowed ? 1 : 0);
  WriteInt(kClientUpdate, static_cast<int>(clientUpdateMs));
  WriteInt(kRequestTimeout, static_cast<int>(requestTimeoutMs));
}

CPropertyPage* CDdeSettings::CreatePropertyPage() { return new CDdeSettingsPage(*this); }

// Copies without checking. The default service name stays the object's own, while the reserved
// name is copied although it is neither loaded nor saved. A new setting has to be added here as
// well as in LoadKeys and SaveKeys.
void CDdeSettings::CopyFrom(const CDdeSettings& other) {
  serviceName = other.serviceName;
  reservedServiceName = other.reservedServiceName;
  enabled = other.enabled;
  useNetDde = other.useNetDde;
  packedAllowed = other.packedAllowed;
  textAllowed = other.textAllowed;
  xlTableAllowed = other.xlTableAllowed;
  clientUpdateMs = other.clientUpdateMs;
  requestTimeoutMs = other.requestTimeoutMs;
}

}  // namespace nx::dde
