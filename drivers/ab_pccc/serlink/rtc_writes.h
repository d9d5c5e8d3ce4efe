// Block writes of a MicroLogix's real-time clock (the device's function-file writes on): each
// write of a member other than _SET only lands in the clock's pending bytes, marked over its
// width; writing _SET true sends the whole clock in one block write, each byte pending where it
// is marked and as last read elsewhere. The pending bytes are cleared by the first merge or
// successful write after a block write was built. Reads of the members show the pending bytes
// where they are marked.
//
// One clock per device and instance, kept by the channel; the table grows when a device's
// clock is first written, never while a request runs after that.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drivers/protocols/pccc/tag_messages.h"

class CDevice;

namespace nx::serlink {

// The clock's bytes as a function-file read brings them (eight words).
inline constexpr std::size_t kRtcBytes = 16;

class RtcWrites {
 public:
  struct Clock {
    CDevice* device = nullptr;
    std::uint16_t instance = 0;
    bool read = false;   // its bytes have been read before a write
    bool stale = false;  // a block write was built from the pending bytes
    std::array<std::uint8_t, kRtcBytes> pending{};
    std::array<std::uint8_t, kRtcBytes> marks{};
  };

  Clock& Of(CDevice* device, std::uint16_t instance);
  // Null when the clock has never been written.
  const Clock* Find(CDevice* device, std::uint16_t instance) const;

  // The written value into the pending bytes and its marks; false when it does not fit.
  static bool Merge(Clock& clock, const pccc::PcccAddress& address, int dataType, const pccc::PcccValue& value,
                    const pccc::PcccDialect& dialect);
  // The block write of the clock over `lastRead` (its bytes as read) into `out`: its length, 0
  // when it cannot be built or does not fit. The clock is stale.
  static std::size_t Build(Clock& clock, const pccc::MessageHeader& header, const pccc::PcccAddress& address,
                           std::span<const std::uint8_t> lastRead, std::span<std::uint8_t> out);
  // The block write went through.
  static void Written(Clock& clock);
  // The bytes a member reads: pending where marked, else as read.
  static std::array<std::uint8_t, kRtcBytes> View(const Clock& clock, std::span<const std::uint8_t> lastRead);

 private:
  static void ClearIfStale(Clock& clock);

  std::vector<Clock> m_clocks;
};

// The width of a value of `dataType` in the clock's bytes.
std::size_t RtcValueWidth(int dataType);

}  // namespace nx::serlink
