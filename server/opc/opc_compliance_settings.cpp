/*
 * Loads, stores and serves the compliance flags. Single reads take no lock, while setters, load
 * and save exclude each other through m_lock. A load either reads each option from its key or, for
 * a section marked compliant, forces some options and requires the others to be stored.
 */
#include "server/opc/opc_compliance_settings.h"

namespace nx::opc {

namespace {

constexpr const char16_t* kCompliant = u"Compliant";
// Position ties a key to its ComplianceOption and to both tables below, so the orders must stay
// the same.
constexpr const char16_t* kOptionKeys[kComplianceOptionCount] = {
    u"Unsupported Language IDs Rejected",
    u"Ignore Deadband On Cache Returns",
    u"Return All Browse Items Regardless Of ReadWrite Filter",
    u"Enable data type handling required for OPC-DA 2.05A",
    u"Return synchronous device read failure if one or more items would result in bad quality",
    u"Return initial updates for items in a single callback",
    u"Respect language ID set by client when performing data type conversions",
};

// Options a compliant section fixes without reading them, and their values.
constexpr bool kFixedWhenCompliant[kComplianceOptionCount] = {true, true, true, false, true, false, false};
constexpr bool kFixedValue[kComplianceOptionCount] = {true, false, false, false, false, false, false};

std::size_t Index(ComplianceOption option) { return static_cast<std::size_t>(option); }

}  // namespace

bool COpcComplianceSettings::IsCompliant() const { return m_compliant.load(std::memory_order_relaxed); }

void COpcComplianceSettings::SetCompliant(bool on) {
  std::lock_guard guard(m_lock);
  m_compliant = on;
}

bool COpcComplianceSettings::Get(ComplianceOption option) const {
  return m_options[Index(option)].load(std::memory_order_relaxed);
}

void COpcComplianceSettings::Set(ComplianceOption option, bool on) {
  std::lock_guard guard(m_lock);
  m_options[Index(option)] = on;
}

ComplianceOptions COpcComplianceSettings::Options() const {
  ComplianceOptions options{};
  // Flags are copied one at a time without the lock, so a copy made during a load can mix old and
  // new values.
  for (std::size_t i = 0; i < options.size(); ++i) options[i] = m_options[i].load(std::memory_order_relaxed);
  return options;
}

void COpcComplianceSettings::LoadFrom(const IniSection& ini) {
  std::lock_guard guard(m_lock);
  // The value in force is the default, so a missing key changes nothing.
  const bool compliantSection = ini.ReadInt(kCompliant, m_compliant.load()) != 0;
  m_compliant = compliantSection;
  for (int i = 0; i < kComplianceOptionCount; ++i) {
    if (!compliantSection) {
      m_options[i] = ini.ReadInt(kOptionKeys[i], m_options[i].load()) != 0;
    } else if (kFixedWhenCompliant[i]) {
      m_options[i] = kFixedValue[i];
    } else {
      // An option that is not fixed must be stored: if its key is missing, -1 comes back, the
      // option goes off and m_compliant is withdrawn. The loop still tests compliantSection, so
      // later fixed options keep their fixed values.
      const int stored = ini.ReadInt(kOptionKeys[i], -1);
      m_options[i] = stored != -1 && stored != 0;
      if (stored == -1) m_compliant = false;
    }
  }
}

void COpcComplianceSettings::SaveTo(const IniSection& ini) const {
  std::lock_guard guard(m_lock);
  ini.WriteInt(kCompliant, m_compliant.load());
  for (int i = 0; i < kComplianceOptionCount; ++i) ini.WriteInt(kOptionKeys[i], m_options[i].load());
}

}  // namespace nx::opc
