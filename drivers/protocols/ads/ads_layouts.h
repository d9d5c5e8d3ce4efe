// The data layouts carried inside ADS reads and read-writes: the sum commands' sub-request
// headers and replies, the symbol entry (of a symbol information request and of the symbol
// upload), the data-type entry of the data-type upload and the upload information. Every
// parse checks each count and length against the bytes there are (and a sum reply against the
// sub-requests it answers) before use. Pure code; numbers are little-endian.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drivers/protocols/ads/ams_frames.h"

namespace nx::ads {

// One sub-request of a sum command: a sum read uses the read length, a sum write the write
// length, a sum read-write both.
struct SumSubRequest {
  std::uint32_t group = 0;
  std::uint32_t offset = 0;
  std::uint32_t readLength = 0;
  std::uint32_t writeLength = 0;
  bool operator==(const SumSubRequest&) const = default;
};

// The write data of a sum command of index group `group` (kGroupSumRead, kGroupSumWrite or
// kGroupSumReadWrite): the headers, then the write data of all sub-requests in order.
AmsBytes SumRequestData(std::uint32_t group, std::span<const SumSubRequest> subs, std::span<const std::uint8_t> data);
// The read length a sum command's reply takes at most.
std::uint32_t SumReplyLength(std::uint32_t group, std::span<const SumSubRequest> subs);

// A sum command's sub-requests and the write data of each, from its index offset (the count)
// and its write data; nothing when the lengths do not add up to the bytes there are.
struct SumRequest {
  std::vector<SumSubRequest> subs;
  std::vector<std::span<const std::uint8_t>> data;  // per sub-request (empty for a sum read)
};
std::optional<SumRequest> ParseSumRequest(std::uint32_t group, std::uint32_t count, std::span<const std::uint8_t> data);

// What one sub-request got: its ADS error code and, for reads, its data.
struct SumResult {
  std::uint32_t error = 0;
  AmsBytes data;
};
// A sum command's reply: error codes (with returned lengths for a read-write), then the data.
// A sum read gives each sub-request its full read length (zeros where it failed).
AmsBytes SumReplyData(std::uint32_t group, std::span<const SumSubRequest> subs, std::span<const SumResult> results);
// The reply to `subs` taken apart; nothing when it is shorter than they ask or a read-write's
// returned length exceeds its read length or the bytes there are.
std::optional<std::vector<SumResult>> ParseSumReply(std::uint32_t group, std::span<const SumSubRequest> subs,
                                                    std::span<const std::uint8_t> reply);

// A symbol as its entry describes it.
struct SymbolEntry {
  std::uint32_t group = 0;
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
  std::uint32_t dataType = 0;  // the ADS data type code
  std::uint32_t flags = 0;
  std::string name;
  std::string type;
  std::string comment;
  bool operator==(const SymbolEntry&) const = default;
};
AmsBytes SymbolEntryBytes(const SymbolEntry& symbol);
// The entry at the start of `bytes`; nothing when its length, or a text and its zero, lies
// beyond it or beyond the bytes there are.
std::optional<SymbolEntry> ParseSymbolEntry(std::span<const std::uint8_t> bytes);

// A data type as its upload entry describes it: arrays with their dimensions, structures with
// their members (entries of their own, at their offsets within the parent).
struct ArrayDimension {
  std::int32_t lowerBound = 0;
  std::uint32_t elements = 0;
  bool operator==(const ArrayDimension&) const = default;
};
struct DataTypeEntry {
  std::uint32_t size = 0;
  std::uint32_t offset = 0;
  std::uint32_t dataType = 0;
  std::uint32_t flags = 0;
  std::string name{};
  std::string type{};
  std::string comment{};
  std::vector<ArrayDimension> dimensions{};
  std::vector<DataTypeEntry> members{};
  bool operator==(const DataTypeEntry&) const = default;
};
AmsBytes DataTypeEntryBytes(const DataTypeEntry& dataType);
// Sub-items nest at most this deep below an uploaded data type.
inline constexpr int kMaxDataTypeNesting = 16;
// The entry at the start of `bytes`, its sub-items included; nothing when its length, a text
// and its zero, the dimension pairs or a sub-item lie beyond it or beyond the bytes there are,
// or when sub-items nest deeper than kMaxDataTypeNesting.
std::optional<DataTypeEntry> ParseDataTypeEntry(std::span<const std::uint8_t> bytes);

// The entries of an upload block, walked by their lengths up to an entry length of 0 or the
// end of the block; nothing when an entry length is shorter than its own length field or
// reaches past the block.
std::optional<std::vector<std::span<const std::uint8_t>>> SplitUploadBlock(std::span<const std::uint8_t> block);

// The upload information (index group kGroupSymbolUploadInfo2): the two blocks' counts and
// lengths and two further counts.
inline constexpr std::uint32_t kUploadInfoBytes = 24;
struct UploadInfo {
  std::uint32_t symbolCount = 0;
  std::uint32_t symbolLength = 0;
  std::uint32_t dataTypeCount = 0;
  std::uint32_t dataTypeLength = 0;
  std::uint32_t extraCount = 0;
  std::uint32_t extraLength = 0;
  bool operator==(const UploadInfo&) const = default;
};
AmsBytes UploadInfoBytes(const UploadInfo& info);
std::optional<UploadInfo> ParseUploadInfo(std::span<const std::uint8_t> bytes);

}  // namespace nx::ads
