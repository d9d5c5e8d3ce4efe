/*
 * Answers S7 requests from byte arrays held in memory. RequestLength cuts the stream into packets;
 * Answer confirms a connection or passes a job on by its function code, and AckData frames the job
 * replies. SpanOf gives reads and writes the same start for an item. A request that cannot be
 * parsed yields no bytes, while an item outside its area gets an error code of its own and the
 * rest are still served. m_mutex guards the areas and the caller's reference.
 */
#include "tests/sim/s7/s7_device.h"

#include <algorithm>

#include "platform/bytes/byte_reader.h"

namespace nx::sim {
namespace {

constexpr std::uint8_t kDataBlockArea = 0x84;
constexpr std::uint8_t kNoSuchObject = 0x0A;
constexpr std::uint8_t kSuccess = 0xFF;
constexpr std::size_t kMessageAt = 7;  // TPKT and the data TPDU header

void PutBig16(Bytes& frame, std::size_t value) {
  frame.push_back(static_cast<std::uint8_t>(value >> 8));
  frame.push_back(static_cast<std::uint8_t>(value));
}

// An acknowledgement with data, in its data packet.
Bytes AckData(std::uint16_t reference, const Bytes& parameters, const Bytes& data, std::uint8_t errorClass = 0) {
  Bytes frame{0x03, 0x00, 0x00, 0x00, 0x02, 0xF0, 0x80, 0x32, 0x03, 0x00, 0x00};
  PutBig16(frame, reference);
  PutBig16(frame, parameters.size());
  PutBig16(frame, data.size());
  frame.push_back(errorClass);
  frame.push_back(0x00);
  frame.insert(frame.end(), parameters.begin(), parameters.end());
  frame.insert(frame.end(), data.begin(), data.end());
  // The packet length counts the whole frame, so it is filled in last: 19 header bytes, 2 of
  // parameters and 6 of data make 27, stored as 0x00 0x1B.
  frame[2] = static_cast<std::uint8_t>(frame.size() >> 8);
  frame[3] = static_cast<std::uint8_t>(frame.size());
  return frame;
}

std::uint16_t ReferenceOf(std::span<const std::uint8_t> request) {
  // The reference sits in bytes 11 and 12, so 13 bytes are needed; AnswerInstead passes requests
  // of unchecked length, and a shorter one counts as reference 0.
  return request.size() >= 13 ? static_cast<std::uint16_t>(request[11] << 8 | request[12]) : 0;
}

struct Item {
  std::uint8_t transportSize = 0;
  std::uint16_t count = 0;
  std::uint16_t dataBlock = 0;
  std::uint8_t area = 0;
  std::uint32_t address = 0;
};

bool ReadItem(bytes::ByteReader& r, Item& item) {
  std::uint8_t head[3];
  std::uint8_t address[3];
  if (!r.bytes(3, head) || !r.u8(item.transportSize) || !r.u16be(item.count) || !r.u16be(item.dataBlock) ||
      !r.u8(item.area) || !r.bytes(3, address)) {
    return false;
  }
  // The address is 24 bits, high byte first. For all areas but counters and timers it counts bits:
  // 0x000053 is 83, byte 10 bit 3.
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
  // Counters and timers are addressed by element number, not by bit: number 5 in area 0x1C, at 2
  // bytes each, starts at byte 10.
  if (IsCounterOrTimer(item.area)) {
    return {item.address * ElementBytes(item.area), item.count * ElementBytes(item.area)};
  }
  if (item.transportSize == 0x01) return {item.address / 8, 1};
  if (item.transportSize == 0x04) return {item.address / 8, item.count * 2u};
  return {item.address / 8, item.count};
}

}  // namespace

void S7DeviceCodec::SetArea(std::uint8_t area, std::uint16_t dataBlock, Bytes bytes) {
  std::lock_guard lock(m_mutex);
  // Only data blocks are told apart by number. Elsewhere the number becomes 0, here and in both
  // lookups, so whatever number an item carries finds the same area.
  m_areas[{area, area == kDataBlockArea ? dataBlock : 0}] = std::move(bytes);
}

Bytes S7DeviceCodec::Area(std::uint8_t area, std::uint16_t dataBlock) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_areas.find({area, area == kDataBlockArea ? dataBlock : 0});
  return it == m_areas.end() ? Bytes{} : it->second;
}

