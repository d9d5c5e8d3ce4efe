/*
 * Turns a scan tag into PCCC request bytes and checks the reply against the same tag.
 * BuildCardFrame chooses a word range read for a PLC-5, a typed read for other models or an
 * address write, and puts the card's link header in front. CheckCardReply works out the expected
 * size from the tag again, so the tag's fields must stay as they were when the request was built.
 * Nothing is kept between calls.
 */
#include "drivers/ab_pccc/cardnet/card_frames.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "drivers/ab_pccc/common/tag_values.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/protocols/pccc/messages.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::cardnet {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kAFile = 0x8E;
constexpr std::uint8_t kReplyCommand = 0x4F;
constexpr std::size_t kReplyHeader = 8;  // link header, CMD, STS, TNS

// An own read starts at the tag's own element; otherwise the start comes from the block number and
// the tag's byte offset. Block 2 with blockSize 100, offset 10 and elementSize 2 gives (2 * 100 +
// 10) / 2 = 105, and a read of an A file halves that to 52. An elementSize of 0 counts as 2, which
// also keeps the division defined.
unsigned StartElement(const CScanTag& tag) {
  const TagFields& f = CardFields(tag);
  if (OwnRead(tag)) return f.element;
  const unsigned blockNumber = tag.blockKey1 & 0xFFF;
  const unsigned size = f.elementSize != 0 ? f.elementSize : 2;
  unsigned element = (blockNumber * f.blockSize + static_cast<unsigned>(tag.offset)) / size;
  if (f.fileTypeCode == kAFile && !tag.flags.writeRequest) element /= 2;
  return element;
}

unsigned ByteCount(const CScanTag& tag) {
  if (OwnRead(tag)) return static_cast<unsigned>(pccc::OwnReadSpan(CardAddress(tag)).byteCount);
  return static_cast<unsigned>(tag.dataSize);
}

// The message with the card's link header: DST, 0x05, SRC, 0 in front of CMD.
Bytes WithLinkHeader(const Bytes& message) {
  // A message too short to hold DST and SRC gives an empty frame, not a bare header.
  if (message.size() < 2) return {};
  Bytes out{message[0], 0x05, message[1], 0x00};
  out.insert(out.end(), message.begin() + 2, message.end());
  return out;
}

}  // namespace

const TagFields& CardFields(const CScanTag& tag) { return ::TagFields<TagFields>(tag); }

pccc::PcccAddress CardAddress(const CScanTag& tag) { return ab_pccc::ScanTagAddress(tag, CardFields(tag)); }

// The card driver's PLC-5 floats always come with their halves exchanged.
pccc::PcccDialect CardDialect(const TagFields& fields) { return {fields.model == kModelPlc5, true}; }

std::size_t ExpectedReplyBytes(const CScanTag& tag) { return tag.flags.writeRequest ? 0 : ByteCount(tag); }

std::vector<std::uint8_t> BuildCardFrame(const CScanTag& tag, std::uint8_t destination, std::uint8_t station,
                                         std::uint16_t tns) {
  const TagFields& f = CardFields(tag);
  const pccc::MessageHeader header{destination, station, tns};
  const unsigned element = StartElement(tag);
  const bool plc5 = f.model == kModelPlc5;
  if (!tag.flags.writeRequest) {
    // The count travels in one byte; without the cap a count of 300 would wrap to 44.
    const auto count = static_cast<std::uint8_t>(std::min(ByteCount(tag), 255u));
    if (plc5) return WithLinkHeader(pccc::BuildWordRangeRead(header, f.fileNumber, element, count));
    return WithLinkHeader(
        pccc::BuildTypedRead(header, f.fileNumber, static_cast<std::uint8_t>(f.fileTypeCode & 0xFF), element, count));
  }
  return WithLinkHeader(
      pccc::BuildAddressWrite(header, CardAddress(tag), tag.dataType, pccc::WrittenValue(tag), CardDialect(f)));
}

