#include "drivers/protocols/ge/srtp_symbols.h"

#include <algorithm>
#include <bit>

#include "drivers/protocols/ge/srtp_header.h"

namespace nx::protocols::ge {
namespace {

constexpr std::size_t kBlocksOffset = 104;
constexpr std::uint8_t kKnownVariable = 0x19;
constexpr std::uint8_t kBitVariable = 0x1F;
constexpr std::uint8_t kByteVariable = 0x21;

struct SymbolService {
  std::uint8_t service;  // byte 50
  std::uint8_t request;  // byte 58
  std::uint16_t field80;
  std::uint16_t field88;
  std::uint16_t field92;
};

// The header and the fixed part up to byte 103 of a symbol request of `total` bytes.
SrtpFrame SymbolFrame(const SymbolService& s, std::size_t total) {
  const auto text = static_cast<std::uint16_t>(total - kSrtpHeaderBytes);
  const SrtpHeader h = SrtpLongHeader(0x00, 0x00, s.service, text);
  SrtpFrame frame(total, 0);
  std::copy(h.begin(), h.end(), frame.begin());
  frame[56] = 0x02;
  frame[58] = s.request;
  std::fill_n(frame.begin() + 64, 4, 0xFF);
  PutSrtpWord(frame, 80, s.field80);
  PutSrtpWord(frame, 84, text);
  PutSrtpWord(frame, 88, s.field88);
  PutSrtpWord(frame, 92, s.field92);
  return frame;
}

// A block of the request's text: 01 00, the length and the bytes.
void PutBlock(SrtpFrame& frame, std::size_t& at, std::string_view bytes) {
  PutSrtpWord(frame, at, 0x0001);
  PutSrtpWord(frame, at + 2, static_cast<std::uint16_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), frame.begin() + static_cast<std::ptrdiff_t>(at + 4));
  at += 4 + bytes.size();
}

std::string Zeroed(std::string_view text) {
  std::string zeroed(text);
  zeroed.push_back('\0');
  return zeroed;
}

std::uint8_t Kind(bool bits) { return bits ? kBitVariable : kByteVariable; }

}  // namespace

SrtpFrame BuildSrtpLocationRequest() {
  SrtpFrame frame = SymbolFrame({0x7E, 0x7E, 10, 48, 58}, 124);
  std::size_t at = kBlocksOffset;
  PutBlock(frame, at, std::string_view("/ram/\0", 6));
  PutBlock(frame, at, std::string_view("\0\0\0\0", 4));
  return frame;
}

std::optional<std::string> ParseSrtpLocationReply(std::span<const std::uint8_t> data) {
  constexpr std::size_t kNameStart = 93;
  if (data.size() < 89 || data.back() != 0) return std::nullopt;
  const std::size_t n = data[86];
  const std::size_t end = 86 + n;  // the slash behind the name
  if (data.size() < n + 87 || end <= kNameStart || end >= data.size()) return std::nullopt;
  if (data[92] != '/' || data[end] != '/') return std::nullopt;
  const std::size_t length = end - kNameStart;
  if (length > kSrtpMaxDirectoryName) return std::nullopt;
  std::string name(data.begin() + kNameStart, data.begin() + static_cast<std::ptrdiff_t>(end));
  if (name.find('\0') != std::string::npos) return std::nullopt;
  return name;
}

std::optional<SrtpFrame> BuildSrtpLookupRequest(std::string_view directory, std::span<const std::string> names) {
  const std::string path = Zeroed("/ram/" + std::string(directory) + "/logic/PUBLISHED.PVT");
  std::vector<std::string> sent;
  sent.reserve(names.size());
  std::size_t total = kBlocksOffset + 4 + path.size() + 4;
  for (const std::string& name : names) {
    const bool fits = !name.empty() && name.size() <= kSrtpMaxSymbolName && name.find('\0') == std::string::npos;
    sent.push_back(Zeroed(fits ? std::string_view(name) : std::string_view()));
    total += 4 + sent.back().size();
  }
  if (total > kSrtpMaxRequestBytes || names.size() > 0xFFFF) return std::nullopt;
  const std::size_t countBlock = kBlocksOffset + 4 + path.size();
  SrtpFrame frame = SymbolFrame({0x6E, 0x7E, 4, 48, static_cast<std::uint16_t>(countBlock - kSrtpHeaderBytes)}, total);
  std::size_t at = kBlocksOffset;
  PutBlock(frame, at, path);
  PutSrtpWord(frame, at, 0x0001);
  PutSrtpWord(frame, at + 2, static_cast<std::uint16_t>(names.size()));
  at += 4;
  for (const std::string& name : sent) PutBlock(frame, at, name);
  return frame;
}