std::size_t S7DeviceCodec::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.size() < 4) return 0;
  const std::size_t length = static_cast<std::size_t>(input[2]) << 8 | input[3];
  // A packet shorter than its header cannot end: take the header alone.
  if (length < 4) return 4;
  // 0 tells the caller to keep the bytes and ask again when more have come.
  return input.size() >= length ? length : 0;
}

Frames S7DeviceCodec::Answer(std::span<const std::uint8_t> request) {
  if (request.size() >= 10 && request[5] == 0xE0) {
    // The confirm: our reference 0x000C, the caller's as destination, its TSAPs echoed.
    {
      // Kept for the ErrorTpdu fault, which has to name the connection's caller although later
      // requests do not carry this reference.
      std::lock_guard lock(m_mutex);
      m_callerReference = static_cast<std::uint16_t>(request[8] << 8 | request[9]);
    }
    Bytes confirm{0x03, 0x00, 0x00, 0x00, 0x00, 0xD0, request[8], request[9], 0x00, 0x0C, 0x00};
    confirm.insert(confirm.end(), request.begin() + std::min<std::size_t>(11, request.size()), request.end());
    confirm[3] = static_cast<std::uint8_t>(confirm.size());
    // The TPDU's length octet leaves out the 4-byte packet header and itself: a confirm of 22
    // bytes says 17.
    confirm[4] = static_cast<std::uint8_t>(confirm.size() - 5);
    return {confirm};
  }
  // The function code is byte 17, so 18 bytes are the least a job can have. This check also lets
  // ReadVar and WriteVar take their subspan from byte 18 on.
  if (request.size() < kMessageAt + 11 || request[5] != 0xF0 || request[7] != 0x32 || request[8] != 0x01) return {};
  const std::uint16_t reference = ReferenceOf(request);
  switch (request[kMessageAt + 10]) {
    case 0xF0:
      // The setup reply is fixed; what the caller proposed is not looked at.
      return {AckData(reference, {0xF0, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0xF0}, {})};
    case 0x04:
      return {ReadVar(request, reference)};
    case 0x05:
      return {WriteVar(request, reference)};
    default:
      return {};
  }
}

Bytes S7DeviceCodec::ReadVar(std::span<const std::uint8_t> request, std::uint16_t reference) {
  bytes::ByteReader r(request.subspan(kMessageAt + 11));
  std::uint8_t count = 0;
  if (!r.u8(count)) return {};
  Bytes data;
  for (std::uint8_t i = 0; i < count; ++i) {
    Item item;
    if (!ReadItem(r, item)) return {};
    const auto [start, bytes] = SpanOf(item);
    // Area copies the bytes under the lock, so this item's data stays whole even if the area is
    // replaced meanwhile.
    const Bytes area = Area(item.area, item.dataBlock);
    // An area never set comes back empty and fails like a range past the end: 4 bytes from byte 10
    // need an area of at least 14.
    if (area.empty() || start + bytes > area.size()) {
      data.insert(data.end(), {kNoSuchObject, 0x00, 0x00, 0x00});
      continue;
    }
    const bool octets = IsCounterOrTimer(item.area);
    data.insert(data.end(), {kSuccess, static_cast<std::uint8_t>(octets ? 0x09 : 0x04)});
    // Transport size 0x09 gives the length in bytes, 0x04 in bits: 4 bytes are sent as 4 or as 32.
    PutBig16(data, octets ? bytes : bytes * 8);
    data.insert(data.end(), area.begin() + static_cast<std::ptrdiff_t>(start),
                area.begin() + static_cast<std::ptrdiff_t>(start + bytes));
    // An item of odd length is padded so that the next one starts on an even offset; the last gets
    // no padding.
    if (bytes % 2 != 0 && i + 1 < count) data.push_back(0x00);
  }
  return AckData(reference, {0x04, count}, data);
}

