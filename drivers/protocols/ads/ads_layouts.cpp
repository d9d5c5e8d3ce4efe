/*
 * Builds and reads the little-endian layouts of ADS sum commands, symbol and data type entries and
 * upload info. Each builder has a parser that walks the same fields in the same order, so a layout
 * change has to be made in both. The sum functions pick their header and result fields by the
 * command's group. Symbol and data type entries begin with their own length, which EntryBytes
 * checks before anything else is read. Parsers return nullopt when the lengths do not add up.
 */
#include "drivers/protocols/ads/ads_layouts.h"

#include <algorithm>

#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::ads {
namespace {

using bytes::ByteReader;
using bytes::ByteWriter;

// Both tests work by exclusion, so these helpers are meant for the three sum groups only: a
// read-write passes both, a sum read or a sum write just one.
bool HasRead(std::uint32_t group) { return group != kGroupSumWrite; }
bool HasWrite(std::uint32_t group) { return group != kGroupSumRead; }
// A header's fields: group, offset and one length, or both lengths for a read-write.
std::size_t HeaderBytes(std::uint32_t group) { return group == kGroupSumReadWrite ? 16 : 12; }
// A reply's fields per sub-request ahead of the data: the error code, and a returned length
// for a read-write.
std::size_t ResultBytes(std::uint32_t group) { return group == kGroupSumReadWrite ? 8 : 4; }

// The extra byte is the terminating zero that c_str() guarantees; the length fields written
// elsewhere leave it out.
void WriteText(ByteWriter& out, const std::string& text) { out.bytes(text.c_str(), text.size() + 1); }

// A text of `length` bytes and its zero.
bool ReadText(ByteReader& in, std::uint16_t length, std::string& text) {
  // A length of 3 takes four bytes, and the fourth has to be zero before it is dropped. On failure
  // the text may already have been changed.
  text.resize(std::size_t{length} + 1);
  if (!in.bytes(text.size(), text.data()) || text.back() != '\0') return false;
  text.pop_back();
  return true;
}

// Writes the entry length at the start of an entry that runs from `start` to the end.
void PutEntryLength(AmsBytes& bytes, std::size_t start) {
  // Has to run after the entry's last byte is appended, since the length is taken from the current
  // end. A length of 300 is stored as 2C 01 00 00.
  const auto length = static_cast<std::uint32_t>(bytes.size() - start);
  for (std::size_t i = 0; i < 4; ++i) bytes[start + i] = static_cast<std::uint8_t>(length >> (8 * i));
}

// An entry's own bytes: its length read and checked against the bytes there are.
std::optional<std::span<const std::uint8_t>> EntryBytes(std::span<const std::uint8_t> bytes) {
  ByteReader whole(bytes);
  std::uint32_t length = 0;
  // The length counts its own four bytes, so less than 4 is invalid. This also lets callers skip
  // the field without a check and makes a walk over entries move forward each time.
  if (!whole.u32le(length) || length < 4 || length > bytes.size()) return std::nullopt;
  return bytes.subspan(0, length);
}

// Appends one entry and, by recursion, its members. The start is kept as an index because the
// vector may reallocate while it grows. Each nested call sets its own length, and the outer
// length, set last, spans them all.
void AppendDataType(AmsBytes& bytes, const DataTypeEntry& type) {
  const std::size_t start = bytes.size();
  ByteWriter out(bytes);
  out.u32le(0);  // the entry length, set below
  out.u32le(1);  // version
  out.u32le(0);  // hash values
  out.u32le(0);
  out.u32le(type.size);
  out.u32le(type.offset);
  out.u32le(type.dataType);
  out.u32le(type.flags);
  // Text lengths and counts have to stay within 65535, the most these 16-bit fields hold.
  out.u16le(static_cast<std::uint16_t>(type.name.size()));
  out.u16le(static_cast<std::uint16_t>(type.type.size()));
  out.u16le(static_cast<std::uint16_t>(type.comment.size()));
  out.u16le(static_cast<std::uint16_t>(type.dimensions.size()));
  out.u16le(static_cast<std::uint16_t>(type.members.size()));
  WriteText(out, type.name);
  WriteText(out, type.type);
  WriteText(out, type.comment);
  for (const ArrayDimension& dimension : type.dimensions) {
    out.i32le(dimension.lowerBound);
    out.u32le(dimension.elements);
  }
  for (const DataTypeEntry& member : type.members) AppendDataType(bytes, member);
  PutEntryLength(bytes, start);
}

}  // namespace

