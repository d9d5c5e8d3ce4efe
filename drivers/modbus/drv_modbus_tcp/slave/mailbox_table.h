// The register images of mailbox devices: remote masters write into and read from the image of
// the mailbox device that has their IPv4 address and unit identifier, and the device's tags
// read (and may write) the same image. Each image has its own single-writer/multiple-reader
// guard; entries live as long as the table.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "platform/sync/swmr_guard.h"

namespace nx::modbus_slave {

// The answer to a master whose address and unit match no mailbox device. It never goes on the
// wire: the server answers such a master with exception 4 and closes its connection.
inline constexpr std::uint8_t kNotAMailboxDevice = 0xFF;

// Images hold at most this many registers and grow in steps of kImageGrowth.
inline constexpr std::uint32_t kMaxImageRegisters = 65536;
inline constexpr std::uint32_t kImageGrowth = 128;

class MailboxTable {
 public:
  MailboxTable() = default;
  ~MailboxTable();
  MailboxTable(const MailboxTable&) = delete;
  MailboxTable& operator=(const MailboxTable&) = delete;

  // The entry of a device's target text "a.b.c.d.u" (added when new); -1 when the text is no
  // such key.
  int Add(std::u16string_view key);

  // A master's read or write of the image of (address, unit), address in host byte order.
  // Returns 0 when done, kNotAMailboxDevice when no device has that address and unit, or
  // modbus::exception::kServerDeviceFailure when the image cannot grow to the range.
  std::uint8_t Read(std::uint32_t address, std::uint8_t unit, std::uint16_t start, std::span<std::uint16_t> registers);
  std::uint8_t Write(std::uint32_t address, std::uint8_t unit, std::uint16_t start,
                     std::span<const std::uint16_t> registers);

  // A tag's access to an entry's image, as wire bytes (registers high byte first). Reads fail
  // for an unknown entry or a range the image does not hold.
  bool ReadImage(int entry, std::uint32_t start, std::span<std::uint8_t> wire);
  // A tag's write: grows the image to hold `count` registers from `start`, then lets `change`
  // rewrite them, all under the image's guard for writing (so a read-modify-write of a register
  // loses no master's write). False for an unknown entry, an image that cannot grow, or when
  // `change` fails.
  using ImageChange = std::function<bool(std::span<std::uint8_t> wire)>;
  bool UpdateImage(int entry, std::uint32_t start, std::uint32_t count, const ImageChange& change);

  // Registers the entry's image holds (0 for an unknown entry).
  std::uint32_t ImageSize(int entry);

 private:
  struct Entry {
    sync::SWMRG guard;
    std::u16string key;
    std::uint32_t address = 0;  // host byte order
    std::uint8_t unit = 0;
    std::vector<std::uint8_t> image;  // registers high byte first
  };

  Entry* Find(std::uint32_t address, std::uint8_t unit);
  Entry* At(int entry);
  // Grows the image to hold registers up to `end` (exclusive); false when it cannot.
  static bool Grow(Entry& entry, std::uint32_t end);

  // A leaf lock over the list of entries: a tag's parse adds under the scan tag table, the
  // server's threads look up; no image's guard is taken under it.
  sync::OrderedMutex m_lock{sync::LockLevel::kDriverLeaf};
  std::vector<std::unique_ptr<Entry>> m_entries;
};

}  // namespace nx::modbus_slave