Bytes S7DeviceCodec::WriteVar(std::span<const std::uint8_t> request, std::uint16_t reference) {
  bytes::ByteReader r(request.subspan(kMessageAt + 11));
  std::uint8_t count = 0;
  if (!r.u8(count)) return {};
  // The request lists all item addresses first and the values after them, so every address is read
  // before the first value.
  std::vector<Item> items(count);
  for (Item& item : items) {
    if (!ReadItem(r, item)) return {};
  }
  Bytes codes;
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::uint8_t reserved = 0;
    std::uint8_t transport = 0;
    std::uint16_t length = 0;
    if (!r.u8(reserved) || !r.u8(transport) || !r.u16be(length)) return {};
    // Bit lengths round up to whole bytes: 1 bit takes 1 byte, 12 bits take 2.
    const std::size_t bytes = transport == 0x09 ? length : (length + 7u) / 8u;
    Bytes value(bytes);
    if (!r.bytes(bytes, value.data())) return {};
    // The padding has to be skipped as ReadVar adds it, or the next value's header would be read
    // one byte early.
    if (bytes % 2 != 0 && i + 1 < items.size()) r.skip(1);
    const Item& item = items[i];
    const std::size_t start = SpanOf(item).first;
    std::lock_guard lock(m_mutex);
    const auto it = m_areas.find({item.area, item.area == kDataBlockArea ? item.dataBlock : 0});
    // The range runs for the bytes the value brought; the item gives only its start.
    if (it == m_areas.end() || start + bytes > it->second.size()) {
      codes.push_back(kNoSuchObject);
      continue;
    }
    if (item.transportSize == 0x01) {
      // A bit write changes its own bit and keeps the other seven: address 83 is byte 10 with mask
      // 0x08.
      const std::uint8_t mask = static_cast<std::uint8_t>(1u << (item.address % 8));
      it->second[start] = value[0] != 0 ? (it->second[start] | mask) : (it->second[start] & ~mask);
    } else {
      std::copy(value.begin(), value.end(), it->second.begin() + static_cast<std::ptrdiff_t>(start));
    }
    codes.push_back(kSuccess);
  }
  return AckData(reference, {0x05, count}, codes);
}

bool S7DeviceCodec::ShiftSequence(Bytes& frame, int delta) const {
  if (frame.size() < kMessageAt + 6 || frame[kMessageAt] != 0x32) return false;
  // The sum is cut to 16 bits, so 0xFFFF moved on by 1 becomes 0x0000.
  const auto reference = static_cast<std::uint16_t>((frame[11] << 8 | frame[12]) + delta);
  frame[11] = static_cast<std::uint8_t>(reference >> 8);
  frame[12] = static_cast<std::uint8_t>(reference);
  return true;
}

std::optional<Frames> S7DeviceCodec::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (kind == ErrorTpdu) {
    std::lock_guard lock(m_mutex);
    return Frames{{0x03, 0x00, 0x00, 0x09, 0x04, 0x70, static_cast<std::uint8_t>(m_callerReference >> 8),
                   static_cast<std::uint8_t>(m_callerReference), static_cast<std::uint8_t>(argument)}};
  }
  if (kind == ErrorClass) {
    // The error class goes out in an otherwise empty acknowledgement of 19 bytes that still
    // carries the request's reference, so the caller can match it.
    return Frames{AckData(ReferenceOf(request), {}, {}, static_cast<std::uint8_t>(argument))};
  }
  return std::nullopt;
}

bool S7DeviceCodec::ApplyOwnFault(int kind, int, std::span<const std::uint8_t>, Bytes& frame) const {
  if (kind != NotLastUnit || frame.size() < kMessageAt) return false;
  // AckData puts 0x80 here, the mark of a message's last data unit; without it the packet says
  // that more is to follow.
  frame[6] = 0x00;
  return true;
}

}  // namespace nx::sim