CardAddressParts CardAddressOf(const CScanTag& tag) {
  const TagFields& f = CardFields(tag);
  struct Letters {
    std::uint16_t code;
    const char16_t* text;
  };
  static constexpr Letters kLetters[] = {
      {0x82, u"O"},   {0x83, u"I"},    {0x84, u"S"},    {0x85, u"B"},    {0x89, u"N"},
      {0x8A, u"F"},   {0x8E, u"A"},    {0xD0, u"D"},    {0x8086, u"T"},  {0x8087, u"C"},
      {0x8088, u"R"}, {0x808D, u"ST"}, {0x80D1, u"BT"}, {0x80D2, u"PD"}, {0x80D3, u"MG"},
  };
  CardAddressParts parts;
  for (const Letters& l : kLetters) {
    if (l.code == f.fileTypeCode) parts.letters = l.text;
  }
  parts.fileNumber = f.fileNumber;
  const bool io = f.fileTypeCode == 0x82 || f.fileTypeCode == 0x83;
  unsigned value = OwnRead(tag) || tag.flags.writeRequest ? f.element : StartElement(tag);
  // PLC-5 input and output elements are written in octal, so element 10 becomes "12" there and
  // stays "10" elsewhere. The loop below runs at least once, so element 0 gives "0".
  const unsigned base = io && f.model == kModelPlc5 ? 8 : 10;
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + value % base));
    value /= base;
  } while (value != 0);
  parts.element.assign(digits.begin(), digits.end());
  return parts;
}

std::u16string CardAddressParts::Text() const {
  const std::string number = std::to_string(fileNumber);
  return letters + std::u16string(number.begin(), number.end()) + u":" + element;
}

CardReplyCheck CheckCardReply(const CScanTag& tag, std::span<const std::uint8_t> reply, std::uint16_t tns,
                              std::uint16_t counter) {
  CardReplyCheck check;
  CardLastError& error = check.error;
  if (reply.size() < kReplyHeader || reply[4] != kReplyCommand) {
    error = {kErrorFrame, 0, 0};
    return check;
  }
  const auto replyTns = static_cast<std::uint16_t>(reply[6] | (reply[7] << 8));
  // Compared before the status, so that an error status answering an earlier request is not taken
  // as this request's failure.
  if (replyTns != tns) {
    // With counter 20 and tns 20, a reply numbered 19 is late and one numbered 21 is a frame
    // error. Nothing is below a counter of 0, so 255 is named separately as late in that case.
    if (replyTns < counter || (replyTns == 255 && counter == 0)) {
      check.late = true;
    } else {
      error = {kErrorFrame, 0, 0};
    }
    return check;
  }
  if (reply[5] != 0) {
    error = {kErrorStatus, reply[5], reply.size() > kReplyHeader ? reply[kReplyHeader] : std::uint8_t{0}};
    return check;
  }
  const std::size_t expected = ExpectedReplyBytes(tag);
  // The length must match exactly: a 10-byte read comes back as 18 bytes, a write as the 8 header
  // bytes alone.
  if (reply.size() != expected + kReplyHeader) {
    error = {kErrorFrame, 0, 0};
    return check;
  }
  Bytes data(reply.begin() + kReplyHeader, reply.end());
  const int type = tag.dataType;
  if (!tag.flags.writeRequest && OwnRead(tag)) {
    std::optional<pccc::PcccValue> value =
        pccc::DecodeOwnRead(CardAddress(tag), type, data, CardDialect(CardFields(tag)));
    if (!value) {
      error = {kErrorFrame, 0, 0};
      return check;
    }
    if (type == DATATYPE_STRING) {
      // A string is handed on as its decoded text with a closing zero byte, so its length can
      // differ from the reply's data.
      data.assign(value->text.begin(), value->text.end());
      data.push_back(0);
    } else {
      data = std::move(value->elements);
    }
  }
  check.data = std::move(data);
  check.good = true;
  return check;
}

}  // namespace nx::cardnet