// All headers come first, then the write data of all sub-requests joined in the same order. The
// data's size has to equal the sum of the write lengths, or ParseSumRequest refuses the result.
AmsBytes SumRequestData(std::uint32_t group, std::span<const SumSubRequest> subs, std::span<const std::uint8_t> data) {
  AmsBytes bytes;
  ByteWriter out(bytes);
  for (const SumSubRequest& sub : subs) {
    out.u32le(sub.group);
    out.u32le(sub.offset);
    if (HasRead(group)) out.u32le(sub.readLength);
    if (HasWrite(group)) out.u32le(sub.writeLength);
  }
  out.bytes(data.data(), data.size());
  return bytes;
}

// Result fields plus the requested read lengths: a sum read of 2 and 4 bytes needs (4 + 2) + (4 +
// 4) = 14. The sum is kept in 64 bits and capped, so large reads cannot wrap to a small length.
std::uint32_t SumReplyLength(std::uint32_t group, std::span<const SumSubRequest> subs) {
  std::uint64_t length = 0;
  for (const SumSubRequest& sub : subs) length += ResultBytes(group) + (HasRead(group) ? sub.readLength : 0);
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(length, 0xFFFFFFFFu));
}

std::optional<SumRequest> ParseSumRequest(std::uint32_t group, std::uint32_t count,
                                          std::span<const std::uint8_t> data) {
  // Dividing avoids the overflow that count times header size could have, and bounds count before
  // the resize below: 36 bytes hold at most three 12-byte headers. The header reads that follow
  // therefore cannot run short.
  if (data.size() / HeaderBytes(group) < count) return std::nullopt;
  ByteReader in(data);
  SumRequest request;
  request.subs.resize(count);
  for (SumSubRequest& sub : request.subs) {
    in.u32le(sub.group);
    in.u32le(sub.offset);
    if (HasRead(group)) in.u32le(sub.readLength);
    if (HasWrite(group)) in.u32le(sub.writeLength);
  }
  for (const SumSubRequest& sub : request.subs) {
    if (in.remaining() < sub.writeLength) return std::nullopt;
    // These spans point into the caller's data, which has to outlive the returned request.
    request.data.push_back(data.subspan(in.position(), sub.writeLength));
    in.skip(sub.writeLength);
  }
  // Bytes that no sub-request claims make the request invalid.
  if (!in.empty()) return std::nullopt;
  return request;
}

AmsBytes SumReplyData(std::uint32_t group, std::span<const SumSubRequest> subs, std::span<const SumResult> results) {
  AmsBytes bytes;
  ByteWriter out(bytes);
  for (const SumResult& result : results) {
    out.u32le(result.error);
    // A read-write reply states the length each result really has, so its data goes out below as
    // it is.
    if (group == kGroupSumReadWrite) out.u32le(static_cast<std::uint32_t>(result.data.size()));
  }
  if (!HasRead(group)) return bytes;
  for (std::size_t i = 0; i < results.size() && i < subs.size(); ++i) {
    AmsBytes data = results[i].data;
    // A sum read reply carries no lengths, so the reader finds each result by the requested ones.
    // Data is cut or filled with zeros to fit: a failed 4-byte read with no data still takes four
    // bytes, or the later results would shift.
    if (group == kGroupSumRead) data.resize(subs[i].readLength);
    out.bytes(data.data(), data.size());
  }
  return bytes;
}

