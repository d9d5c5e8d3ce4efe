/*
 * Turns one checked address into the request that reads or writes it, and reply bytes back into a
 * value. A write first becomes plain data bytes in WriteData; AddressWrite then hands them to the
 * PLC-5 or the SLC builder by dialect. A read starts from a ReadSpan, which BuildAddressRead turns
 * into one of three commands. Reply data goes to DecodeTagValue for scalars inside a block and to
 * DecodeOwnRead for strings and arrays. StoreTagValue reuses WriteData to patch block data after a
 * write. Nothing is kept between calls, and a length of 0 or an empty vector means that no message
 * was built.
 */
#include "drivers/protocols/pccc/tag_messages.h"

#include <algorithm>
#include <bit>

#include "common/values/datatype.h"
#include "drivers/protocols/common/bcd.h"
#include "platform/bytes/byte_reader.h"

namespace nx::pccc {
namespace {

using Bytes = std::vector<std::uint8_t>;

namespace code {
// These are compared with FileCode's low byte, and the same byte goes into typed reads, typed
// writes and function-file items, so a changed value alters both the choice of branch and the
// frame.
constexpr std::uint8_t kTimer = 0x86;
constexpr std::uint8_t kCounter = 0x87;
constexpr std::uint8_t kControl = 0x88;
constexpr std::uint8_t kInteger = 0x89;
constexpr std::uint8_t kFloat = 0x8A;
constexpr std::uint8_t kString = 0x8D;
constexpr std::uint8_t kAscii = 0x8E;
constexpr std::uint8_t kLong = 0x91;
constexpr std::uint8_t kSlcMessage = 0x92;
constexpr std::uint8_t kSlcPid = 0x93;
constexpr std::uint8_t kBlockTransfer = 0xD1;
constexpr std::uint8_t kPlc5Pid = 0xD2;
constexpr std::uint8_t kPlc5Message = 0xD3;
constexpr std::uint8_t kHighSpeedCounter = 0xE0;
constexpr std::uint8_t kRealTimeClock = 0xE4;
constexpr std::uint8_t kCommsStatus = 0x48;
constexpr std::uint8_t kIoStatus = 0x6A;
}  // namespace code

// The byte the frames carry; some drivers keep flags above it.
std::uint8_t FileCode(const PcccAddress& a) { return static_cast<std::uint8_t>(a.fileTypeCode & 0xFF); }

// These three share the six-byte element of three words, so a member is reached by a word index
// sent as the sub-element.
bool IsTimerCounterControl(std::uint8_t c) { return c == code::kTimer || c == code::kCounter || c == code::kControl; }

bool IsOneOf(int type, std::initializer_list<int> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// An array type is its scalar type moved up by the offset, and ScalarType gives the scalar back.
// Every value from the offset up counts as an array, so the scalar cases have to lie below it.
bool IsArrayType(int type) { return type >= kArrayDataTypeOffset; }

// Bytes an element of a read block takes.
unsigned BlockElementBytes(std::uint8_t c) {
  // Three words of two bytes each. BlockReadSpan divides by this size, so a wrong one would start
  // the read at another element.
  if (IsTimerCounterControl(c)) return 6;
  if (c == code::kFloat || c == code::kLong) return 4;
  return 2;
}

// The size of one array element. Boolean, String and unknown types give 0, which callers must test
// before they loop: a step of 0 would never reach the end.
std::size_t ScalarBytes(int scalar) {
  switch (scalar) {
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      return 1;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      return 2;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
    case DATATYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

// A write's data: a scalar's bytes held in place, a string's or an array's (whose value comes
// in allocated storage anyway) in a vector.
class WriteBytes {
 public:
  // An object left like this has an empty view, which the write builders take as nothing to send.
  WriteBytes() = default;
  explicit WriteBytes(Bytes large) : m_large(std::move(large)) {}

  // At most four bytes may be added to one object. A Long or a Float fills the array exactly;
  // longer data has to come in through the vector constructor.
  void Byte(std::uint8_t value) { m_small[m_size++] = value; }
  void U16(std::uint32_t value) {
    Byte(static_cast<std::uint8_t>(value & 0xFF));
    Byte(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  }
  // The low word goes first, each word low byte first: 0x12345678 is laid out as 78 56 34 12.
  void U32(std::uint32_t value) {
    U16(value & 0xFFFF);
    U16(value >> 16);
  }
  // An empty vector falls back to the small array with size 0, so a refused array write shows as
  // an empty view. The span points into this object, which must outlive each use of it.
  std::span<const std::uint8_t> View() const {
    return m_large.empty() ? std::span<const std::uint8_t>(m_small.data(), m_size)
                           : std::span<const std::uint8_t>(m_large);
  }

 private:
  std::array<std::uint8_t, 4> m_small{};
  std::size_t m_size = 0;
  Bytes m_large;
};

// A value ToBcd gives no result for is written as 0. A negative value turns into a very large
// unsigned one by the cast. With four digits 1234 becomes 0x1234.
std::uint32_t Bcd(std::int64_t value, unsigned digits) {
  return static_cast<std::uint32_t>(protocols::ToBcd(static_cast<std::uint64_t>(value), digits).value_or(0));
}

// A float file's halves are as sent; an N file's come high word first; the PLC-5 follows its setting.
bool SwapFloatHalves(const PcccAddress& a, const PcccDialect& d) {
  // WriteData and DecodeTagValue both ask here, so a float that is written reads back with its
  // halves in the same order.
  return d.plc5 ? d.swapPlc5Floats : FileCode(a) == code::kInteger;
}

// An A-file string: at most the tag's length, a 0 after a shorter text, whole words, the two
// characters of every word exchanged.
Bytes AsciiStringData(const PcccAddress& a, const std::string& text) {
  // With a tag length of 10, "ABC" gets one 0 and goes out as B A 0 C. The message ends there, so
  // the characters behind the terminator are not sent. A text longer than the tag is cut at its
  // length.
  const std::size_t length = a.readSize;
  Bytes out(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), length)));
  if (out.size() < length) out.push_back(0);
  if (out.size() % 2 != 0) out.push_back(0);
  SwapBytesInWords(out);
  return out;
}

// The elements of an array write; empty when their count is not the tag's.
Bytes ArrayData(const PcccAddress& a, int scalar, const PcccValue& v, const PcccDialect& d) {
  const std::size_t size = ScalarBytes(scalar);
  // A count that differs from the tag's would write past its elements or leave some unwritten, so
  // the whole write is refused: the empty result makes both builders return 0.
  if (size == 0 || v.elements.size() != size * static_cast<std::size_t>(a.elementCount)) return {};
  Bytes out = v.elements;
  switch (scalar) {
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      // The exchange works on pairs, so an odd count is filled up first: five characters go out as
      // six bytes.
      if (out.size() % 2 != 0) out.push_back(0);
      SwapBytesInWords(out);
      break;
    case DATATYPE_FLOAT:
      // An N file needs no case here as it does in SwapFloatHalves, because the address rules
      // refuse a Float array on it. The bytes a b c d become c d a b.
      if (d.plc5 && d.swapPlc5Floats) {
        for (std::size_t i = 0; i < out.size(); i += 4) {
          std::swap(out[i], out[i + 2]);
          std::swap(out[i + 1], out[i + 3]);
        }
      }
      break;
    case DATATYPE_BCD:
    case DATATYPE_LBCD:
      // Each element is put together from its little-endian bytes, converted and spread out again
      // in the same order. A word holding 1234 arrives as D2 04 and leaves as 34 12.
      for (std::size_t i = 0; i < out.size(); i += size) {
        std::uint32_t n = 0;
        for (std::size_t b = 0; b < size; ++b) n |= static_cast<std::uint32_t>(out[i + b]) << (8 * b);
        n = Bcd(n, static_cast<unsigned>(2 * size));
        for (std::size_t b = 0; b < size; ++b) out[i + b] = static_cast<std::uint8_t>(n >> (8 * b));
      }
      break;
    default:
      break;
  }
  return out;
}

// The data of a typed or word range write by data type; empty for a type that writes nothing.
WriteBytes WriteData(const PcccAddress& a, int type, const PcccValue& v, const PcccDialect& d) {
  WriteBytes out;
  switch (type) {
    case DATATYPE_BOOLEAN:
      // The word holds the tag's bit or nothing. The SLC write sends the same bit as its mask, so
      // the other bits of the word stay as they are. The PLC-5 write makes its own masks from the
      // value and does not use this word.
      out.U16(v.integer != 0 ? a.bitMask : 0);
      return out;
    case DATATYPE_CHAR:
    case DATATYPE_BYTE: {
      const auto byte = static_cast<std::uint8_t>(v.integer);
      // The byte fills both halves of the word, so it is in place whichever half the address's
      // mask selects.
      out.Byte(byte);
      out.Byte(byte);
      return out;
    }
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      // Only the low 16 bits are kept: -1 goes out as FF FF, and 70000 as 4464.
      out.U16(static_cast<std::uint32_t>(v.integer));
      return out;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      out.U32(static_cast<std::uint32_t>(v.integer));
      return out;
    case DATATYPE_FLOAT:
      for (const std::uint8_t byte : EncodeFloat(v.real, SwapFloatHalves(a, d))) out.Byte(byte);
      return out;
    case DATATYPE_BCD:
      out.U16(Bcd(v.integer, 4));
      return out;
    case DATATYPE_LBCD:
      out.U32(Bcd(v.integer, 8));
      return out;
    case DATATYPE_STRING:
      // The file decides the form of a string, not the data type: the A file takes bare
      // characters, any other file the ST form.
      return WriteBytes(FileCode(a) == code::kAscii ? AsciiStringData(a, v.text) : EncodeStString(v.text));
    default:
      return IsArrayType(type) ? WriteBytes(ArrayData(a, ScalarType(type), v, d)) : WriteBytes();
  }
}

// Builds the typed masked write. Empty data ends it at once, which is how a data type that writes
// nothing and an array of the wrong size are turned away.
std::size_t SlcWrite(const MessageHeader& header, const PcccAddress& a, std::span<const std::uint8_t> data,
                     const PcccDialect& d, std::span<std::uint8_t> out) {
  if (data.empty()) return 0;
  const std::uint8_t c = FileCode(a);
  MaskedWrite w;
  w.extendedCount = d.extendedWriteCount;
  w.fileType = c;
  w.element = a.frameElement;
  w.mask = a.bitMask;
  w.data = data;
  // A function file is addressed by its instance in the field where a data file has its number.
  if (a.isFunctionFile != 0) {
    w.functionFile = true;
    w.fileNumber = a.functionFileInstance;
    if (c == code::kHighSpeedCounter || c == code::kRealTimeClock)
      w.subElement = static_cast<std::uint8_t>(a.subElementOffset / 2);
  } else {
    w.fileNumber = a.frameFileNumber;
    // Sub-elements count words while the address counts bytes: the accumulator of T4:0 at offset 4
    // is sub-element 2. Other files leave the field at its default, and for a single character the
    // mask alone tells which half of the word is meant.
    if (IsTimerCounterControl(c) || c == code::kSlcMessage || c == code::kSlcPid) {
      w.subElement = static_cast<std::uint8_t>(a.subElementOffset / 2);
    }
  }
  return BuildTypedMaskedWrite(header, w, out);
}

// Chooses between two commands. Booleans, single characters and 16-bit members of structures go as
// a read-modify-write with an AND and an OR mask, built from the value itself; everything else
// goes as a word range write of the prepared data.
std::size_t Plc5Write(const MessageHeader& header, const PcccAddress& a, int type, const PcccValue& v,
                      std::span<const std::uint8_t> data, std::span<std::uint8_t> out) {
  const std::uint8_t c = FileCode(a);
  const bool structure = IsTimerCounterControl(c) || c == code::kBlockTransfer || c == code::kPlc5Message;
  // The level mask says which address levels the frame carries, so it must name the sub-element
  // for every file whose members are reached by one.
  const std::uint8_t level = structure || c == code::kPlc5Pid ? kLevelFileElementSub : kLevelFileElement;
  const auto sub = static_cast<std::uint8_t>(a.subElementOffset / 2);
  const bool character = c == code::kAscii && IsOneOf(type, {DATATYPE_CHAR, DATATYPE_BYTE});
  const bool memberWord = structure && IsOneOf(type, {DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_BCD});
  if (type == DATATYPE_BOOLEAN || character || memberWord) {
    // Both masks start at 0. The member word case relies on that: an AND mask of 0 drops the whole
    // old word and the OR mask then supplies the new one.
    ReadModifyWrite w{level, a.frameFileNumber, a.frameElement, sub, 0, 0};
    const auto byte = static_cast<std::uint16_t>(v.integer & 0xFF);
    if (type == DATATYPE_BOOLEAN) {
      // For mask 0x0020 the AND mask is 0xFFDF. True puts the bit back through the OR mask, false
      // leaves it cleared.
      w.andMask = static_cast<std::uint16_t>(~a.bitMask);
      w.orMask = v.integer != 0 ? a.bitMask : 0;
    } else if (character) {
      // For a PLC-5 character the address's mask marks the half to keep, the reverse of its use in
      // the SLC write. With 0xFF00 the high byte stays and the new character goes into the low
      // one.
      w.andMask = a.bitMask;
      w.orMask = a.bitMask == 0x00FF ? static_cast<std::uint16_t>(byte << 8) : byte;
    } else {
      w.orMask = static_cast<std::uint16_t>(type == DATATYPE_BCD ? Bcd(v.integer, 4) : v.integer);
    }
    return BuildReadModifyWrite(header, w, out);
  }
  // The total is sent as a count of words in one byte, so data past 255 words is refused rather
  // than sent with a count that has wrapped.
  if (data.empty() || data.size() / 2 > 0xFF) return 0;
  WordRangeWrite w;
  w.totalTransaction = static_cast<std::uint8_t>(data.size() / 2);
  w.levelMask = level;
  w.fileNumber = a.frameFileNumber;
  w.element = a.frameElement;
  w.subElement = sub;
  w.data = data;
  return BuildWordRangeWrite(header, w, out);
}

// The write of `v`, its data already made, into `out`.
std::size_t AddressWrite(const MessageHeader& header, const PcccAddress& a, int type, const PcccValue& v,
                         std::span<const std::uint8_t> data, const PcccDialect& d, std::span<std::uint8_t> out) {
  return d.plc5 ? Plc5Write(header, a, type, v, data, out) : SlcWrite(header, a, data, d, out);
}

// The longest part of a write message before its data (the header, the function code and the
// typed write's extended count, numbers, type, sub-element and mask).
constexpr std::size_t kWriteOverhead = kHeaderLength + 1 + 14;

// The bytes of an array read whose elements need converting.
std::optional<Bytes> ArrayElements(const PcccAddress& a, int scalar, std::span<const std::uint8_t> data,
                                   const PcccDialect& d) {
  // Undoes what ArrayData does, so the elements come out little-endian whatever order the frame
  // had. Bytes past the tag's own are ignored, too few give nothing.
  const std::size_t size = ScalarBytes(scalar);
  const std::size_t bytes = size * static_cast<std::size_t>(a.elementCount);
  if (size == 0) return std::nullopt;
  if (scalar == DATATYPE_CHAR || scalar == DATATYPE_BYTE) {
    // The read began at the word of the first character.
    Bytes words(data.begin(), data.end());
    // The exchange comes before the offset is applied, because for an array the offset counts
    // characters in reading order. Five characters from offset 1 need six bytes, of which the
    // first is dropped.
    SwapBytesInWords(words);
    if (words.size() < a.subElementOffset + bytes) return std::nullopt;
    return Bytes(words.begin() + a.subElementOffset,
                 words.begin() + static_cast<std::ptrdiff_t>(a.subElementOffset + bytes));
  }
  if (data.size() < bytes) return std::nullopt;
  Bytes out(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(bytes));
  for (std::size_t i = 0; i < bytes; i += size) {
    const std::span<std::uint8_t> element(out.data() + i, size);
    if (scalar == DATATYPE_FLOAT) {
      // Decoding with the PLC-5's order and encoding without it leaves the plain order in every
      // element.
      const float value = DecodeFloat(std::span<const std::uint8_t, 4>(element.data(), 4), d.plc5 && d.swapPlc5Floats);
      const auto straight = EncodeFloat(value, false);
      std::copy(straight.begin(), straight.end(), element.begin());
    } else if (scalar == DATATYPE_BCD || scalar == DATATYPE_LBCD) {
      std::uint32_t n = 0;
      for (std::size_t b = 0; b < size; ++b) n |= static_cast<std::uint32_t>(element[b]) << (8 * b);
      n = static_cast<std::uint32_t>(protocols::WeighBcdDigits(n, static_cast<unsigned>(2 * size)));
      for (std::size_t b = 0; b < size; ++b) element[b] = static_cast<std::uint8_t>(n >> (8 * b));
    }
  }
  return out;
}

}  // namespace

ReadSpan OwnReadSpan(const PcccAddress& a) {
  std::size_t count = a.readSize;
  if (FileCode(a) == code::kAscii) {
    // From the word of the first character to the word of the last: an odd length that starts
    // on a word's second character already ends on a word's end.
    count += a.subElementOffset % 2;
    // Offset 1 and length 4 make 5 and are rounded up to 6, while offset 1 and length 5 are
    // already 6.
    count += count % 2;
  }
  return {a.frameElement, count};
}

// The offset should be a multiple of the element size, since the division drops a remainder. In a
// timer block that starts at 8, offset 12 leads to element 10.
ReadSpan BlockReadSpan(const PcccAddress& a, std::size_t offset, std::size_t bytes) {
  return {static_cast<unsigned>(a.blockStart + offset / BlockElementBytes(FileCode(a))), bytes};
}

std::size_t FunctionFileItems(const PcccAddress& a, const ReadSpan& span, std::span<FunctionFileItem> out) {
  const std::uint8_t c = FileCode(a);
  const auto instance = static_cast<std::uint8_t>(a.functionFileInstance);
  std::size_t count = 0;
  bool fits = true;
  // Goes on without storing once the room is used up and remembers that it did, so the caller gets
  // 0 rather than a list cut short.
  const auto add = [&](const FunctionFileItem& item) {
    if (count < out.size()) {
      out[count++] = item;
    } else {
      fits = false;
    }
  };
  // These files are plain words, so the element number is the word number: four bytes from element
  // 40 ask for words 40 and 41.
  if (c == code::kCommsStatus || c == code::kIoStatus) {
    for (std::size_t i = 0; i < span.byteCount / 2; ++i)
      add({instance, c, static_cast<std::uint8_t>(span.element + i), 0});
    return fits ? count : 0;
  }
  const std::size_t elementBytes = c == code::kHighSpeedCounter ? 36 : 16;
  // The sub-element runs over the words, so one element of 36 bytes takes 18 items and one of 16
  // bytes takes 8. The reply then holds the element's words in order.
  if (span.byteCount == elementBytes) {
    // One element: every word of it.
    for (std::size_t sub = 0; sub < elementBytes / 2; ++sub) {
      add({instance, c, static_cast<std::uint8_t>(span.element), static_cast<std::uint8_t>(sub)});
    }
    return fits ? count : 0;
  }
  // Any other count gives one item per whole element, with sub-element 0.
  for (std::size_t i = 0; i < span.byteCount / elementBytes; ++i) {
    add({instance, c, static_cast<std::uint8_t>(span.element + i), 0});
  }
  return fits ? count : 0;
}

std::vector<FunctionFileItem> FunctionFileItems(const PcccAddress& a, const ReadSpan& span) {
  // A count past one byte still gives every item it asks for.
  std::vector<FunctionFileItem> items(std::max(kMaxFunctionFileItems, span.byteCount / 2));
  // No branch gives more than one item per word, so the buffer always suffices; the resize drops
  // the entries not filled.
  items.resize(FunctionFileItems(a, span, items));
  return items;
}

std::size_t BuildAddressRead(const MessageHeader& header, const PcccAddress& a, const ReadSpan& span,
                             const PcccDialect& d, std::span<std::uint8_t> out) {
  // The count travels in a single byte, so 0 and anything above 255 are refused before the cast
  // could shorten them.
  if (span.byteCount == 0 || span.byteCount > 0xFF) return 0;
  const auto count = static_cast<std::uint8_t>(span.byteCount);
  if (a.isFunctionFile != 0) {
    // With the count held to 255 there are at most 127 words, so the fixed array has room for
    // every item.
    std::array<FunctionFileItem, kMaxFunctionFileItems> items{};
    const std::size_t itemCount = FunctionFileItems(a, span, items);
    return BuildFunctionFileRead(header, std::span<const FunctionFileItem>(items.data(), itemCount), out);
  }
  // The PLC-5 read names only the file number, whereas the typed read below also carries the file
  // type.
  if (d.plc5) return BuildWordRangeRead(header, a.frameFileNumber, span.element, count, out);
  return BuildTypedRead(header, a.frameFileNumber, FileCode(a), span.element, count, out);
}

std::vector<std::uint8_t> BuildAddressRead(const MessageHeader& header, const PcccAddress& a, const ReadSpan& span,
                                           const PcccDialect& d) {
  std::vector<std::uint8_t> out(kMaxAddressReadLength);
  out.resize(BuildAddressRead(header, a, span, d, std::span<std::uint8_t>(out)));
  return out;
}

std::size_t BuildAddressWrite(const MessageHeader& header, const PcccAddress& a, int dataType, const PcccValue& value,
                              const PcccDialect& d, std::span<std::uint8_t> out) {
  // The data has to stay alive until the message is built, because the view points into it.
  const WriteBytes data = WriteData(a, dataType, value, d);
  return AddressWrite(header, a, dataType, value, data.View(), d, out);
}

std::vector<std::uint8_t> BuildAddressWrite(const MessageHeader& header, const PcccAddress& a, int dataType,
                                            const PcccValue& value, const PcccDialect& d) {
  const WriteBytes data = WriteData(a, dataType, value, d);
  // The data is made first, since its size decides the buffer's. The resize then cuts the buffer
  // to the message, or to nothing when none was built.
  std::vector<std::uint8_t> out(kWriteOverhead + data.View().size());
  out.resize(AddressWrite(header, a, dataType, value, data.View(), d, out));
  return out;
}

std::size_t BuildRtcWrite(const MessageHeader& header, const PcccAddress& a, std::span<const std::uint8_t> pending,
                          std::span<const std::uint8_t> marks, std::span<const std::uint8_t> lastRead,
                          std::span<std::uint8_t> out) {
  if (pending.size() < kRtcBlockBytes || marks.size() < kRtcBlockBytes || lastRead.size() < kRtcBlockBytes) return 0;
  std::array<std::uint8_t, kRtcBlockBytes> data{};
  // The block is written whole, so bytes nobody changed must be filled from the last read or the
  // write would overwrite them with zeros. Only a mark of exactly 0xFF selects the pending byte.
  for (std::size_t i = 0; i < kRtcBlockBytes; ++i) data[i] = marks[i] == 0xFF ? pending[i] : lastRead[i];
  return BuildRtcBlockWrite(header, static_cast<std::uint8_t>(a.functionFileInstance), data, out);
}

std::vector<std::uint8_t> BuildRtcWrite(const MessageHeader& header, const PcccAddress& a,
                                        std::span<const std::uint8_t> pending, std::span<const std::uint8_t> marks,
                                        std::span<const std::uint8_t> lastRead) {
  std::vector<std::uint8_t> out(kWriteOverhead + kRtcBlockBytes);
  out.resize(BuildRtcWrite(header, a, pending, marks, lastRead, out));
  return out;
}

std::optional<PcccValue> DecodeTagValue(const PcccAddress& a, int dataType, std::span<const std::uint8_t> atPlace,
                                        const PcccDialect& d) {
  bytes::ByteReader r(atPlace);
  // The bytes begin at the element, so the member's offset is passed over first. An accumulator at
  // offset 4 needs six bytes in all.
  if (!r.skip(a.subElementOffset)) return std::nullopt;
  PcccValue v;
  switch (dataType) {
    case DATATYPE_BOOLEAN: {
      std::uint16_t word = 0;
      if (!r.u16le(word)) return std::nullopt;
      v.integer = (word & a.bitMask) != 0 ? 1 : 0;
      return v;
    }
    case DATATYPE_CHAR: {
      std::int8_t c = 0;
      // No exchange is needed for a single character, as its offset already points at the right
      // byte of the word. The signed read makes 0xFF a -1, where Byte gives 255.
      if (!r.i8(c)) return std::nullopt;
      v.integer = c;
      return v;
    }
    case DATATYPE_BYTE: {
      std::uint8_t b = 0;
      if (!r.u8(b)) return std::nullopt;
      v.integer = b;
      return v;
    }
    case DATATYPE_SHORT: {
      std::int16_t s = 0;
      if (!r.i16le(s)) return std::nullopt;
      v.integer = s;
      return v;
    }
    case DATATYPE_WORD:
    case DATATYPE_BCD: {
      std::uint16_t w = 0;
      if (!r.u16le(w)) return std::nullopt;
      // The digits are weighed back into a number: 0x1234 gives 1234, not 4660.
      v.integer = dataType == DATATYPE_BCD ? static_cast<std::int64_t>(protocols::WeighBcdDigits(w, 4)) : w;
      return v;
    }
    case DATATYPE_LONG: {
      std::int32_t l = 0;
      if (!r.i32le(l)) return std::nullopt;
      v.integer = l;
      return v;
    }
    case DATATYPE_DWORD:
    case DATATYPE_LBCD: {
      std::uint32_t dw = 0;
      if (!r.u32le(dw)) return std::nullopt;
      v.integer = dataType == DATATYPE_LBCD ? static_cast<std::int64_t>(protocols::WeighBcdDigits(dw, 8)) : dw;
      return v;
    }
    case DATATYPE_FLOAT: {
      std::array<std::uint8_t, 4> bytes{};
      if (!r.bytes(4, bytes.data())) return std::nullopt;
      v.real = DecodeFloat(bytes, SwapFloatHalves(a, d));
      return v;
    }
    default:
      return std::nullopt;
  }
}

bool StoreTagValue(const PcccAddress& a, int dataType, const PcccValue& v, std::span<std::uint8_t> atPlace,
                   const PcccDialect& d) {
  // Strings and arrays are not kept in block data, so they are turned away before any bytes are
  // made.
  if (dataType == DATATYPE_STRING || IsArrayType(dataType)) return false;
  const WriteBytes written = WriteData(a, dataType, v, d);
  const std::span<const std::uint8_t> data = written.View();
  // A Char or Byte write carries its byte twice; the place holds it once.
  const std::size_t width = dataType == DATATYPE_CHAR || dataType == DATATYPE_BYTE ? 1 : data.size();
  // The bounds are tested before the pointer is formed. A Boolean's data is a whole word, so both
  // bytes touched below are covered.
  if (data.empty() || a.subElementOffset + width > atPlace.size()) return false;
  std::uint8_t* place = atPlace.data() + a.subElementOffset;
  // Copying the data as for the other types would clear the neighbouring bits, so the old word is
  // merged with the mask instead.
  if (dataType == DATATYPE_BOOLEAN) {
    const auto word = static_cast<std::uint16_t>(place[0] | (place[1] << 8));
    const auto stored = static_cast<std::uint16_t>(v.integer != 0 ? word | a.bitMask : word & ~a.bitMask);
    place[0] = static_cast<std::uint8_t>(stored & 0xFF);
    place[1] = static_cast<std::uint8_t>(stored >> 8);
    return true;
  }
  // The bytes are those the write sends, float halves included, so DecodeTagValue reads them like
  // a reply.
  std::copy_n(data.begin(), width, place);
  return true;
}

std::optional<PcccValue> DecodeOwnRead(const PcccAddress& a, int dataType, std::span<const std::uint8_t> data,
                                       const PcccDialect& d) {
  PcccValue v;
  if (dataType == DATATYPE_STRING) {
    if (FileCode(a) == code::kString) {
      std::optional<std::string> text = DecodeStString(data);
      if (!text) return std::nullopt;
      v.text = std::move(*text);
      return v;
    }
    // The reply may hold one character more than the tag, as whole words were read. The characters
    // are put in reading order, cut to the tag's length and ended at the first 0, so B A 0 C gives
    // "ABC".
    if (data.size() < a.readSize) return std::nullopt;
    Bytes chars(data.begin(), data.end());
    SwapBytesInWords(chars);
    chars.resize(a.readSize);
    v.text.assign(chars.begin(), std::find(chars.begin(), chars.end(), std::uint8_t{0}));
    return v;
  }
  // Scalars get nothing here, as their values come out of block data through DecodeTagValue.
  if (!IsArrayType(dataType)) return std::nullopt;
  std::optional<Bytes> elements = ArrayElements(a, ScalarType(dataType), data, d);
  if (!elements) return std::nullopt;
  v.elements = std::move(*elements);
  return v;
}

}  // namespace nx::pccc
