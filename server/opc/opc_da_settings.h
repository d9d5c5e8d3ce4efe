// The OPC DA settings (ini section "OPC"): which OPC DA versions the server answers, browse and
// write options, the security set-up and the two waits. The byte flags are read directly by
// every OPC thread; the waits and whole-category load and save take the category's lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/com/guid.h"
#include "platform/sync/ordered_mutex.h"
#include "server/opc/settings_category.h"

namespace nx::opc {

class COpcDaSettings final : public OpcSettingsCategory {
 public:
  static constexpr const char16_t* kSection = u"OPC";
  static constexpr std::uint32_t kDefaultShutdownWait = 5000;
  static constexpr std::uint32_t kDefaultSynchronousWait = 15000;

  explicit COpcDaSettings(const CLSID& server);

  std::atomic<bool> da10Enabled{true};
  std::atomic<bool> da20Enabled{true};
  std::atomic<bool> da30Enabled{true};
  std::atomic<bool> showItemHints{true};
  std::atomic<bool> allowSystemTagWrites{true};
  std::atomic<bool> useDcomSecurity{true};
  std::atomic<bool> showTagProperties{false};
  std::atomic<bool> latestCacheTimestamp{false};

  // Milliseconds; a stored value outside 1000 to 30000 (5000 to 60000) loads as the default.
  std::uint32_t GetShutdownWaitPeriod() const;
  void SetShutdownWaitPeriod(std::uint32_t milliseconds);
  std::uint32_t GetSynchronousRequestsWaitPeriod() const;
  void SetSynchronousRequestsWaitPeriod(std::uint32_t milliseconds);

  // The server's CLSID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (shown, not stored).
  const std::u16string& ServerClsidText() const { return m_clsidText; }

  const char16_t* Section() const override { return kSection; }

 protected:
  void LoadFrom(const IniSection& ini) override;
  void SaveTo(const IniSection& ini) const override;

 private:
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kServerState};
  std::uint32_t m_shutdownWait = kDefaultShutdownWait;
  std::uint32_t m_synchronousWait = kDefaultSynchronousWait;
  std::u16string m_clsidText;
};

}  // namespace nx::opc