std::optional<std::vector<SumResult>> ParseSumReply(std::uint32_t group, std::span<const SumSubRequest> subs,
                                                    std::span<const std::uint8_t> reply) {
  if (reply.size() / ResultBytes(group) < subs.size()) return std::nullopt;
  ByteReader in(reply);
  std::vector<SumResult> results(subs.size());
  std::vector<std::uint32_t> lengths(subs.size());
  for (std::size_t i = 0; i < subs.size(); ++i) {
    in.u32le(results[i].error);
    lengths[i] = group == kGroupSumRead ? subs[i].readLength : 0;
    // The length comes from the reply here and may be shorter than requested, but not longer. A
    // sum write keeps length 0 and so gets empty data.
    if (group == kGroupSumReadWrite && (!in.u32le(lengths[i]) || lengths[i] > subs[i].readLength)) return std::nullopt;
  }
  for (std::size_t i = 0; i < subs.size(); ++i) {
    // Bytes after the last result are ignored, unlike in ParseSumRequest.
    if (in.remaining() < lengths[i]) return std::nullopt;
    results[i].data.resize(lengths[i]);
    in.bytes(lengths[i], results[i].data.data());
  }
  return results;
}

AmsBytes SymbolEntryBytes(const SymbolEntry& symbol) {
  AmsBytes bytes;
  ByteWriter out(bytes);
  out.u32le(0);  // the entry length, set below
  out.u32le(symbol.group);
  out.u32le(symbol.offset);
  out.u32le(symbol.size);
  out.u32le(symbol.dataType);
  out.u32le(symbol.flags);
  out.u16le(static_cast<std::uint16_t>(symbol.name.size()));
  out.u16le(static_cast<std::uint16_t>(symbol.type.size()));
  out.u16le(static_cast<std::uint16_t>(symbol.comment.size()));
  WriteText(out, symbol.name);
  WriteText(out, symbol.type);
  WriteText(out, symbol.comment);
  PutEntryLength(bytes, 0);
  return bytes;
}

std::optional<SymbolEntry> ParseSymbolEntry(std::span<const std::uint8_t> bytes) {
  const std::optional<std::span<const std::uint8_t>> entry = EntryBytes(bytes);
  if (!entry) return std::nullopt;
  // Reading is confined to the entry, so a wrong text length cannot reach into the next one. Bytes
  // after the comment are ignored.
  ByteReader in(entry->subspan(4));
  SymbolEntry symbol;
  std::uint16_t nameLength = 0;
  std::uint16_t typeLength = 0;
  std::uint16_t commentLength = 0;
  if (!in.u32le(symbol.group) || !in.u32le(symbol.offset) || !in.u32le(symbol.size) || !in.u32le(symbol.dataType) ||
      !in.u32le(symbol.flags) || !in.u16le(nameLength) || !in.u16le(typeLength) || !in.u16le(commentLength) ||
      !ReadText(in, nameLength, symbol.name) || !ReadText(in, typeLength, symbol.type) ||
      !ReadText(in, commentLength, symbol.comment)) {
    return std::nullopt;
  }
  return symbol;
}

AmsBytes DataTypeEntryBytes(const DataTypeEntry& dataType) {
  AmsBytes bytes;
  AppendDataType(bytes, dataType);
  return bytes;
}

