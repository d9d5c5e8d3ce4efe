#include "server/opc/opc_compliance_settings.h"

namespace nx::opc {

namespace {

constexpr const char16_t* kCompliant = u"Compliant";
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

bool COpcComplianceSettings::IsCompliant() const {
  std::lock_guard guard(lock_);
  return compliant_;
}

void COpcComplianceSettings::SetCompliant(bool on) {
  std::lock_guard guard(lock_);
  compliant_ = on;
}

bool COpcComplianceSettings::Get(ComplianceOption option) const {
  std::lock_guard guard(lock_);
  return options_[Index(option)];
}

void COpcComplianceSettings::Set(ComplianceOption option, bool on) {
  std::lock_guard guard(lock_);
  options_[Index(option)] = on;
}

ComplianceOptions COpcComplianceSettings::Options() const {
  std::lock_guard guard(lock_);
  return options_;
}

void COpcComplianceSettings::LoadFrom(const IniSection& ini) {
  std::lock_guard guard(lock_);
  const bool compliantSection = ini.ReadInt(kCompliant, compliant_) != 0;
  compliant_ = compliantSection;
  for (int i = 0; i < kComplianceOptionCount; ++i) {
    if (!compliantSection) {
      options_[i] = ini.ReadInt(kOptionKeys[i], options_[i]) != 0;
    } else if (kFixedWhenCompliant[i]) {
      options_[i] = kFixedValue[i];
    } else {
      const int stored = ini.ReadInt(kOptionKeys[i], -1);
      options_[i] = stored != -1 && stored != 0;
      if (stored == -1) compliant_ = false;
    }
  }
}

void COpcComplianceSettings::SaveTo(const IniSection& ini) const {
  std::lock_guard guard(lock_);
  ini.WriteInt(kCompliant, compliant_);
  for (int i = 0; i < kComplianceOptionCount; ++i) ini.WriteInt(kOptionKeys[i], options_[i]);
}

}  // namespace nx::opc
