/*
 * Keeps a list of register images that masters find by address and unit and tags find by index.
 * Add fills the list, and Find and At look entries up under the list lock, which is released
 * before an image's guard is taken. Writes and masters' reads first call Grow, which takes and
 * releases the guard itself, and then take the guard again for the copy. That is sound because
 * images never shrink and entries are never removed before the table is destroyed.
 */
#include "drivers/modbus/drv_modbus_tcp/slave/mailbox_table.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>
#include <optional>

#include "drivers/protocols/modbus/pdu.h"

namespace nx::modbus_slave {
namespace {

// The longest key is "255.255.255.255.255": five times three digits and four periods, 19
// characters.
constexpr std::size_t kMaxKeyLength = 19;

struct MailboxKey {
  std::uint32_t address = 0;
  std::uint8_t unit = 0;
};

// "a.b.c.d.u": five numbers of 0..255 separated by periods.
std::optional<MailboxKey> ParseKey(std::u16string_view text) {
  if (text.empty() || text.size() > kMaxKeyLength) return std::nullopt;
  std::array<unsigned, 5> numbers{};
  std::size_t index = 0;
  bool digitSeen = false;
  for (const char16_t c : text) {
    if (c == u'.') {
      // A period must follow a digit, and a fifth period would move the index to 5, past the
      // array. "10..0.5.1" fails on the first test.
      if (!digitSeen || ++index == numbers.size()) return std::nullopt;
      digitSeen = false;
    } else if (c >= u'0' && c <= u'9') {
      numbers[index] = numbers[index] * 10 + static_cast<unsigned>(c - u'0');
      // Tested after each digit, so the number never exceeds 2559 and cannot overflow however many
      // digits follow.
      if (numbers[index] > 255) return std::nullopt;
      digitSeen = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digitSeen || index != numbers.size() - 1) return std::nullopt;
  return MailboxKey{numbers[0] << 24 | numbers[1] << 16 | numbers[2] << 8 | numbers[3],
                    static_cast<std::uint8_t>(numbers[4])};
}

std::uint32_t ImageRegisters(const std::vector<std::uint8_t>& image) {
  return static_cast<std::uint32_t>(image.size() / 2);
}

}  // namespace

// Every listed entry has an initialized guard, because Add lists an entry only after that
// succeeded. No thread may still be using an image.
MailboxTable::~MailboxTable() {
  for (auto& entry : m_entries) sync::SWMRGDelete(&entry->guard);
}

// Search and insertion share one hold of the lock, so two callers with the same key get the same
// index. The index stays valid for the table's life, as entries are only appended.
int MailboxTable::Add(std::u16string_view key) {
  const std::optional<MailboxKey> parsed = ParseKey(key);
  if (!parsed) return -1;
  std::lock_guard lock(m_lock);
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i]->key == key) return static_cast<int>(i);
  }
  auto entry = std::make_unique<Entry>();
  // On failure the new entry is dropped and the list is unchanged, so a later call with the same
  // key can try again.
  if (!sync::SWMRGInitialize(&entry->guard, nullptr)) return -1;
  entry->key.assign(key);
  entry->address = parsed->address;
  entry->unit = parsed->unit;
  m_entries.push_back(std::move(entry));
  return static_cast<int>(m_entries.size() - 1);
}

// The pointer is used after the lock is released. The list holds pointers to the entries, so its
// growth does not move them, and address and unit do not change once listed.
MailboxTable::Entry* MailboxTable::Find(std::uint32_t address, std::uint8_t unit) {
  std::lock_guard lock(m_lock);
  for (auto& entry : m_entries) {
    if (entry->address == address && entry->unit == unit) return entry.get();
  }
  return nullptr;
}

// The range test also covers the -1 that Add returns for a bad key.
MailboxTable::Entry* MailboxTable::At(int entry) {
  std::lock_guard lock(m_lock);
  if (entry < 0 || static_cast<std::size_t>(entry) >= m_entries.size()) return nullptr;
  return m_entries[static_cast<std::size_t>(entry)].get();
}

