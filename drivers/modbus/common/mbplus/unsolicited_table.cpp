/*
 * Matches pushed register writes to their senders and keeps one register image for each. FindOrAdd
 * gives a device its index, StoreUnsolicited finds the record by the routing inside the data, and
 * ReadImage and WriteImage reach the same image by index. Indexes stay valid because records are
 * only appended, but references into the table hold only under the lock, since an append may move
 * the records. Images never shrink, and Grow must run before an image is touched.
 */
#include "drivers/modbus/common/mbplus/unsolicited_table.h"

#include <algorithm>
#include <mutex>

#include "drivers/kit/text/text_cursor.h"
#include "drivers/modbus/common/mbplus/transaction.h"

namespace nx::mbplus {

std::optional<std::array<std::uint8_t, 5>> ParseUnsolicitedId(std::u16string_view id) {
  // RoutingOf also accepts DM paths, which are no unsolicited devices, so the first character is
  // checked here.
  if (id.empty() || (id[0] != u'S' && id[0] != u's' && id[0] != u'U' && id[0] != u'u')) return std::nullopt;
  const auto routing = RoutingOf(id);
  if (!routing) return std::nullopt;
  std::array<std::uint8_t, 5> values{};
  std::ranges::transform(*routing, values.begin(),
                         [](std::uint16_t value) { return static_cast<std::uint8_t>(value); });
  return values;
}

// Record 0 holds routing 1.0.0.0.0. The searches start at index 1, so neither an ID nor a write
// with that routing ends up in it.
CMbpUnsolicitedTable::CMbpUnsolicitedTable() { m_records.push_back({u"DS.1.0.0.0.0", u"DS.1.0.0.0.0", {1}, {}}); }

int CMbpUnsolicitedTable::FindOrAdd(std::u16string_view deviceId) {
  const std::u16string upper = nx::kit::UpperAscii(deviceId);
  std::lock_guard lock(m_lock);
  for (std::size_t i = 1; i < m_records.size(); ++i) {
    if (nx::kit::UpperAscii(m_records[i].id) == upper) return static_cast<int>(i);
  }
  const auto routing = ParseUnsolicitedId(deviceId);
  if (!routing) return -1;
  // The parse has shown that the ID is not empty, so substr(1) is valid: U.1.2 gets the master
  // path DM.1.2. The ID is kept as it was written, and upper case serves the comparison only.
  m_records.push_back({std::u16string(deviceId), u"DM" + std::u16string(deviceId.substr(1)), *routing, {}});
  return static_cast<int>(m_records.size() - 1);
}

void CMbpUnsolicitedTable::Grow(Record& record, std::size_t needed) {
  if (needed <= record.image.size()) return;
  // Rounds up past `needed`: 13 gives 128 and 128 already gives 256, while 65536 is held at 65536.
  // Callers must not ask for more than that, or the image would stay too short. New registers
  // start at 0.
  record.image.resize(std::min(needed / kImageStep * kImageStep + kImageStep, kLastRegister + 1), 0);
}

bool CMbpUnsolicitedTable::StoreUnsolicited(std::uint32_t start, std::uint32_t count,
                                            std::span<const std::uint8_t> data) {
  // The count is cut to what the data holds, so registerAt cannot read past its end.
  count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(data.size() / 2));
  if (count < 6 || start > kLastRegister) return false;
  const auto registerAt = [&](std::size_t i) { return static_cast<std::uint16_t>(data[2 * i] << 8 | data[2 * i + 1]); };
  std::lock_guard lock(m_lock);
  for (std::size_t i = 1; i < m_records.size(); ++i) {
    Record& record = m_records[i];
    bool match = true;
    // A routing register above 255 names no node: it never matches by its low byte.
    for (std::size_t k = 0; k < 5 && match; ++k) match = registerAt(k) == record.routing[k];
    if (!match) continue;
    // Five registers are routing and the rest is cut at the last register: 7 registers from 65535
    // leave 2 values, of which 1 is stored.
    const std::size_t stored = std::min<std::size_t>(count - 5, kLastRegister + 1 - start);
    Grow(record, start + stored);
    // The write's sixth register goes to `start` itself, so 8 registers from 10 fill 10 to 12.
    for (std::size_t k = 0; k < stored; ++k) record.image[start + k] = registerAt(5 + k);
    return true;
  }
  return false;
}

bool CMbpUnsolicitedTable::ReadImage(int index, std::uint32_t start, std::span<std::uint16_t> registers) {
  std::lock_guard lock(m_lock);
  if (index < 1 || static_cast<std::size_t>(index) >= m_records.size()) return false;
  // Must come before Grow, which stops at 65536 registers; a longer range would make the copy run
  // past the image.
  if (start + registers.size() > kLastRegister + 1) return false;
  Record& record = m_records[static_cast<std::size_t>(index)];
  // Registers that no write has reached yet are created here and read as 0.
  Grow(record, start + registers.size());
  std::copy_n(record.image.begin() + start, registers.size(), registers.begin());
  return true;
}

bool CMbpUnsolicitedTable::WriteImage(int index, std::uint32_t start, std::span<const std::uint16_t> registers) {
  std::lock_guard lock(m_lock);
  if (index < 1 || static_cast<std::size_t>(index) >= m_records.size()) return false;
  if (start + registers.size() > kLastRegister + 1) return false;
  Record& record = m_records[static_cast<std::size_t>(index)];
  // Growing may move the image's storage, so the iterator for the copy is taken afterwards.
  Grow(record, start + registers.size());
  std::copy(registers.begin(), registers.end(), record.image.begin() + start);
  return true;
}

std::size_t CMbpUnsolicitedTable::Count() {
  std::lock_guard lock(m_lock);
  // Record 0 is included, so the result is one more than the number of devices added.
  return m_records.size();
}

std::u16string CMbpUnsolicitedTable::MasterPath(int index) {
  std::lock_guard lock(m_lock);
  if (index < 0 || static_cast<std::size_t>(index) >= m_records.size()) return {};
  // Unlike the image calls, this one accepts index 0. The string is copied while the lock is held,
  // as an append could move the original.
  return m_records[static_cast<std::size_t>(index)].masterPath;
}

}  // namespace nx::mbplus
