/*
 * Finds each tag's index group and offset in the model of a symbol file, then reads or writes by
 * group and offset. RunFileCycle prepares all tags first, and the read and write passes skip those
 * no longer open. Resolve finds the symbol, MemberOf walks down its structures while a Place
 * gathers offset, type and marks, and TakePlace copies the outcome into the tag's fields, where it
 * stays until the model's generation rises. Reads of one area share spans, strings get reads of
 * their own, and writes go tag by tag.
 */
#include "drivers/twincat_optilogic/adsdrv/channel/file_cycle.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/twincat_optilogic/adsdrv/generation/opc_marking.h"
#include "drivers/twincat_optilogic/adsdrv/settings/device_settings.h"
#include "drivers/twincat_optilogic/adsdrv/tags/failure_codes.h"
#include "drivers/twincat_optilogic/adsdrv/tags/tag_fields.h"
#include "drivers/twincat_optilogic/adsdrv/tags/value_codec.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ads_library.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/ansi.h"

namespace nx::adsdrv {
namespace {

// Windows start 1893 bytes apart but may hold 1900, so a value of up to 8 bytes that starts on a
// window's last offset still fits: offset 1892 plus 8 is 1900. Changing either number, or
// windowing longer values, breaks this.
constexpr std::int32_t kWindowStride = 1893;
constexpr std::int32_t kWindowBytes = 1900;
constexpr int kWindowsPerArea = 3;

constexpr std::int32_t kInputBytes = 0xF020;
constexpr std::int32_t kOutputBytes = 0xF030;
constexpr std::int32_t kMemoryBytes = 0x4020;
constexpr std::int32_t kDataBytes = 0x4040;
// The position in this array is also the index into Windows::areas, for both lookup and reading.
// The data area is left out because it has one span of any length.
constexpr std::array kWindowAreas{kInputBytes, kOutputBytes, kMemoryBytes};

AdsTagFields& Fields(CScanTag& record) { return TagFields<AdsTagFields>(record); }

// Folds only a to z and leaves other bytes alone. Both sides of a name comparison must go through
// it, which is what makes symbol lookup ignore case.
std::string Upper(std::string text) {
  std::ranges::transform(text, text.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
  return text;
}

std::string Ansi(const CString& text) { return text::Utf16ToAnsi(ViewOf(text)); }

// The byte group of a group (bit groups are odd), and the bit group of a byte group.
std::int32_t ByteGroup(std::int32_t group) { return group & ~1; }
// 0xF020 becomes 0xF021, and ByteGroup turns that back into 0xF020, so either form can be passed
// to both functions.
std::int32_t BitGroup(std::int32_t group) { return group | 1; }
bool IsKnownGroup(std::int32_t group) {
  const std::int32_t bytes = ByteGroup(group);
  return bytes == kDataBytes || std::ranges::find(kWindowAreas, bytes) != kWindowAreas.end();
}

// The bytes a read of the tag takes from its offset (a bit tag's value is read as a 32-bit word).
std::int32_t ReadBytes(const CScanTag& record) { return record.flags.bitAddressed ? 4 : ElementByteCount(record); }

// The element of the address's indices in an array of `type`, or -2 when one lies outside.
std::optional<std::int32_t> ElementIndex(const AdsTagFields& fields, const TpyArrayType& type) {
  const std::array<std::int32_t, kTpyDimensions> indices{fields.index1, fields.index2, fields.index3};
  std::int64_t element = 0;
  for (int d = 0; d < kTpyDimensions; ++d) {
    // Later dimensions with one element or fewer are unused and their indices are not checked. The
    // first dimension is always checked.
    if (d > 0 && type.elements[d] <= 1) continue;
    const std::int32_t index =
        indices[static_cast<std::size_t>(d)] < 0 && d > 0 ? type.lowerBound[d] : indices[static_cast<std::size_t>(d)];
    if (index < type.lowerBound[d] || index > type.lowerBound[d] + type.elements[d] - 1) return std::nullopt;
    // Row-major order, the last dimension running fastest. With 3 by 4 elements, lower bounds 1
    // and 0, and indices 2 and 3, the first step gives 1 and the second 1 * 4 + 3 = 7.
    element = element * type.elements[d] + (index - type.lowerBound[d]);
  }
  return static_cast<std::int32_t>(element);
}

std::int32_t ElementCount(const TpyArrayType& type) { return type.elements[0] * type.elements[1] * type.elements[2]; }

// What is known of a tag's location while its path is followed; -1 means not set, and a bitNumber
// of 0 or more means the symbol is itself a bit. Resolve fills it by position, so the order of the
// fields matters.
struct Place {
  std::int32_t group = -1;
  std::int32_t offset = -1;
  std::int32_t size = -1;
  std::int32_t bitNumber = -1;
  CString typeName;
  std::uint8_t access = kOpcReadWrite;
  bool marked = true;
};

// The place of an array symbol or member's element that the tag's indices name.
LONG ElementOf(CScanTag& record, const TpyArrayType& array, Place& place) {
  const std::optional<std::int32_t> element = ElementIndex(Fields(record), array);
  if (!element) return kBoundsExceeded;
  // The size is the whole array's on entry and what remains from the element to the array's end on
  // return. For 12 elements in 48 bytes, element 7 moves the offset by 28 and leaves 20 bytes,
  // which lets Prepare check a tag that covers several elements.
  const std::int32_t elementSize = place.size / std::max(ElementCount(array), 1);
  place.offset += *element * elementSize;
  place.size -= *element * elementSize;
  place.typeName = array.elementType;
  return 0;
}

// The tag's fields from its place in the model: 0, or a failure code.
LONG TakePlace(CScanTag& record, const Place& place) {
  AdsTagFields& fields = Fields(record);
  const std::optional<DATATYPE> mapped = MapIecType(Ansi(place.typeName));
  if (!mapped) return kTypeMismatch;
  if (!place.marked) fields.adsFlags |= kFlagOpcFiltered;
  if (place.access == kOpcReadOnly) fields.adsFlags |= kFlagOpcReadOnly;
  if (place.access == kOpcWriteOnly) fields.adsFlags |= kFlagOpcWriteOnly;
  // A bit picked out of a wider symbol: the group becomes the bit group but the offset stays in
  // bytes, and WriteOne combines it with the bit number later.
  if (record.flags.bitAddressed && fields.bitNumber >= 0 && place.bitNumber < 0) {
    fields.indexGroup = BitGroup(place.group);
    fields.indexOffset = place.offset;
    fields.symbolSize = 1;
    return 0;
  }
  // Boolean tags match only boolean symbols and other tags only other types; the bit-of-a-word
  // case has already returned above.
  if (IsBooleanTag(record) != (*mapped == DATATYPE_BOOLEAN)) return kTypeMismatch;
  fields.indexGroup = place.group;
  fields.indexOffset = place.offset;
  // A string tag on a string symbol gets one byte less than the symbol's size, so 81 bytes give 80
  // for the size check in Prepare.
  fields.symbolSize = record.dataType == DATATYPE_STRING && *mapped == DATATYPE_STRING ? place.size - 1 : place.size;
  // The symbol is a bit in its own right, so the tag becomes bit-addressed even if its address did
  // not say so; bit 3 gives the mask 8.
  if (place.bitNumber >= 0) {
    fields.bitNumber = static_cast<std::int16_t>(place.bitNumber);
    record.flags.bitAddressed = true;
    record.bitMask = 1u << place.bitNumber;
  }
  return 0;
}

// The next part of the tag's path below `at`: up to the next '.', before any '['.
std::string PathPart(const std::string& name, std::size_t& at) {
  // For "MAIN.ITEMS[2].VALUE" with `at` 5 the part is "ITEMS" and `at` moves to 14, the start of
  // "VALUE". On the last part `at` ends at the name's length, which MemberOf uses to see that the
  // path is finished.
  const std::size_t end = std::min(name.find('.', at), name.size());
  std::string part = name.substr(at, end - at);
  part = part.substr(0, part.find('['));
  at = end < name.size() ? end + 1 : end;
  return part;
}

// A member's own OPC properties, or its symbol's marking and access when it has none.
void TakeMarks(Place& place, std::span<const TpyProperty> properties, const std::u16string& filter) {
  place.marked = MembersPassOpcFilter(properties, place.marked, filter);
  place.access = GetMemberOpcAccess(properties, place.access);
}

// The member of `type` that the tag's path names at `at`; a structure member continues the path
// one level deeper with its own type.
LONG MemberOf(CScanTag& record, const FileCycleDevice& device, const TpyStructType& type, const std::string& name,
              std::size_t at, Place& place) {
  const std::string member = PathPart(name, at);
  const std::u16string filter = device.opc.filter;
  const auto same = [&](const CString& memberName) { return Upper(Ansi(memberName)) == member; };
  for (const TpyBasicMember& basic : type.basicMembers) {
    if (!same(basic.name)) continue;
    place.offset += basic.offset;
    place.typeName = basic.typeName;
    TakeMarks(place, basic.properties, filter);
    const std::string typeName = Ansi(basic.typeName);
    // A string's size comes from its declared type name, any other basic member's from the tag's
    // own element size.
    place.size = MapIecType(typeName) == DATATYPE_STRING ? StringTypeLength(typeName) : ElementByteCount(record);
    return TakePlace(record, place);
  }
  for (const TpyArrayMember& array : type.arrayMembers) {
    if (!same(array.name)) continue;
    place.offset += array.offset;
    place.size = array.size;
    TakeMarks(place, array.properties, filter);
    // The member gives only a type key; bounds and element type come from the model's array types,
    // and a key not found there fails the tag.
    const auto found = std::ranges::find(device.model->arrayTypes, array.typeKey, &TpyArrayType::typeKey);
    if (found == device.model->arrayTypes.end()) return kTypeMismatch;
    if (const LONG element = ElementOf(record, *found, place); element != 0) return element;
    return TakePlace(record, place);
  }
  for (const TpyStructMember& inner : type.structMembers) {
    if (!same(inner.name)) continue;
    const auto found = std::ranges::find_if(device.model->structTypes, [&](const TpyStructType& t) {
      return t.typeKey == inner.typeKey && t.name == inner.typeName;
    });
    // A path that stops at a structure has no single value to read, so it fails like a missing
    // type or a negative offset.
    if (inner.offset < 0 || at >= name.size() || found == device.model->structTypes.end()) return kTypeMismatch;
    place.offset += inner.offset;
    TakeMarks(place, inner.properties, filter);
    // Offsets add up on the way down: a symbol at 1000, a structure member at 16 and a basic
    // member at 4 give 1020.
    return MemberOf(record, device, *found, name, at, place);
  }
  return kTypeMismatch;
}

// Resolves the tag against the model: 0 or a failure code.
LONG Resolve(CScanTag& record, const FileCycleDevice& device) {
  AdsTagFields& fields = Fields(record);
  const std::string name = Upper(fields.symbolName);
  // The base: up to the second '.', before any '['.
  const std::size_t second = name.find('.', name.find('.') + 1);
  // The first two parts name the symbol, as in "MAIN.ITEMS" from "MAIN.ITEMS[2].VALUE". A name
  // with fewer than two dots is taken whole, up to any '['.
  std::string base = name.substr(0, second);
  base = base.substr(0, base.find('['));
  const auto symbol =
      std::ranges::find_if(device.model->symbols, [&](const TpySymbol& s) { return Upper(Ansi(s.name)) == base; });
  if (symbol == device.model->symbols.end()) return kNotInFile;
  Place place{symbol->indexGroup, symbol->indexOffset, symbol->size,          symbol->bitNumber,
              symbol->typeName,   symbol->access,      symbol->opcMarked != 0};
  // Members are looked up only when the path goes on after the base.
  if (symbol->structType != nullptr && second != std::string::npos) {
    return MemberOf(record, device, *symbol->structType, name, second + 1, place);
  }
  if (symbol->arrayType != nullptr) {
    if (record.dataType == DATATYPE_STRING) {
      // A string over an array of bytes or characters, from the element of the first index.
      if (!PlaceByteString(record, Ansi(symbol->typeName))) return kBoundsExceeded;
      fields.indexGroup = place.group;
      fields.indexOffset = place.offset;
      fields.symbolSize = place.size;
      return 0;
    }
    if (const LONG element = ElementOf(record, *symbol->arrayType, place); element != 0) return element;
  }
  return TakePlace(record, place);
}

// Resolution when the file was read anew, then the checks of every access: 0 or a failure code.
LONG Prepare(CScanTag& record, const FileCycleDevice& device) {
  AdsTagFields& fields = Fields(record);
  // Resolving walks the whole model, so it is done once per generation. The stamp is set before
  // the attempt, so a tag that fails is not looked up again until the file is read anew.
  if (static_cast<std::uint32_t>(fields.resolveStamp) < device.generation) {
    fields.resolveStamp = static_cast<std::int32_t>(device.generation);
    fields.adsFlags &= static_cast<std::uint8_t>(~(kFlagFailureReported | kFlagOpcReadOnly | kFlagOpcFiltered));
    fields.lastError = 0;
    fields.indexGroup = -1;
    if (const LONG resolved = Resolve(record, device); resolved != 0) fields.lastError = resolved;
  }
  if (fields.lastError == 0 && fields.indexGroup == -1) fields.lastError = kNotInFile;
  if (fields.lastError == 0) {
    // A tag without an element position must fit the symbol as a whole; one with a position is
    // checked by a single element's size. Bit tags skip the first check, since their symbolSize
    // may be just 1.
    const std::int32_t count = TagValueBytes(record);
    if (fields.elementPosition == -1 && !record.flags.bitAddressed && count > fields.symbolSize) {
      fields.lastError = kSizeMismatch;
    } else if (fields.elementPosition != -1 && fields.elementSize > fields.symbolSize) {
      fields.lastError = kBoundsExceeded;
    } else if ((fields.adsFlags & kFlagOpcFiltered) != 0 && device.opc.onlyOpcVariables) {
      fields.lastError = kFiltered;
    } else if (!IsKnownGroup(fields.indexGroup)) {
      fields.lastError = kBoundsExceeded;
    }
  }
  // The error stays in lastError, which this function clears only for a newer generation, so later
  // cycles get the same code without resolving again.
  if (fields.lastError != 0) fields.indexGroup = -1;
  return fields.lastError;
}

// One area's read: its start, its end, the result and the bytes.
struct Span {
  std::int32_t start = -1;
  std::int32_t end = -1;
  LONG result = 0;
  std::vector<std::uint8_t> data;

  void Take(std::int32_t offset, std::int32_t bytes) {
    // Widens the span to cover the new bytes: 4 bytes at 100 and then 2 bytes at 120 give a start
    // of 100 and an end of 122.
    start = start == -1 ? offset : std::min(start, offset);
    end = std::max(end, offset + bytes);
  }
};

// The spans of one read cycle. A tag belongs to the window its first byte falls in, even if its
// last bytes reach into the next.
struct Windows {
  std::array<std::array<Span, kWindowsPerArea>, kWindowAreas.size()> areas;
  Span data;  // the PLC data area, read in pieces

  // The span that holds the tag, or null when none does.
  Span* Of(std::int32_t group, std::int32_t offset) {
    if (ByteGroup(group) == kDataBytes) return &data;
    const auto area = std::ranges::find(kWindowAreas, ByteGroup(group));
    // Three windows of 1893 bytes take starting offsets up to 5678; from 5679 on there is no span
    // and the caller must fail the tag.
    if (area == kWindowAreas.end() || offset / kWindowStride >= kWindowsPerArea) return nullptr;
    return &areas[static_cast<std::size_t>(area - kWindowAreas.begin())]
                 [static_cast<std::size_t>(offset / kWindowStride)];
  }
};

void ReadWindows(AdsTarget& target, Windows& windows) {
  for (std::size_t a = 0; a < kWindowAreas.size(); ++a) {
    for (Span& window : windows.areas[a]) {
      // A window no tag asked for costs no call.
      if (window.start == -1) continue;
      window.data.assign(static_cast<std::size_t>(std::min(window.end - window.start, kWindowBytes)), 0);
      window.result =
          CallRead(target, static_cast<ULONG>(kWindowAreas[a]), static_cast<ULONG>(window.start), window.data);
    }
  }
  Span& data = windows.data;
  if (data.start == -1) return;
  const std::int32_t length = data.end - data.start;
  data.data.assign(static_cast<std::size_t>(length), 0);
  // Pieces of the stride, each reading up to 7 bytes into the next; a failed piece fails the span.
  for (std::int32_t at = 0; at < length && data.result == 0; at += kWindowStride) {
    // A span of 4000 bytes is read as 1900 bytes at 0, 1900 at 1893 and 214 at 3786.
    const std::int32_t bytes = std::min(kWindowBytes, length - at);
    data.result = CallRead(target, kDataBytes, static_cast<ULONG>(data.start + at),
                           std::span(data.data).subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(bytes)));
  }
}

void ReadCycle(AdsTarget& target, const FileCycleDevice& device, CycleTags& tags) {
  Windows windows;
  std::vector<std::size_t> windowed;
  for (std::size_t i = 0; i < tags.Size(); ++i) {
    if (!tags.Open(i)) continue;
    CScanTag& record = tags.At(i);
    const AdsTagFields& fields = Fields(record);
    if ((fields.adsFlags & kFlagOpcWriteOnly) != 0 && device.opc.respectOpcProperties) {
      // A write-only tag is completed with zero bytes and no call, so it neither fails nor widens
      // a window.
      tags.Read(i, std::vector<std::uint8_t>(static_cast<std::size_t>(ReadBytes(record))));
      continue;
    }
    // A string may be longer than the few spare bytes a window has past its stride, so it is read
    // on its own.
    if (record.dataType == DATATYPE_STRING) {
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(ReadBytes(record)));
      const LONG result = CallRead(target, static_cast<ULONG>(ByteGroup(fields.indexGroup)),
                                   static_cast<ULONG>(fields.indexOffset), bytes);
      if (result != 0) {
        tags.Fail(i, result);
      } else {
        tags.Read(i, bytes);
      }
      continue;
    }
    Span* span = windows.Of(fields.indexGroup, fields.indexOffset);
    if (span == nullptr) {
      tags.Fail(i, kBoundsExceeded);
      continue;
    }
    span->Take(fields.indexOffset, ReadBytes(record));
    windowed.push_back(i);
  }
  // Only now are all spans at full width; the loop below cuts each tag's bytes out of them.
  ReadWindows(target, windows);
  for (const std::size_t i : windowed) {
    CScanTag& record = tags.At(i);
    const AdsTagFields& fields = Fields(record);
    const Span& span = *windows.Of(fields.indexGroup, fields.indexOffset);
    // The offset is relative to the span's start, not the window's: in a span that starts at 100,
    // a tag at 120 is found at byte 20.
    const auto at = static_cast<std::size_t>(fields.indexOffset - span.start);
    const auto bytes = static_cast<std::size_t>(ReadBytes(record));
    // Tags that share a span share its result, so one failed call fails them all.
    if (span.result != 0) {
      tags.Fail(i, span.result);
    } else if (at + bytes > span.data.size()) {
      tags.Fail(i, kBoundsExceeded);
    } else {
      tags.Read(i, std::span(span.data).subspan(at, bytes));
    }
  }
}

LONG WriteOne(AdsTarget& target, CScanTag& record) {
  AdsTagFields& fields = Fields(record);
  const std::int32_t group = fields.indexGroup;
  if (record.flags.bitAddressed) {
    const bool on = record.writeValue.GetBool();
    if (group == BitGroup(kDataBytes)) {
      // The byte that holds the bit, changed and written back.
      std::uint8_t byte[1] = {};
      const LONG read = CallRead(target, kDataBytes, static_cast<ULONG>(fields.indexOffset), byte);
      if (read != 0) return read;
      // An unset bit number counts as bit 0. With bit 3 the mask is 8, and the byte's other seven
      // bits go back as they were read.
      const auto mask = static_cast<std::uint8_t>(1u << std::max<int>(fields.bitNumber, 0));
      byte[0] = on ? static_cast<std::uint8_t>(byte[0] | mask) : static_cast<std::uint8_t>(byte[0] & ~mask);
      return CallWrite(target, kDataBytes, static_cast<ULONG>(fields.indexOffset), byte);
    }
    const std::uint8_t bit[1] = {static_cast<std::uint8_t>(on ? 1 : 0)};
    // The other areas' bit groups are addressed in bits: byte 10, bit 3 is 83, and the single byte
    // written holds just 0 or 1.
    const auto address =
        static_cast<ULONG>(fields.indexOffset) * 8 + static_cast<ULONG>(std::max<int>(fields.bitNumber, 0));
    return CallWrite(target, static_cast<ULONG>(BitGroup(group)), address, bit);
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(ElementByteCount(record)));
  // A value that cannot be encoded fails here, before any call is made.
  if (!EncodeValue(record, bytes)) return kOutOfRange;
  return CallWrite(target, static_cast<ULONG>(group), static_cast<ULONG>(fields.indexOffset), bytes);
}

void WriteCycle(AdsTarget& target, const FileCycleDevice& device, CycleTags& tags) {
  for (std::size_t i = 0; i < tags.Size(); ++i) {
    if (!tags.Open(i)) continue;
    CScanTag& record = tags.At(i);
    if ((Fields(record).adsFlags & kFlagOpcReadOnly) != 0 && device.opc.respectOpcProperties) {
      tags.Fail(i, kReadOnly);
      continue;
    }
    // Writes go out in the order of the cycle, and a failed one does not stop those after it.
    const LONG result = WriteOne(target, record);
    if (result != 0) {
      tags.Fail(i, result);
    } else {
      tags.Wrote(i);
    }
  }
}

}  // namespace

FileCycleDevice FileCycleDeviceOf(CAdsDeviceSettings& settings) {
  // While a load failure stands reported the model is passed as null, which RunFileCycle turns
  // into kRuntimeFileInvalid for the open tags.
  return {settings.IsRuntimeErrorReported() ? nullptr : settings.GetModel(), settings.GetModelGeneration(),
          OpcSettingsOf(settings)};
}

void RunFileCycle(AdsTarget& target, const FileCycleDevice& device, CycleTags& tags) {
  if (!target.library.IsLoaded()) {
    tags.FailOpen(kNotLoaded);
    return;
  }
  if (device.model == nullptr) {
    tags.FailOpen(kRuntimeFileInvalid);
    return;
  }
  // All tags are prepared before the first call, because the read pass places them in spans by the
  // group and offset set here.
  for (std::size_t i = 0; i < tags.Size(); ++i) {
    if (const LONG prepared = Prepare(tags.At(i), device); prepared != 0) tags.Fail(i, prepared);
  }
  if (tags.Writes()) {
    WriteCycle(target, device, tags);
  } else {
    ReadCycle(target, device, tags);
  }
}

}  // namespace nx::adsdrv
