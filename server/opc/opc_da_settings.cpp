/*
 * Moves the OPC DA settings between the ini section and memory and guards the two wait periods.
 * The flags are atomics that other code reads directly, so the lock keeps load, save and the wait
 * accessors apart but does not stop a reader from seeing a half-finished load. Waits are
 * range-checked on loading and otherwise kept as given.
 */
#include "server/opc/opc_da_settings.h"

#include "server/opc/clsid_text.h"

namespace nx::opc {

namespace {

// Load and save both use these texts exactly as spelled; changing one would leave values already
// stored unread.
constexpr const char16_t* kDa10 = u"Enable Data Access 1.0";
constexpr const char16_t* kDa20 = u"Enable Data Access 2.0";
constexpr const char16_t* kDa30 = u"Enable Data Access 3.0";
constexpr const char16_t* kItemHints = u"Show Item Hints When Browsing";
constexpr const char16_t* kSystemTagWrites = u"Allow System Tag Writes";
constexpr const char16_t* kDcomSecurity = u"Use DCOM Configuartion For Security";
constexpr const char16_t* kTagProperties = u"Show Tag Properties When Browsing";
constexpr const char16_t* kLatestCacheTimestamp = u"Use Latest Cache Timestamp For OnDataChange Events";
constexpr const char16_t* kShutdownWait = u"Shutdown Wait Period (ms)";
constexpr const char16_t* kSynchronousWait = u"Synchronous Requests Wait Period (ms)";

// Both bounds are allowed, and the comparison is signed so that a negative value cannot wrap into
// a large one. With 1000 to 30000 and fallback 5000, 30000 is kept, while 30001 and -1 both give
// 5000.
std::uint32_t WithinOr(int value, std::uint32_t low, std::uint32_t high, std::uint32_t fallback) {
  return value >= static_cast<int>(low) && value <= static_cast<int>(high) ? static_cast<std::uint32_t>(value)
                                                                           : fallback;
}

void LoadFlag(const IniSection& ini, const char16_t* key, std::atomic<bool>& flag, bool fallback) {
  flag = ini.ReadInt(key, fallback ? 1 : 0) != 0;
}

}  // namespace

// The text is formatted once and not changed afterwards, which lets ServerClsidText return a
// reference without the lock.
COpcDaSettings::COpcDaSettings(const CLSID& server) : m_clsidText(ClsidText(server)) {}

std::uint32_t COpcDaSettings::GetShutdownWaitPeriod() const {
  std::lock_guard guard(m_lock);
  return m_shutdownWait;
}

void COpcDaSettings::SetShutdownWaitPeriod(std::uint32_t milliseconds) {
  std::lock_guard guard(m_lock);
  // Stored as given; only LoadFrom applies the range.
  m_shutdownWait = milliseconds;
}

std::uint32_t COpcDaSettings::GetSynchronousRequestsWaitPeriod() const {
  std::lock_guard guard(m_lock);
  return m_synchronousWait;
}

void COpcDaSettings::SetSynchronousRequestsWaitPeriod(std::uint32_t milliseconds) {
  std::lock_guard guard(m_lock);
  m_synchronousWait = milliseconds;
}

void COpcDaSettings::LoadFrom(const IniSection& ini) {
  std::lock_guard guard(m_lock);
  // A missing key turns these five flags on, whatever their present value.
  LoadFlag(ini, kDa10, da10Enabled, true);
  LoadFlag(ini, kDa20, da20Enabled, true);
  LoadFlag(ini, kDa30, da30Enabled, true);
  LoadFlag(ini, kItemHints, showItemHints, true);
  LoadFlag(ini, kSystemTagWrites, allowSystemTagWrites, true);
  // For these three a missing key keeps the value in force.
  LoadFlag(ini, kDcomSecurity, useDcomSecurity, useDcomSecurity);
  LoadFlag(ini, kTagProperties, showTagProperties, showTagProperties);
  LoadFlag(ini, kLatestCacheTimestamp, latestCacheTimestamp, latestCacheTimestamp);
  m_shutdownWait = WithinOr(ini.ReadInt(kShutdownWait, kDefaultShutdownWait), 1000, 30000, kDefaultShutdownWait);
  m_synchronousWait =
      WithinOr(ini.ReadInt(kSynchronousWait, kDefaultSynchronousWait), 5000, 60000, kDefaultSynchronousWait);
}

void COpcDaSettings::SaveTo(const IniSection& ini) const {
  std::lock_guard guard(m_lock);
  ini.WriteInt(kDa10, da10Enabled);
  ini.WriteInt(kDa20, da20Enabled);
  ini.WriteInt(kDa30, da30Enabled);
  ini.WriteInt(kItemHints, showItemHints);
  ini.WriteInt(kSystemTagWrites, allowSystemTagWrites);
  ini.WriteInt(kDcomSecurity, useDcomSecurity);
  ini.WriteInt(kTagProperties, showTagProperties);
  ini.WriteInt(kLatestCacheTimestamp, latestCacheTimestamp);
  ini.WriteInt(kShutdownWait, static_cast<int>(m_shutdownWait));
  ini.WriteInt(kSynchronousWait, static_cast<int>(m_synchronousWait));
}

}  // namespace nx::opc
