/*
 * Copies the settings into plain page values and back, and applies the limits and the compliance
 * rule on the way back.
 */
#include "server/opc/settings_page_values.h"

#include <algorithm>
#include <utility>

namespace nx::opc {

namespace {

// The page's seven flags of the settings, in page order (const or not, as the settings are).
template <typename Settings>
std::array<decltype(&std::declval<Settings&>().da10Enabled), 7> DaFlags(Settings& s) {
  // The order is shared with the page's labels and its option indexes; moving one entry alone
  // would tie a check box to another setting.
  return {&s.da10Enabled,          &s.da20Enabled,     &s.da30Enabled,      &s.showItemHints,
          &s.allowSystemTagWrites, &s.useDcomSecurity, &s.showTagProperties};
}

}  // namespace

DaPageValues DaPageValues::From(const COpcDaSettings& settings) {
  DaPageValues values;
  const auto flags = DaFlags(settings);
  for (std::size_t i = 0; i < flags.size(); ++i) values.flags[i] = *flags[i];
  // Whole seconds only: 2500 ms shows as 2.
  values.shutdownSeconds = static_cast<int>(settings.GetShutdownWaitPeriod() / 1000);
  values.synchronousSeconds = static_cast<int>(settings.GetSynchronousRequestsWaitPeriod() / 1000);
  return values;
}

void DaPageValues::Apply(COpcDaSettings& settings) const {
  const auto target = DaFlags(settings);
  for (std::size_t i = 0; i < target.size(); ++i) *target[i] = flags[i];
  // Clamping comes before the cast, so -1 becomes 1 s and not a huge unsigned number; 45 becomes
  // 30000 ms.
  settings.SetShutdownWaitPeriod(static_cast<std::uint32_t>(std::clamp(shutdownSeconds, 1, 30)) * 1000);
  settings.SetSynchronousRequestsWaitPeriod(static_cast<std::uint32_t>(std::clamp(synchronousSeconds, 5, 60)) * 1000);
}

CompliancePageValues CompliancePageValues::From(const COpcComplianceSettings& settings) {
  return {settings.Options(), settings.IsCompliant()};
}

void CompliancePageValues::CheckCompliant(bool checked) {
  compliantBox = checked;
  // Unchecking keeps the options as they are, as a starting point for changes.
  if (checked) options = kCompliantSet;
}

void CompliancePageValues::Apply(COpcComplianceSettings& settings) const {
  for (int i = 0; i < kComplianceOptionCount; ++i) settings.Set(static_cast<ComplianceOption>(i), options[i]);
  // The box itself is not consulted: options that match the set count as compliant even with the
  // box unchecked.
  settings.SetCompliant(options == kCompliantSet);
}

}  // namespace nx::opc
