#include "drivers/twincat_optilogic/adsdrv/channel/symbolic_cycle.h"

#include <cstring>
#include <optional>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/twincat_optilogic/adsdrv/tags/failure_codes.h"
#include "drivers/twincat_optilogic/adsdrv/tags/tag_fields.h"
#include "drivers/twincat_optilogic/adsdrv/tags/value_codec.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ads_library.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::adsdrv {
namespace {

using nx::ads::SumResult;
using nx::ads::SumSubRequest;

// The symbol check asks for the first fields of each entry: length, group, offset, size.
constexpr std::uint32_t kEntryHeadBytes = 16;
// An entry holds at least its six numbers, three text lengths and three zeros.
constexpr std::uint32_t kSmallestEntryBytes = 33;
constexpr std::uint32_t kLargestEntryBytes = 0xFFFF;
constexpr std::uint32_t kHandleBytes = 4;
constexpr DWORD kNoMoreHandlesPauseMs = 100;

// ADS data types the checks tell apart.
constexpr std::uint32_t kAdsTypeInt8 = 16;
constexpr std::uint32_t kAdsTypeUInt8 = 17;
constexpr std::uint32_t kAdsTypeString = 30;
constexpr std::uint32_t kAdsTypeBit = 33;
constexpr std::uint32_t kAdsTypeBig = 65;

AdsTagFields& Fields(CScanTag& record) { return TagFields<AdsTagFields>(record); }

std::span<const std::uint8_t> NameBytes(CScanTag& record) {
  const AdsTagFields& fields = Fields(record);
  return {reinterpret_cast<const std::uint8_t*>(fields.symbolName), fields.symbolNameLength};
}

void FailAll(CycleTags& tags, const std::vector<std::size_t>& indices, LONG code) {
  for (const std::size_t i : indices) {
    if (tags.Open(i)) tags.Fail(i, code);
  }
}

// One sum read-write of symbol information or handles by name for the tags at `indices`, the
// n-th asking `readLength(n)` bytes; the results, or the call's code with the tags failed.
template <typename ReadLength>
LONG AskByName(AdsTarget& target, CycleTags& tags, std::uint32_t group, const std::vector<std::size_t>& indices,
               ReadLength readLength, std::vector<SumResult>& results) {
  std::vector<SumSubRequest> subs;
  std::vector<std::uint8_t> names;
  for (std::size_t n = 0; n < indices.size(); ++n) {
    const std::span<const std::uint8_t> name = NameBytes(tags.At(indices[n]));
    subs.push_back({group, 0, readLength(n), static_cast<std::uint32_t>(name.size())});
    names.insert(names.end(), name.begin(), name.end());
  }
  const LONG result = CallSum(target, nx::ads::kGroupSumReadWrite, subs, names, results);
  if (result != 0) FailAll(tags, indices, result);
  return result;
}

std::vector<std::size_t> OpenTags(const CycleTags& tags) {
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < tags.Size(); ++i) {
    if (tags.Open(i)) open.push_back(i);
  }
  return open;
}

void TakeEntry(CScanTag& record, const nx::ads::SymbolEntry& entry) {
  AdsTagFields& fields = Fields(record);
  fields.indexGroup = static_cast<std::int32_t>(entry.group);
  fields.indexOffset = static_cast<std::int32_t>(entry.offset);
  fields.symbolSize = static_cast<std::int32_t>(entry.size);
}

// A String tag on one element of an 8-bit array becomes a string over the array from that
// element on: the tag's name loses its index and the array's own entry is asked for, once.
LONG MakeByteString(AdsTarget& target, CScanTag& record) {
  AdsTagFields& fields = Fields(record);
  fields.adsFlags |= kFlagByteStringChecked;
  char* const bracket = std::strrchr(fields.symbolName, '[');
  if (bracket == nullptr) return kTypeMismatch;
  *bracket = 0;
  fields.symbolNameLength = static_cast<std::uint16_t>(bracket - fields.symbolName + 1);
  std::vector<std::uint8_t> reply(kLargestEntryBytes);
  const LONG result = CallReadWrite(target, nx::ads::kGroupSymbolInfoByNameEx, 0, reply, NameBytes(record));
  if (result != 0) return result;
  const std::optional<nx::ads::SymbolEntry> array = nx::ads::ParseSymbolEntry(reply);
  if (!array) return kMalformedReply;
  TakeEntry(record, *array);
  return PlaceByteString(record, array->type) ? 0 : kBoundsExceeded;
}

// The data type and size checks of a String tag against its symbol's whole entry.
LONG CheckStringEntry(AdsTarget& target, CScanTag& record, const nx::ads::SymbolEntry& entry) {
  AdsTagFields& fields = Fields(record);
  if ((fields.adsFlags & kFlagByteStringChecked) != 0) {
    return PlaceByteString(record, entry.type) ? 0 : kBoundsExceeded;
  }
  if (entry.dataType == kAdsTypeString || entry.dataType == kAdsTypeBig) {
    fields.elementPosition = -1;
    return entry.size >= static_cast<std::uint32_t>(ElementByteCount(record)) ? 0 : kSizeMismatch;
  }
  const bool byteArrayElement = entry.dataType == kAdsTypeInt8 || entry.dataType == kAdsTypeUInt8;
  if (byteArrayElement && (fields.adsFlags & kFlagIndexedElement) != 0) return MakeByteString(target, record);
  return kTypeMismatch;
}

