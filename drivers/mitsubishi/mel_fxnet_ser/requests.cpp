/*
 * Turns a placed scan tag into computer link frames and turns answers back into block data.
 * StartOf recovers the first point from the block key and offset, and HeadDevice writes it in the
 * form the link expects; reads and writes share both. BuildFxNetRead also records how the answer
 * is laid out, and FxNetBlockData relies on that same FxNetRead to unpack it. BuildFxNetWrite
 * returns, beside the frame, the bytes the block should hold once the write is done.
 */
#include "drivers/mitsubishi/mel_fxnet_ser/requests.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

#include "drivers/kit/values/register_values.h"
#include "drivers/mitsubishi/mel_fxnet_ser/tag_fields.h"
#include "drivers/protocols/melsec/computer_link_frames.h"
#include "drivers/protocols/melsec/fx_link_data.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::mitsubishi {
namespace {

namespace melsec = protocols::melsec;

constexpr std::uint8_t kPcNumber = 0xFF;
constexpr std::uint32_t kBitsPerByte = 8;
constexpr std::uint32_t kBitsPerWord = 16;
// Low byte and low word first, so an encoded value's least significant byte is wire[0];
// BuildFxNetWrite puts the number together again on that basis.
constexpr kit::WordOrder kBlockOrder{.highByteFirst = false, .lowWordFirst = true};

bool IsBitDevice(FxDevice d) { return FxDeviceAt(d).bits; }

// The head device of the computer link and the range text of messages, for point `number`.
std::string HeadDevice(FxDevice d, std::uint32_t number) {
  // X and Y are numbered in octal. T and C are asked for as TN and CN, the current values, while
  // TS and CS name the contacts: T5 becomes TN005.
  switch (d) {
    case FxDevice::X:
    case FxDevice::Y:
      return melsec::ComputerLinkHeadDevice(FxDeviceAt(d).name, number, melsec::HeadNumber::Octal, false);
    case FxDevice::TS:
    case FxDevice::CS:
      return melsec::ComputerLinkHeadDevice(FxDeviceAt(d).name, number, melsec::HeadNumber::TwoLetter, false);
    case FxDevice::T:
      return melsec::ComputerLinkHeadDevice("TN", number, melsec::HeadNumber::TwoLetter, false);
    case FxDevice::C:
      return melsec::ComputerLinkHeadDevice("CN", number, melsec::HeadNumber::TwoLetter, false);
    default:
      return melsec::ComputerLinkHeadDevice(FxDeviceAt(d).name, number, melsec::HeadNumber::Decimal, false);
  }
}

std::string RangeText(FxDevice d, std::uint32_t number) {
  std::string text = HeadDevice(d, number);
  if (d == FxDevice::T || d == FxDevice::C) text.erase(1, 1);  // "T005", not "TN005"
  return text;
}

// The number of the point or register where the record's data starts.
std::uint32_t StartOf(const CScanTag& record, const FxNetTagFields& f) {
  // The key's low 16 bits are the block's first point; a negative offset counts as 0.
  const std::uint32_t s = record.blockKey1 & 0xFFFF;
  const auto o = static_cast<std::uint32_t>(std::max(0, record.offset));
  if (record.flags.bitAddressed) return s + o;
  // Offsets are in bytes here, eight points each: M117 lies in the block from 96 at offset 2,
  // which gives 112, the first point of its word.
  if (IsBitDevice(f.device)) return s + kBitsPerByte * o;
  // A 32-bit counter fills four bytes and a register two: C205 is 200 + 20 / 4, D100 is 96 + 8 /
  // 2.
  return s + (f.longCounter ? o / 4 : o / 2);
}

std::string Hex4(std::uint32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value & 0xFFFF));
  return text;
}

}  // namespace