std::optional<SrtpLookupReply> ParseSrtpLookupReply(std::span<const std::uint8_t> data, std::size_t names) {
  if (data.size() < 80) return std::nullopt;
  const std::size_t count = SrtpWordAt(data, 54);
  if (count != names || data.size() < kSrtpLookupRecordsOffset + kSrtpSymbolRecordBytes * count) return std::nullopt;
  SrtpLookupReply reply;
  reply.version = SrtpLongAt(data, 50);
  reply.records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto r = data.subspan(kSrtpLookupRecordsOffset + kSrtpSymbolRecordBytes * i, kSrtpSymbolRecordBytes);
    SrtpSymbolRecord record;
    record.known = r[0] == kKnownVariable && (r[1] == kBitVariable || r[1] == kByteVariable);
    record.bitVariable = r[1] == kBitVariable;
    record.bitNumber = r[3] == 0 ? 0 : static_cast<std::uint8_t>(std::bit_width(r[3]) - 1);
    record.address = SrtpLongAt(r, 4);
    record.length = SrtpWordAt(r, 8);
    record.type = r[12];
    record.rows = SrtpWordAt(r, 16);
    record.columns = SrtpWordAt(r, 18);
    reply.records.push_back(record);
  }
  return reply;
}

SrtpFrame BuildSrtpSymbolRead(const SrtpSymbolSpan& span) {
  SrtpFrame frame = SymbolFrame({0x6B, 0x6B, 26, 0, 48}, 130);
  PutSrtpWord(frame, 104, 0x0001);
  PutSrtpWord(frame, 110, 0x0001);
  PutSrtpLong(frame, 114, span.version);
  frame[118] = kKnownVariable;
  frame[119] = Kind(span.bits);
  frame[121] = span.bits ? 1 : 0;
  PutSrtpLong(frame, 122, span.start);
  PutSrtpWord(frame, 126, span.length);
  return frame;
}

std::optional<SrtpFrame> BuildSrtpSymbolWrite(std::span<const SrtpSymbolItem> items,
                                              std::span<const std::uint8_t> values) {
  constexpr std::size_t kItemsOffset = 112;
  constexpr std::size_t kItemBytes = 16;
  const std::size_t valuesAt = kItemsOffset + kItemBytes * items.size() + 2;
  const std::size_t total = valuesAt + values.size();
  if (total > kSrtpMaxRequestBytes) return std::nullopt;
  SrtpFrame frame = SymbolFrame({0x6F, 0x6F, 0, 0, 48}, total);
  frame[104] = 0x01;
  PutSrtpWord(frame, 110, static_cast<std::uint16_t>(items.size()));
  std::size_t at = kItemsOffset;
  for (const SrtpSymbolItem& item : items) {
    PutSrtpLong(frame, at + 2, item.version);
    frame[at + 6] = kKnownVariable;
    frame[at + 7] = Kind(item.bitVariable);
    frame[at + 9] = item.bitVariable ? static_cast<std::uint8_t>(1u << (item.bitNumber & 7)) : 0;
    PutSrtpLong(frame, at + 10, item.address);
    PutSrtpWord(frame, at + 14, item.length);
    at += kItemBytes;
  }
  std::copy(values.begin(), values.end(), frame.begin() + static_cast<std::ptrdiff_t>(valuesAt));
  return frame;
}

}  // namespace nx::protocols::ge