// The caller must not hold the entry's guard, since it is taken for writing here.
bool MailboxTable::Grow(Entry& entry, std::uint32_t end) {
  if (end > kMaxImageRegisters) return false;
  // One register more than the range needs, rounded up to the next multiple of the growth
  // step above it, within the largest image.
  const std::uint32_t needed = std::min(end + 1, kMaxImageRegisters);
  sync::WriteLock write(entry.guard);
  if (ImageRegisters(entry.image) >= needed) return true;
  // An end of 10 needs 11 registers and gives 128; an end of 127 needs 128 and gives 256. For an
  // end of 65536 the rounding gives 65664, which the minimum cuts back to 65536.
  const std::uint32_t size = std::min(kMaxImageRegisters, (needed / kImageGrowth + 1) * kImageGrowth);
  try {
    // Old registers keep their values and new ones start at 0. If memory runs out, the image stays
    // as it was.
    entry.image.resize(2 * std::size_t{size}, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

std::uint8_t MailboxTable::Read(std::uint32_t address, std::uint8_t unit, std::uint16_t start,
                                std::span<std::uint16_t> registers) {
  Entry* entry = Find(address, unit);
  if (entry == nullptr) return kNotAMailboxDevice;
  // A master's read grows the image too, so registers nobody has written read as 0. Ten registers
  // from 65530 would end at 65540 and are refused.
  if (!Grow(*entry, std::uint32_t{start} + static_cast<std::uint32_t>(registers.size()))) {
    return modbus::exception::kServerDeviceFailure;
  }
  sync::ReadLock read(entry->guard);
  for (std::size_t i = 0; i < registers.size(); ++i) {
    const std::size_t at = 2 * (start + i);
    registers[i] = static_cast<std::uint16_t>(entry->image[at] << 8 | entry->image[at + 1]);
  }
  return 0;
}

std::uint8_t MailboxTable::Write(std::uint32_t address, std::uint8_t unit, std::uint16_t start,
                                 std::span<const std::uint16_t> registers) {
  Entry* entry = Find(address, unit);
  if (entry == nullptr) return kNotAMailboxDevice;
  if (!Grow(*entry, std::uint32_t{start} + static_cast<std::uint32_t>(registers.size()))) {
    return modbus::exception::kServerDeviceFailure;
  }
  // One hold of the guard covers the whole range, so a reader sees all of these registers changed
  // or none.
  sync::WriteLock write(entry->guard);
  for (std::size_t i = 0; i < registers.size(); ++i) {
    const std::size_t at = 2 * (start + i);
    entry->image[at] = static_cast<std::uint8_t>(registers[i] >> 8);
    entry->image[at + 1] = static_cast<std::uint8_t>(registers[i]);
  }
  return 0;
}

bool MailboxTable::ReadImage(int index, std::uint32_t start, std::span<std::uint8_t> wire) {
  Entry* entry = At(index);
  if (entry == nullptr) return false;
  sync::ReadLock read(entry->guard);
  const std::size_t from = 2 * std::size_t{start};
  // Unlike a master's read, this does not grow the image. With 128 registers (256 bytes), 4 bytes
  // from register 126 end at 256 and pass; 6 bytes end at 258 and fail.
  if (from + wire.size() > entry->image.size()) return false;
  std::copy_n(entry->image.begin() + static_cast<std::ptrdiff_t>(from), wire.size(), wire.begin());
  return true;
}

bool MailboxTable::UpdateImage(int index, std::uint32_t start, std::uint32_t count, const ImageChange& change) {
  Entry* entry = At(index);
  if (entry == nullptr || !Grow(*entry, start + count)) return false;
  sync::WriteLock write(entry->guard);
  // The span covers just the requested registers and is good only during the call, because a later
  // Grow may move the image's storage.
  return change(std::span<std::uint8_t>(entry->image).subspan(2 * std::size_t{start}, 2 * std::size_t{count}));
}

// A new entry also gives 0 until its first Grow.
std::uint32_t MailboxTable::ImageSize(int index) {
  Entry* entry = At(index);
  if (entry == nullptr) return 0;
  sync::ReadLock read(entry->guard);
  return ImageRegisters(entry->image);
}

}  // namespace nx::modbus_slave
