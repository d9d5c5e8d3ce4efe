/*
 * Keeps the bytes of each area in m_areas and answers jobs on them. Serve steps the job counter,
 * checks the header and passes the message to ReadVar or WriteVar, which parse the item addresses
 * with ReadItem, place them with SpanOf and build the reply with AckMessage. An empty result from
 * either stands for a message cut short. m_mutex is not recursive, so a method holding it must not
 * call one that locks; jobs take it item by item, so other callers can get in between two items.
 */
#include "drivers/siemens/tests/sim/s7/s7_memory.h"

#include <algorithm>

#include "platform/bytes/byte_reader.h"

namespace nx::sim {
namespace {

constexpr std::uint8_t kDataBlockArea = 0x84;
constexpr std::uint8_t kNoSuchObject = 0x0A;
constexpr std::uint8_t kSuccess = 0xFF;

void PutBig16(Bytes& frame, std::size_t value) {
  frame.push_back(static_cast<std::uint8_t>(value >> 8));
  frame.push_back(static_cast<std::uint8_t>(value));
}

struct Item {
  std::uint8_t transportSize = 0;
  std::uint16_t count = 0;
  std::uint16_t dataBlock = 0;
  std::uint8_t area = 0;
  std::uint32_t address = 0;
};

// An item takes 12 bytes, of which the first three are read past without a check. False means the
// message ended inside it.
bool ReadItem(bytes::ByteReader& r, Item& item) {
  std::uint8_t head[3];
  std::uint8_t address[3];
  if (!r.bytes(3, head) || !r.u8(item.transportSize) || !r.u16be(item.count) || !r.u16be(item.dataBlock) ||
      !r.u8(item.area) || !r.bytes(3, address)) {
    return false;
  }
  item.address = static_cast<std::uint32_t>(address[0] << 16 | address[1] << 8 | address[2]);
  return true;
}

bool IsCounterOrTimer(std::uint8_t area) { return area >= 0x1C && area <= 0x20; }
std::size_t ElementBytes(std::uint8_t area) {
  if (area == 0x1C || area == 0x1D) return 2;
  if (area == 0x1E) return 3;
  return area == 0x1F || area == 0x20 ? 5 : 1;
}

// The item's first byte and byte count in its area.
std::pair<std::size_t, std::size_t> SpanOf(const Item& item) {
  // A counter or timer address is an element number: address 5 with count 2 in area 0x1C gives
  // start 10 and 4 bytes. In the other areas the address counts bits, hence the division by 8
  // below.
  if (IsCounterOrTimer(item.area)) {
    return {item.address * ElementBytes(item.area), item.count * ElementBytes(item.area)};
  }
  // A bit item covers the one byte that holds it, whatever its count says.
  if (item.transportSize == 0x01) return {item.address / 8, 1};
  if (item.transportSize == 0x04) return {item.address / 8, item.count * 2u};
  if (item.transportSize == 0x06) return {item.address / 8, item.count * 4u};
  return {item.address / 8, item.count};
}

// The job header, then the function and the item count.
constexpr std::size_t kItemsAt = 12;

}  // namespace

Bytes S7Memory::AckMessage(std::uint16_t reference, const Bytes& parameters, const Bytes& data,
                           std::uint8_t errorClass) {
  Bytes message{0x32, 0x03, 0x00, 0x00};
  PutBig16(message, reference);
  PutBig16(message, parameters.size());
  PutBig16(message, data.size());
  // These two bytes make the header 12 long, so the parameters start at 12 and not at 10 as in a
  // job.
  message.push_back(errorClass);
  message.push_back(0x00);
  message.insert(message.end(), parameters.begin(), parameters.end());
  message.insert(message.end(), data.begin(), data.end());
  return message;
}

std::uint16_t S7Memory::ReferenceOf(std::span<const std::uint8_t> message) {
  return message.size() >= 6 ? static_cast<std::uint16_t>(message[4] << 8 | message[5]) : 0;
}

void S7Memory::SetArea(std::uint8_t area, std::uint16_t dataBlock, Bytes bytes) {
  std::lock_guard lock(m_mutex);
  // Outside data blocks the number is replaced by 0, so that an area is found under whatever
  // number the caller gives.
  m_areas[{area, area == kDataBlockArea ? dataBlock : 0}] = std::move(bytes);
}

Bytes S7Memory::Area(std::uint8_t area, std::uint16_t dataBlock) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_areas.find({area, area == kDataBlockArea ? dataBlock : 0});
  // The copy can be read without the lock. An absent area looks the same as an empty one.
  return it == m_areas.end() ? Bytes{} : it->second;
}

void S7Memory::Put(std::uint8_t area, std::uint16_t dataBlock, std::size_t offset, const Bytes& bytes) {
  std::lock_guard lock(m_mutex);
  Bytes& stored = m_areas[{area, area == kDataBlockArea ? dataBlock : 0}];
  // A gap is filled with zeros: two bytes put at offset 6 of a 4-byte area leave bytes 4 and 5
  // zero.
  if (stored.size() < offset + bytes.size()) stored.resize(offset + bytes.size());
  std::copy(bytes.begin(), bytes.end(), stored.begin() + static_cast<std::ptrdiff_t>(offset));
}