FxNetRead BuildFxNetRead(const CScanTag& record, std::uint8_t station) {
  const FxNetTagFields& f = FxNetFieldsOf(record);
  // The size counts points in a bit-offset block and bytes in the others.
  const auto n = static_cast<std::uint32_t>(std::max(0, record.dataSize));
  const std::uint32_t words = n / 2;
  FxNetRead read;
  read.bitOffset = record.flags.bitAddressed;
  if (read.bitOffset) read.firstBit = static_cast<std::uint32_t>(std::max(0, record.offset)) % kBitsPerByte;
  read.longCounter = f.longCounter;
  const std::uint32_t start = StartOf(record, f);
  const bool contacts = f.device == FxDevice::TS || f.device == FxDevice::CS;
  std::uint32_t points = words;
  if (read.bitOffset) {
    points = n;
  } else if (contacts) {
    // TS0 to TS127 take 16 bytes, so 8 words and 128 points.
    points = kBitsPerWord * words;
  } else if (f.longCounter) {
    points = words / 2;
  }
  const bool bitUnits = read.bitOffset || contacts;
  read.packedBits = bitUnits && !read.bitOffset;
  // A bit-offset answer has one character a point; the others have two hex digits a byte, so four
  // for one word.
  read.expectedCharacters = read.bitOffset ? n : 2 * n;
  // The point count is cut to one byte, so a contact block has to stay below 256 points, that is
  // at most 15 words.
  read.frame = melsec::ComputerLinkRequest(station, kPcNumber, bitUnits ? "BR" : "WR", HeadDevice(f.device, start),
                                           static_cast<std::uint8_t>(points));
  // In word units and for contacts the end is one past the last point: one word at D200 reads
  // "D0200 to D0201". A bit-offset range ends on its last point instead and needs n to be at least
  // 1.
  std::uint32_t span = points;
  if (read.bitOffset) {
    span = n - 1;
  } else if (IsBitDevice(f.device) && !contacts) {
    span = kBitsPerWord * points;
  }
  read.first = RangeText(f.device, start);
  read.end = RangeText(f.device, start + span);
  return read;
}

// Bit-offset reads use the characters and ignore the words; the other reads do the reverse. With
// firstBit 3, three '0' characters go in front so that the first answered point lands in bit 3 of
// its byte.
std::vector<std::uint8_t> FxNetBlockData(const FxNetRead& read, std::span<const std::uint8_t> characters,
                                         std::span<const std::uint8_t> words) {
  if (read.bitOffset) {
    // The data starts at the byte of the first point, which need not be its bit 0.
    std::vector<std::uint8_t> points(read.firstBit, '0');
    points.insert(points.end(), characters.begin(), characters.end());
    return melsec::PointCharactersAsBits(points);
  }
  if (read.longCounter) return melsec::CounterWordsLowFirst(words);
  return {words.begin(), words.end()};
}

std::optional<FxNetWrite> BuildFxNetWrite(const CScanTag& record, std::uint8_t station, const void* tagData) {
  const FxNetTagFields& f = FxNetFieldsOf(record);
  FxNetWrite write;
  std::uint32_t head = StartOf(record, f);
  std::string data;
  std::uint8_t points = 1;
  if (record.dataType == DATATYPE_BOOLEAN) {
    const bool on = record.writeValue.GetBool();
    const auto mask = static_cast<std::uint16_t>(record.bitMask);
    // StartOf gave the first point of the word, and the mask's lowest set bit adds the rest: 112 +
    // 5 for M117. A bit-addressed offset already names the point, and a zero mask would add 16.
    if (!record.flags.bitAddressed && mask != 0) head += static_cast<std::uint32_t>(std::countr_zero(mask));
    data.assign(1, on ? '1' : '0');
    // The new bit is merged into the bytes the block holds now, so neighbouring points keep their
    // state. Without tag data, written stays empty.
    if (tagData != nullptr) {
      const auto* bytes = static_cast<const std::uint8_t*>(tagData);
      const std::size_t size = record.flags.bitAddressed ? 1 : 2;
      write.written.assign(bytes, bytes + size);
      write.written[0] = static_cast<std::uint8_t>(on ? write.written[0] | (mask & 0xFF) : write.written[0] & ~mask);
      if (size > 1) {
        const auto high = static_cast<std::uint8_t>(mask >> 8);
        write.written[1] = static_cast<std::uint8_t>(on ? write.written[1] | high : write.written[1] & ~high);
      }
    }
  } else {
    std::array<std::uint8_t, 4> wire{};
    if (!kit::EncodeRegisterValue(record.dataType, record.writeValue, kBlockOrder, wire)) return std::nullopt;
    const std::size_t bytes = kit::RegisterValueBytes(record.dataType);
    write.written.assign(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(bytes));
    // For 16-bit types wire[2] and wire[3] are still zero.
    const std::uint32_t value =
        wire[0] | wire[1] << 8 | static_cast<std::uint32_t>(wire[2]) << 16 | static_cast<std::uint32_t>(wire[3]) << 24;
    if (bytes == 2) {
      data = Hex4(value);
    } else {
      // 0x00050006 goes to a register pair as 00060005, low word first and as two points, but to a
      // 32-bit counter as 00050006 in one point.
      data = melsec::LongAsHex(value, f.longCounter);
      if (!f.longCounter) points = 2;
    }
  }
  write.frame = melsec::ComputerLinkRequest(station, kPcNumber, record.dataType == DATATYPE_BOOLEAN ? "BW" : "WW",
                                            HeadDevice(f.device, head), points, data);
  return write;
}

}  // namespace nx::mitsubishi