// The data type and size checks of a tag against its symbol's whole entry; 0 or a failure code.
LONG CheckAgainstEntry(AdsTarget& target, CScanTag& record, const nx::ads::SymbolEntry& entry) {
  TakeEntry(record, entry);
  if (IsBooleanTag(record) != (entry.dataType == kAdsTypeBit)) return kTypeMismatch;
  if (record.dataType == DATATYPE_STRING) return CheckStringEntry(target, record, entry);
  if (Fields(record).elementPosition == -1) {
    return entry.size >= static_cast<std::uint32_t>(ElementByteCount(record)) ? 0 : kSizeMismatch;
  }
  return CheckElement(record, entry.type) ? 0 : kBoundsExceeded;
}

// The symbol check: false when the cycle ends.
bool ResolveSymbols(AdsTarget& target, const OpcOptions& opc, CycleTags& tags) {
  const std::vector<std::size_t> all = OpenTags(tags);
  std::vector<SumResult> heads;
  const auto head = [](std::size_t) { return kEntryHeadBytes; };
  if (AskByName(target, tags, nx::ads::kGroupSymbolInfoByNameEx, all, head, heads) != 0) return false;
  std::vector<std::size_t> marked;
  std::vector<std::uint32_t> entryLengths;
  for (std::size_t n = 0; n < all.size(); ++n) {
    const std::size_t i = all[n];
    CScanTag& record = tags.At(i);
    if (heads[n].error != 0) {
      tags.Fail(i, static_cast<LONG>(heads[n].error));
      continue;
    }
    bytes::ByteReader in(heads[n].data);
    std::uint32_t entryLength = 0, group = 0, offset = 0, size = 0;
    if (!in.u32le(entryLength) || !in.u32le(group) || !in.u32le(offset) || !in.u32le(size) ||
        entryLength < kSmallestEntryBytes || entryLength > kLargestEntryBytes) {
      tags.Fail(i, kMalformedReply);
      continue;
    }
    AdsTagFields& fields = Fields(record);
    if (fields.indexGroup == -1) {
      marked.push_back(i);
      entryLengths.push_back(entryLength);
    } else if (size < static_cast<std::uint32_t>(ElementByteCount(record))) {
      fields.symbolSize = static_cast<std::int32_t>(size);
      tags.Fail(i, kSizeMismatch);
    }
  }
  if (!tags.AnyOpen()) return false;
  if (marked.empty()) return true;

  std::vector<SumResult> entries;
  const auto whole = [&](std::size_t n) { return entryLengths[n]; };
  if (AskByName(target, tags, nx::ads::kGroupSymbolInfoByNameEx, marked, whole, entries) != 0) return tags.AnyOpen();
  for (std::size_t n = 0; n < marked.size(); ++n) {
    const std::size_t i = marked[n];
    if (entries[n].error != 0) {
      tags.Fail(i, static_cast<LONG>(entries[n].error));
      continue;
    }
    const std::optional<nx::ads::SymbolEntry> entry = nx::ads::ParseSymbolEntry(entries[n].data);
    if (!entry) {
      tags.Fail(i, kMalformedReply);
      continue;
    }
    if (const LONG opcResult = DecideOpcFlags(target, opc, tags.At(i), entry->comment); opcResult != 0) {
      tags.Fail(i, opcResult);
      continue;
    }
    if (const LONG check = CheckAgainstEntry(target, tags.At(i), *entry); check != 0) tags.Fail(i, check);
  }
  return tags.AnyOpen();
}

// One sum read-write of handles for the open tags without one: 0, kErrorNoMoreHandles, or the
// call's code (the cycle ends).
LONG CreateHandles(AdsTarget& target, CycleTags& tags) {
  std::vector<std::size_t> wanted;
  for (const std::size_t i : OpenTags(tags)) {
    if (Fields(tags.At(i)).symbolHandle == -1) wanted.push_back(i);
  }
  if (wanted.empty()) return 0;
  std::vector<SumResult> results;
  const auto handle = [](std::size_t) { return kHandleBytes; };
  if (const LONG result = AskByName(target, tags, nx::ads::kGroupSymbolHandleByName, wanted, handle, results);
      result != 0) {
    return result;
  }
  for (std::size_t n = 0; n < wanted.size(); ++n) {
    const std::size_t i = wanted[n];
    if (results[n].error == static_cast<std::uint32_t>(kErrorNoMoreHandles)) return kErrorNoMoreHandles;
    if (results[n].error != 0) {
      tags.Fail(i, static_cast<LONG>(results[n].error));
      continue;
    }
    bytes::ByteReader in(results[n].data);
    std::uint32_t value = 0;
    if (!in.u32le(value)) {
      tags.Fail(i, kMalformedReply);
    } else if (value == 0) {
      tags.Fail(i, kErrorSymbolVersionInvalid);
    } else {
      Fields(tags.At(i)).symbolHandle = static_cast<std::int32_t>(value);
    }
  }
  return tags.AnyOpen() ? 0 : kNoDevice;
}