void S7Memory::PutWord(std::uint8_t area, std::uint16_t dataBlock, std::size_t offset, std::uint16_t value) {
  Put(area, dataBlock, offset, {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

std::uint16_t S7Memory::Word(std::uint8_t area, std::uint16_t dataBlock, std::size_t offset) const {
  const Bytes bytes = Area(area, dataBlock);
  // A word that lies half past the end reads as 0 too.
  return bytes.size() < offset + 2 ? 0 : static_cast<std::uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

void S7Memory::CountJobsAt(std::uint8_t area, std::uint16_t dataBlock, std::uint32_t offset) {
  std::lock_guard lock(m_mutex);
  m_counter = Counter{.area = {area, dataBlock}, .offset = offset};
}

std::optional<Bytes> S7Memory::Serve(std::span<const std::uint8_t> message) {
  {
    // The lock ends with this block because ReadVar and WriteVar lock again.
    std::lock_guard lock(m_mutex);
    if (m_counter) {
      const auto it = m_areas.find(m_counter->area);
      // The first job finds 0 and the second 1. Without room for the word nothing is stored, yet
      // the count goes on.
      if (it != m_areas.end() && m_counter->offset + 2 <= it->second.size()) {
        it->second[m_counter->offset] = static_cast<std::uint8_t>(m_counter->served >> 8);
        it->second[m_counter->offset + 1] = static_cast<std::uint8_t>(m_counter->served);
      }
      ++m_counter->served;
    }
  }
  if (message.size() < kItemsAt || message[0] != 0x32 || message[1] != 0x01) return std::nullopt;
  const std::uint16_t reference = ReferenceOf(message);
  Bytes answer;
  if (message[10] == 0x04) answer = ReadVar(message, reference);
  if (message[10] == 0x05) answer = WriteVar(message, reference);
  // An acknowledgement has at least its 12 header bytes, so empty can stand for no answer.
  if (answer.empty()) return std::nullopt;
  return answer;
}

Bytes S7Memory::ReadVar(std::span<const std::uint8_t> message, std::uint16_t reference) {
  bytes::ByteReader r(message.subspan(kItemsAt - 1));
  std::uint8_t count = 0;
  if (!r.u8(count)) return {};
  Bytes data;
  for (std::uint8_t i = 0; i < count; ++i) {
    Item item;
    if (!ReadItem(r, item)) return {};
    const auto [start, bytes] = SpanOf(item);
    const Bytes area = Area(item.area, item.dataBlock);
    // An item that does not fit fails by itself, and the loop goes on with the next.
    if (area.empty() || start + bytes > area.size()) {
      data.insert(data.end(), {kNoSuchObject, 0x00, 0x00, 0x00});
      continue;
    }
    const bool octets = IsCounterOrTimer(item.area);
    data.insert(data.end(), {kSuccess, static_cast<std::uint8_t>(octets ? 0x09 : 0x04)});
    // The length is in bytes for counters and timers and in bits for the rest, where 2 bytes give
    // 16.
    PutBig16(data, octets ? bytes : bytes * 8);
    data.insert(data.end(), area.begin() + static_cast<std::ptrdiff_t>(start),
                area.begin() + static_cast<std::ptrdiff_t>(start + bytes));
    // The fill byte puts the next item's header on an even offset; the last item goes without.
    if (bytes % 2 != 0 && i + 1 < count) data.push_back(0x00);
  }
  return AckMessage(reference, {0x04, count}, data);
}

Bytes S7Memory::WriteVar(std::span<const std::uint8_t> message, std::uint16_t reference) {
  bytes::ByteReader r(message.subspan(kItemsAt - 1));
  std::uint8_t count = 0;
  if (!r.u8(count)) return {};
  // The addresses of all items come before the first value, so they are collected first.
  std::vector<Item> items(count);
  for (Item& item : items) {
    if (!ReadItem(r, item)) return {};
  }
  Bytes codes;
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::uint8_t reserved = 0;
    std::uint8_t transport = 0;
    std::uint16_t length = 0;
    // A message cut short here gets no answer, but the values already stored stay.
    if (!r.u8(reserved) || !r.u8(transport) || !r.u16be(length)) return {};
    // Lengths in bits round up to whole bytes: 1 takes one byte, 16 take two.
    const std::size_t bytes = transport == 0x09 ? length : (length + 7u) / 8u;
    Bytes value(bytes);
    if (!r.bytes(bytes, value.data())) return {};
    if (bytes % 2 != 0 && i + 1 < items.size()) r.skip(1);
    const Item& item = items[i];
    const std::size_t start = SpanOf(item).first;
    std::lock_guard lock(m_mutex);
    const auto it = m_areas.find({item.area, item.area == kDataBlockArea ? item.dataBlock : 0});
    // The size checked is that of the value sent, not the item's count. Unlike Put, a write does
    // not grow the area.
    if (it == m_areas.end() || start + bytes > it->second.size()) {
      codes.push_back(kNoSuchObject);
      continue;
    }
    if (item.transportSize == 0x01) {
      // Address 21 is bit 5 of byte 2, so the mask is 0x20 and the byte's other bits are kept.
      const std::uint8_t mask = static_cast<std::uint8_t>(1u << (item.address % 8));
      it->second[start] = value[0] != 0 ? (it->second[start] | mask) : (it->second[start] & ~mask);
    } else {
      std::copy(value.begin(), value.end(), it->second.begin() + static_cast<std::ptrdiff_t>(start));
    }
    codes.push_back(kSuccess);
  }
  return AckMessage(reference, {0x05, count}, codes);
}

}  // namespace nx::sim
