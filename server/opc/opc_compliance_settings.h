// The OPC compliance options (ini section "OPC Compliance"): eight flags, read without a lock
// (the groups read them for every item they deliver) and written under the category's lock,
// which keeps a load, a save and the setters apart. "Compliant" names the set of options that
// OPC compliance tests expect; loading a compliant section fixes the options those tests need.
#pragma once

#include <array>
#include <atomic>
#include <mutex>

#include "platform/sync/ordered_mutex.h"
#include "server/opc/settings_category.h"

namespace nx::opc {

// The seven options in their stored order, after "Compliant".
enum class ComplianceOption {
  kRejectUnsupportedLanguageIds,
  kIgnoreDeadbandOnCacheReturns,
  kAllBrowseItemsRegardlessOfAccessFilter,
  kDataTypeHandling205A,
  kSynchronousReadFailureOnBadQuality,
  kInitialUpdatesInOneCallback,
  kRespectClientLanguageId,
};
inline constexpr int kComplianceOptionCount = 7;
using ComplianceOptions = std::array<bool, kComplianceOptionCount>;

// The options that make the server compliant, in the order above.
inline constexpr ComplianceOptions kCompliantSet = {true, false, false, true, false, true, true};

class COpcComplianceSettings final : public OpcSettingsCategory {
 public:
  static constexpr const char16_t* kSection = u"OPC Compliance";

  bool IsCompliant() const;
  void SetCompliant(bool on);
  bool Get(ComplianceOption option) const;
  void Set(ComplianceOption option, bool on);
  ComplianceOptions Options() const;

  const char16_t* Section() const override { return kSection; }

 protected:
  void LoadFrom(const IniSection& ini) override;
  void SaveTo(const IniSection& ini) const override;

 private:
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kServerState};
  std::atomic<bool> m_compliant{false};
  std::array<std::atomic<bool>, kComplianceOptionCount> m_options{};
};

}  // namespace nx::opc
