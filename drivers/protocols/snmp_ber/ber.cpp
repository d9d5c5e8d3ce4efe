#include "drivers/protocols/snmp_ber/ber.h"

namespace nx::ber {

std::size_t LengthSize(std::size_t length) { return length < 0x80 ? 1 : length <= 0xFF ? 2 : 3; }

bool AppendLength(std::vector<std::uint8_t>& out, std::size_t length) {
  if (length > kLongestLength) return false;
  if (length < 0x80) {
    out.push_back(static_cast<std::uint8_t>(length));
  } else if (length <= 0xFF) {
    out.push_back(0x81);
    out.push_back(static_cast<std::uint8_t>(length));
  } else {
    out.push_back(0x82);
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(length & 0xFF));
  }
  return true;
}

bool AppendElement(std::vector<std::uint8_t>& out, std::uint8_t tag, std::span<const std::uint8_t> content) {
  if (content.size() > kLongestLength) return false;
  out.push_back(tag);
  AppendLength(out, content.size());
  out.insert(out.end(), content.begin(), content.end());
  return true;
}

void AppendUnsigned(std::vector<std::uint8_t>& out, std::uint8_t tag, std::uint64_t value) {
  std::uint8_t octets[9];
  std::size_t count = 0;
  do {
    octets[count++] = static_cast<std::uint8_t>(value & 0xFF);
    value >>= 8;
  } while (value != 0);
  if ((octets[count - 1] & 0x80) != 0) octets[count++] = 0x00;
  out.push_back(tag);
  out.push_back(static_cast<std::uint8_t>(count));
  while (count > 0) out.push_back(octets[--count]);
}

void AppendUnsigned32Bits(std::vector<std::uint8_t>& out, std::uint8_t tag, std::uint32_t value) {
  if (value < 0x80000000u) {
    AppendUnsigned(out, tag, value);
    return;
  }
  out.insert(out.end(), {tag, 0x04, static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                         static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

void AppendSigned(std::vector<std::uint8_t>& out, std::uint8_t tag, std::int64_t value) {
  std::uint8_t octets[8];
  const auto bits = static_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < 8; ++i) octets[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  // A leading octet that only repeats the sign of the next one is left out.
  std::size_t first = 0;
  while (first < 7 && ((octets[first] == 0x00 && (octets[first + 1] & 0x80) == 0) ||
                       (octets[first] == 0xFF && (octets[first + 1] & 0x80) != 0))) {
    ++first;
  }
  out.push_back(tag);
  out.push_back(static_cast<std::uint8_t>(8 - first));
  out.insert(out.end(), octets + first, octets + 8);
}

namespace {

void AppendArc(std::vector<std::uint8_t>& out, std::uint32_t arc) {
  std::uint8_t groups[5];
  std::size_t count = 0;
  do {
    groups[count++] = static_cast<std::uint8_t>(arc & 0x7F);
    arc >>= 7;
  } while (arc != 0);
  while (count > 1) out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
  out.push_back(groups[0]);
}

}  // namespace

bool AppendObjectIdContent(std::vector<std::uint8_t>& out, std::span<const std::uint32_t> arcs) {
  if (arcs.size() < 2 || arcs[0] > 2 || (arcs[0] < 2 && arcs[1] >= 40)) return false;
  if (arcs[0] == 2 && arcs[1] > 0xFFFFFFFFu - 80) return false;
  AppendArc(out, arcs[0] * 40 + arcs[1]);
  for (std::size_t i = 2; i < arcs.size(); ++i) AppendArc(out, arcs[i]);
  return true;
}

bool ReadLength(bytes::ByteReader& in, std::size_t& length) {
  bytes::ByteReader at = in;
  std::uint8_t first = 0;
  if (!at.u8(first)) return false;
  if (first < 0x80) {
    length = first;
  } else {
    const std::size_t count = first & 0x7F;
    if (count == 0 || count > 4) return false;
    std::size_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      std::uint8_t octet = 0;
      if (!at.u8(octet)) return false;
      value = value << 8 | octet;
    }
    length = value;
  }
  in = at;
  return true;
}

bool ReadHeader(bytes::ByteReader& in, std::uint8_t& tag, std::size_t& length) {
  bytes::ByteReader at = in;
  if (!at.u8(tag) || !ReadLength(at, length)) return false;
  in = at;
  return true;
}

bool ReadElement(bytes::ByteReader& in, std::uint8_t& tag, bytes::ByteReader& content) {
  bytes::ByteReader at = in;
  std::size_t length = 0;
  if (!ReadHeader(at, tag, length)) return false;
  bytes::ByteReader taken = at.take(length);
  if (!taken) return false;
  content = taken;
  in = at;
  return true;
}

std::uint64_t AccumulateUnsigned(bytes::ByteReader content) {
  std::uint64_t value = 0;
  std::uint8_t octet = 0;
  while (content.u8(octet)) value = value << 8 | octet;
  return value;
}

std::int64_t AccumulateSigned(bytes::ByteReader content) {
  std::uint8_t first = 0;
  if (!content.u8(first)) return 0;
  // The first octet's sign fills every bit above it; later octets shift in below.
  auto value = static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int8_t>(first)));
  std::uint8_t octet = 0;
  while (content.u8(octet)) value = value << 8 | octet;
  return static_cast<std::int64_t>(value);
}

bool ReadArcs(bytes::ByteReader content, std::size_t maxArcs, std::vector<std::uint32_t>& arcs) {
  std::uint32_t arc = 0;
  bool open = false;
  std::uint8_t octet = 0;
  while (content.u8(octet)) {
    arc = arc << 7 | (octet & 0x7F);
    open = (octet & 0x80) != 0;
    if (open) continue;
    if (arcs.size() >= maxArcs) return false;
    arcs.push_back(arc);
    arc = 0;
  }
  return !open;
}

}  // namespace nx::ber
