// The SRTP frames of a controller's published variables: the location request, whose reply
// names the directory of the published table; the lookup of names in the table file
// "/ram/<directory>/logic/PUBLISHED.PVT", whose reply gives the table's version and one
// 24-byte record per name; and the reads and writes of variables by their addresses. The
// replies are checked against their buffer and request, record by record, before any field is
// taken. Pure code: no socket or clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/protocols/ge/srtp_frames.h"

namespace nx::protocols::ge {

inline constexpr std::size_t kSrtpMaxDirectoryName = 64;
// A name longer than this goes as an empty name (the controller then knows no such variable).
inline constexpr std::size_t kSrtpMaxSymbolName = 256;
inline constexpr std::size_t kSrtpSymbolRecordBytes = 24;
inline constexpr std::size_t kSrtpLookupRecordsOffset = 56;
// The text a name adds to a lookup request beyond its characters: its block head and zero.
inline constexpr std::size_t kSrtpLookupNameOverhead = 4;

// Controller type codes of published variables.
enum SrtpSymbolType : std::uint8_t {
  kSymbolBool = 0,
  kSymbolDint = 1,
  kSymbolByte = 13,
  kSymbolInt = 14,
  kSymbolUdint = 18,
  kSymbolString = 24,
  kSymbolUint = 25,
  kSymbolWord = 26,
  kSymbolReal = 27,
};

SrtpFrame BuildSrtpLocationRequest();
// The directory name the location reply's data gives; none when the reply does not hold one.
std::optional<std::string> ParseSrtpLocationReply(std::span<const std::uint8_t> data);

// `names` are ANSI; one empty or longer than kSrtpMaxSymbolName goes as the zero byte alone.
// None when the request would pass the largest one.
std::optional<SrtpFrame> BuildSrtpLookupRequest(std::string_view directory, std::span<const std::string> names);

struct SrtpSymbolRecord {
  bool known = false;        // a variable of the table, of bits or of bytes
  bool bitVariable = false;  // its address counts bits
  std::uint8_t bitNumber = 0;
  std::uint32_t address = 0;
  std::uint16_t length = 0;
  std::uint8_t type = 0;
  std::uint16_t rows = 0;  // first array dimension
  std::uint16_t columns = 0;
};
struct SrtpLookupReply {
  std::uint32_t version = 0;
  std::vector<SrtpSymbolRecord> records;  // in the order of the names
};
// None unless the reply holds exactly one record for each of `names` names.
std::optional<SrtpLookupReply> ParseSrtpLookupReply(std::span<const std::uint8_t> data, std::size_t names);

// A span of variables read in one request: bytes, or bits (`length` counting bits).
struct SrtpSymbolSpan {
  std::uint32_t version = 0;
  bool bits = false;
  std::uint32_t start = 0;
  std::uint16_t length = 0;
};
SrtpFrame BuildSrtpSymbolRead(const SrtpSymbolSpan& span);

struct SrtpSymbolItem {
  std::uint32_t version = 0;
  bool bitVariable = false;
  std::uint8_t bitNumber = 0;
  std::uint32_t address = 0;
  std::uint16_t length = 0;
};
// `values` are the items' values one after another. None when the request would pass the
// largest one.
std::optional<SrtpFrame> BuildSrtpSymbolWrite(std::span<const SrtpSymbolItem> items,
                                              std::span<const std::uint8_t> values);

}  // namespace nx::protocols::ge
