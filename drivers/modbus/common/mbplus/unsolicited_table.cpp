#include "drivers/modbus/common/mbplus/unsolicited_table.h"

#include <algorithm>
#include <mutex>

#include "drivers/kit/text/text_cursor.h"

namespace mbplus {

std::optional<std::array<std::uint8_t, 5>> ParseUnsolicitedId(std::u16string_view id) {
  nx::kit::TextCursor cursor(id);
  if (!cursor.TakeNoCase(u'S') && !cursor.TakeNoCase(u'U')) return std::nullopt;
  std::array<std::uint8_t, 5> routing{};
  for (std::size_t i = 0; i < routing.size(); ++i) {
    if (!cursor.Take(u'.')) {
      if (i == 0) return std::nullopt;
      break;
    }
    const auto value = cursor.Number({.base = 10, .cap = 256});
    if (!value || *value > 255) return std::nullopt;
    routing[i] = static_cast<std::uint8_t>(*value);
  }
  if (!cursor.AtEnd()) return std::nullopt;
  return routing;
}

CMbpUnsolicitedTable::CMbpUnsolicitedTable() { m_records.push_back({u"DS.1.0.0.0.0", u"DS.1.0.0.0.0", {1}, {}}); }

int CMbpUnsolicitedTable::FindOrAdd(std::u16string_view deviceId) {
  const std::u16string upper = nx::kit::UpperAscii(deviceId);
  std::lock_guard lock(m_lock);
  for (std::size_t i = 1; i < m_records.size(); ++i) {
    if (nx::kit::UpperAscii(m_records[i].id) == upper) return static_cast<int>(i);
  }
  const auto routing = ParseUnsolicitedId(deviceId);
  if (!routing) return -1;
  m_records.push_back({std::u16string(deviceId), u"DM" + std::u16string(deviceId.substr(1)), *routing, {}});
  return static_cast<int>(m_records.size() - 1);
}

void CMbpUnsolicitedTable::Grow(Record& record, std::size_t needed) {
  if (needed <= record.image.size()) return;
  record.image.resize(std::min(needed / kImageStep * kImageStep + kImageStep, kLastRegister + 1), 0);
}

bool CMbpUnsolicitedTable::StoreUnsolicited(std::uint32_t start, std::uint32_t count,
                                            std::span<const std::uint8_t> data) {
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
    const std::size_t stored = std::min<std::size_t>(count - 5, kLastRegister + 1 - start);
    Grow(record, start + stored);
    for (std::size_t k = 0; k < stored; ++k) record.image[start + k] = registerAt(5 + k);
    return true;
  }
  return false;
}

bool CMbpUnsolicitedTable::ReadImage(int index, std::uint32_t start, std::span<std::uint16_t> registers) {
  std::lock_guard lock(m_lock);
  if (index < 1 || static_cast<std::size_t>(index) >= m_records.size()) return false;
  if (start + registers.size() > kLastRegister + 1) return false;
  Record& record = m_records[static_cast<std::size_t>(index)];
  Grow(record, start + registers.size());
  std::copy_n(record.image.begin() + start, registers.size(), registers.begin());
  return true;
}

std::size_t CMbpUnsolicitedTable::Count() {
  std::lock_guard lock(m_lock);
  return m_records.size();
}

std::u16string CMbpUnsolicitedTable::MasterPath(int index) {
  std::lock_guard lock(m_lock);
  if (index < 0 || static_cast<std::size_t>(index) >= m_records.size()) return {};
  return m_records[static_cast<std::size_t>(index)].masterPath;
}

}  // namespace mbplus