namespace {

// The outermost entry has depth 0. The limit ends the recursion on deeply nested input, and one
// member nested too deep makes the whole entry invalid.
std::optional<DataTypeEntry> ParseDataType(std::span<const std::uint8_t> bytes, int depth) {
  const std::optional<std::span<const std::uint8_t>> entry = EntryBytes(bytes);
  if (!entry || depth > kMaxDataTypeNesting) return std::nullopt;
  ByteReader in(entry->subspan(4));
  DataTypeEntry type;
  std::uint32_t unused = 0;
  std::uint16_t nameLength = 0;
  std::uint16_t typeLength = 0;
  std::uint16_t commentLength = 0;
  std::uint16_t dimensions = 0;
  std::uint16_t members = 0;
  // The three unused values are the version and the two hash values. The room for the dimensions,
  // 8 bytes each, is checked here, so the loop below needs no checks.
  if (!in.u32le(unused) || !in.u32le(unused) || !in.u32le(unused) || !in.u32le(type.size) || !in.u32le(type.offset) ||
      !in.u32le(type.dataType) || !in.u32le(type.flags) || !in.u16le(nameLength) || !in.u16le(typeLength) ||
      !in.u16le(commentLength) || !in.u16le(dimensions) || !in.u16le(members) || !ReadText(in, nameLength, type.name) ||
      !ReadText(in, typeLength, type.type) || !ReadText(in, commentLength, type.comment) ||
      in.remaining() < std::size_t{dimensions} * 8) {
    return std::nullopt;
  }
  type.dimensions.resize(dimensions);
  for (ArrayDimension& dimension : type.dimensions) {
    in.i32le(dimension.lowerBound);
    in.u32le(dimension.elements);
  }
  // Members start where the reader stopped: with 40 of 100 bytes remaining, at byte 60.
  std::span<const std::uint8_t> rest = entry->subspan(entry->size() - in.remaining());
  // A member takes at least its 4-byte length, so a claimed 65535 members in 40 bytes reserves
  // room for only 10.
  type.members.reserve(std::min<std::size_t>(members, rest.size() / 4));
  for (std::uint16_t i = 0; i < members; ++i) {
    std::optional<DataTypeEntry> member = ParseDataType(rest, depth + 1);
    if (!member) return std::nullopt;
    // The dereference holds because ParseDataType has just accepted the same length. Stepping by
    // it also passes over any member bytes that were not read.
    rest = rest.subspan(EntryBytes(rest)->size());
    type.members.push_back(std::move(*member));
  }
  return type;
}

}  // namespace

std::optional<DataTypeEntry> ParseDataTypeEntry(std::span<const std::uint8_t> bytes) { return ParseDataType(bytes, 0); }

// The returned spans point into the block and are not copies. An empty block gives an empty list,
// and fewer than four bytes at the end are ignored.
std::optional<std::vector<std::span<const std::uint8_t>>> SplitUploadBlock(std::span<const std::uint8_t> block) {
  std::vector<std::span<const std::uint8_t>> entries;
  while (block.size() >= 4) {
    const std::uint32_t length = static_cast<std::uint32_t>(block[0]) | static_cast<std::uint32_t>(block[1]) << 8 |
                                 static_cast<std::uint32_t>(block[2]) << 16 |
                                 static_cast<std::uint32_t>(block[3]) << 24;
    // A zero length ends the list. It has to be tested before EntryBytes, which would reject it as
    // too short and fail the whole block.
    if (length == 0) break;
    const std::optional<std::span<const std::uint8_t>> entry = EntryBytes(block);
    if (!entry) return std::nullopt;
    entries.push_back(*entry);
    block = block.subspan(entry->size());
  }
  return entries;
}

AmsBytes UploadInfoBytes(const UploadInfo& info) {
  AmsBytes bytes;
  ByteWriter out(bytes);
  out.u32le(info.symbolCount);
  out.u32le(info.symbolLength);
  out.u32le(info.dataTypeCount);
  out.u32le(info.dataTypeLength);
  out.u32le(info.extraCount);
  out.u32le(info.extraLength);
  return bytes;
}

std::optional<UploadInfo> ParseUploadInfo(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  UploadInfo info;
  // Only the exact size is accepted, so both shorter and longer replies are refused.
  if (bytes.size() != kUploadInfoBytes || !in.u32le(info.symbolCount) || !in.u32le(info.symbolLength) ||
      !in.u32le(info.dataTypeCount) || !in.u32le(info.dataTypeLength) || !in.u32le(info.extraCount) ||
      !in.u32le(info.extraLength)) {
    return std::nullopt;
  }
  return info;
}

}  // namespace nx::ads