// Handles, asked again after a pause up to the device's attempts while the controller has none
// left; false when the cycle ends.
bool GetHandles(AdsTarget& target, CycleTags& tags) {
  using AttemptEnd = kit::BlockingRequest::AttemptEnd;
  LONG result = kCallStopped;
  RunAttempts(target, [&] {
    result = CreateHandles(target, tags);
    return result == kErrorNoMoreHandles ? AttemptEnd::NoReply(kNoMoreHandlesPauseMs) : AttemptEnd::Finished();
  });
  if (result == kErrorNoMoreHandles) {
    for (const std::size_t i : OpenTags(tags)) {
      if (Fields(tags.At(i)).symbolHandle == -1) tags.Fail(i, kErrorNoMoreHandles);
    }
  }
  return tags.AnyOpen();
}

// Sends the sum command of the tags at `indices` with their sub-requests; the results go to the
// tags by `done`.
template <typename Done>
void Transfer(AdsTarget& target, CycleTags& tags, std::uint32_t group, const std::vector<std::size_t>& indices,
              const std::vector<SumSubRequest>& subs, const std::vector<std::uint8_t>& data, Done done) {
  if (indices.empty()) return;
  std::vector<SumResult> results;
  const LONG result = CallSum(target, group, subs, data, results);
  if (result != 0) {
    FailAll(tags, indices, result);
    return;
  }
  for (std::size_t n = 0; n < indices.size(); ++n) {
    if (results[n].error != 0) {
      tags.Fail(indices[n], static_cast<LONG>(results[n].error));
    } else {
      done(indices[n], results[n]);
    }
  }
}

// A tag whose symbol is not marked for OPC while the filter option is on fails here.
bool FailFiltered(CycleTags& tags, std::size_t i) {
  if ((Fields(tags.At(i)).adsFlags & kFlagOpcFiltered) == 0) return false;
  tags.Fail(i, kFiltered);
  return true;
}

void ReadValues(AdsTarget& target, CycleTags& tags) {
  std::vector<std::size_t> indices;
  std::vector<SumSubRequest> subs;
  for (const std::size_t i : OpenTags(tags)) {
    if (FailFiltered(tags, i)) continue;
    CScanTag& record = tags.At(i);
    const AdsTagFields& fields = Fields(record);
    const auto count = static_cast<std::uint32_t>(ElementByteCount(record));
    if ((fields.adsFlags & kFlagOpcWriteOnly) != 0) {
      tags.Read(i, std::vector<std::uint8_t>(count));
      continue;
    }
    indices.push_back(i);
    subs.push_back({nx::ads::kGroupSymbolValueByHandle, static_cast<std::uint32_t>(fields.symbolHandle), count, 0});
  }
  Transfer(target, tags, nx::ads::kGroupSumRead, indices, subs, {},
           [&](std::size_t i, const SumResult& result) { tags.Read(i, result.data); });
}

void WriteValues(AdsTarget& target, CycleTags& tags) {
  std::vector<std::size_t> indices;
  std::vector<SumSubRequest> subs;
  std::vector<std::uint8_t> data;
  for (const std::size_t i : OpenTags(tags)) {
    if (FailFiltered(tags, i)) continue;
    CScanTag& record = tags.At(i);
    const AdsTagFields& fields = Fields(record);
    if ((fields.adsFlags & kFlagOpcReadOnly) != 0) {
      tags.Fail(i, kReadOnly);
      continue;
    }
    // An element or slice goes as its own bytes alone, at its place in the symbol's memory.
    const bool element = fields.elementPosition != -1;
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(element ? TagValueBytes(record) : ElementByteCount(record)));
    if (!EncodeValue(record, bytes)) {
      tags.Fail(i, kOutOfRange);
      continue;
    }
    const auto length = static_cast<std::uint32_t>(bytes.size());
    SumSubRequest sub{nx::ads::kGroupSymbolValueByHandle, static_cast<std::uint32_t>(fields.symbolHandle), 0, length};
    if (element) {
      const auto start = static_cast<std::uint32_t>(fields.elementSize) - length;
      sub = {static_cast<std::uint32_t>(fields.indexGroup), static_cast<std::uint32_t>(fields.indexOffset) + start, 0,
             length};
    }
    indices.push_back(i);
    subs.push_back(sub);
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  Transfer(target, tags, nx::ads::kGroupSumWrite, indices, subs, data,
           [&](std::size_t i, const SumResult&) { tags.Wrote(i); });
}

}  // namespace

void RunSymbolicCycle(AdsTarget& target, const OpcOptions& opc, CycleTags& tags) {
  if (!target.library.IsLoaded()) {
    tags.FailOpen(kNotLoaded);
    return;
  }
  if (!ResolveSymbols(target, opc, tags) || !GetHandles(target, tags)) return;
  if (tags.Writes()) {
    WriteValues(target, tags);
  } else {
    ReadValues(target, tags);
  }
}

}  // namespace nx::adsdrv
