/*
 * Turns read and write requests into PCCC byte sequences and takes replies apart again. A span
 * builder puts a MessageWriter on the caller's buffer, writes the header with Start, appends its
 * own fields and returns Length; its vector overload runs the same code through Collected on a
 * buffer sized for the longest case. Replies go through CheckReply or, in the carrier form,
 * CheckCarrierReply, and the data in a verdict is a view into the caller's reply, which must
 * outlive it. No state is kept between calls: the transaction number comes in with the header or
 * as an argument.
 */
#include "drivers/protocols/pccc/messages.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

#include "drivers/protocols/common/word_order.h"
#include "platform/bytes/byte_reader.h"

namespace nx::pccc {
namespace {

// Writes a message into a caller's buffer; once a byte does not fit, nothing more is written
// and the length is 0.
class MessageWriter {
 public:
  explicit MessageWriter(std::span<std::uint8_t> out) : m_out(out) {}

  void Byte(std::uint8_t value) {
    // Bytes written before an overflow stay in the buffer, so a caller must go by the returned
    // length and not by the contents.
    if (m_length < m_out.size()) {
      m_out[m_length++] = value;
    } else {
      m_overflow = true;
    }
  }
  void Bytes(std::initializer_list<std::uint8_t> values) {
    for (const std::uint8_t value : values) Byte(value);
  }
  void Span(std::span<const std::uint8_t> values) {
    for (const std::uint8_t value : values) Byte(value);
  }
  void U16(std::uint16_t value) {
    Bytes({static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)});
  }
  // A file or element number: one byte below 255, else 0xFF and the value little-endian.
  void Extended(unsigned value) {
    // 254 goes out as FE, 255 as FF FF 00 and 1000 as FF E8 03. 255 itself needs the long form
    // because a single FF is the marker for it.
    if (value < kExtendedNumber) {
      Byte(static_cast<std::uint8_t>(value));
      return;
    }
    Byte(static_cast<std::uint8_t>(kExtendedNumber));
    U16(static_cast<std::uint16_t>(value));
  }
  // Writes seven bytes, the kStartLength that the vector forms reserve: DST, SRC, CMD, a zero STS,
  // the TNS low byte first, and the function code. It has to come before the other fields.
  void Start(const MessageHeader& header, std::uint8_t function) {
    Bytes({header.dst, header.src, kCommand, 0, static_cast<std::uint8_t>(header.tns & 0xFF),
           static_cast<std::uint8_t>(header.tns >> 8), function});
  }
  std::size_t Length() const { return m_overflow ? 0 : m_length; }

 private:
  std::span<std::uint8_t> m_out;
  std::size_t m_length = 0;
  bool m_overflow = false;
};

// A message of at most `capacity` bytes built by a buffer-writing builder, as a vector.
template <class Build>
std::vector<std::uint8_t> Collected(std::size_t capacity, Build&& build) {
  // The capacity is an upper limit and the builder's return value cuts the vector to the real
  // length. A builder that returns 0 therefore gives an empty vector; a capacity set too small
  // would do the same to a valid message.
  std::vector<std::uint8_t> out(capacity);
  out.resize(build(std::span<std::uint8_t>(out)));
  return out;
}

// The header with the function code, and the longest body of a typed read or a word range read
// (the word range read's five bytes, two extended numbers and the count).
constexpr std::size_t kStartLength = kHeaderLength + 1;
// 5 + 3 + 3 + 1 for the word range read. The typed read needs at most 1 + 3 + 1 + 3 + 1 = 9, so it
// fits as well.
constexpr std::size_t kReadBodyLength = 12;
// The longest part of a write before its data: the word range write's five bytes, two
// extended numbers and a sub-element; or the typed write's extended count, extended file and
// element numbers, type, sub-element and mask.
constexpr std::size_t kWriteBodyLength = 14;

void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Its own inverse, so encoding and decoding share it: 0x41200000 becomes 0x00004120 and back.
std::uint32_t SwapHalves(std::uint32_t bits) { return (bits << 16) | (bits >> 16); }

}  // namespace

void PutExtended(std::vector<std::uint8_t>& out, unsigned value) {
  // Three bytes hold the longest form, so the writer cannot overflow here; only the bytes really
  // used are appended.
  std::array<std::uint8_t, 3> bytes{};
  MessageWriter writer(bytes);
  writer.Extended(value);
  out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(writer.Length()));
}

std::size_t BuildTypedRead(const MessageHeader& header, unsigned fileNumber, std::uint8_t fileType, unsigned element,
                           std::uint8_t byteCount, std::span<std::uint8_t> out) {
  MessageWriter writer(out);
  writer.Start(header, fnc::kTypedRead);
  writer.Byte(byteCount);
  writer.Extended(fileNumber);
  writer.Byte(fileType);
  writer.Extended(element);
  writer.Byte(0);
  return writer.Length();
}

std::vector<std::uint8_t> BuildTypedRead(const MessageHeader& header, unsigned fileNumber, std::uint8_t fileType,
                                         unsigned element, std::uint8_t byteCount) {
  return Collected(kStartLength + kReadBodyLength, [&](std::span<std::uint8_t> out) {
    return BuildTypedRead(header, fileNumber, fileType, element, byteCount, out);
  });
}

std::size_t BuildTypedMaskedWrite(const MessageHeader& header, const MaskedWrite& write, std::span<std::uint8_t> out) {
  // Checked before anything is written, because the casts below would cut a larger size down to a
  // wrong count.
  if (write.data.size() > (write.extendedCount ? 0xFFFFu : 0xFFu)) return 0;
  MessageWriter writer(out);
  writer.Start(header, fnc::kTypedMaskedWrite);
  if (write.extendedCount) {
    writer.Byte(static_cast<std::uint8_t>(kExtendedNumber));
    writer.U16(static_cast<std::uint16_t>(write.data.size()));
  } else {
    writer.Byte(static_cast<std::uint8_t>(write.data.size()));
  }
  // An instance is sent as one plain byte without the 0xFF escape, so the two kinds of file differ
  // in layout from 255 up.
  if (write.functionFile) {
    writer.Byte(static_cast<std::uint8_t>(write.fileNumber));
  } else {
    writer.Extended(write.fileNumber);
  }
  writer.Byte(write.fileType);
  writer.Extended(write.element);
  writer.Byte(write.subElement);
  writer.U16(write.mask);
  writer.Span(write.data);
  return writer.Length();
}

std::vector<std::uint8_t> BuildTypedMaskedWrite(const MessageHeader& header, const MaskedWrite& write) {
  // The data is added to the fixed part, so the buffer grows with the write. Data too long for its
  // count still comes back as an empty vector, through the builder's 0.
  return Collected(kStartLength + kWriteBodyLength + write.data.size(),
                   [&](std::span<std::uint8_t> out) { return BuildTypedMaskedWrite(header, write, out); });
}

std::size_t BuildRtcBlockWrite(const MessageHeader& header, std::uint8_t instance,
                               std::span<const std::uint8_t, kRtcBlockBytes> data, std::span<std::uint8_t> out) {
  MessageWriter writer(out);
  writer.Start(header, fnc::kTypedWrite);
  // The 14 data bytes are the seven clock words from YR at offset 0 to DOW at 12; the word at 14
  // with the read-only DS and BL is not sent. The block type 0xE4 is the low byte of the RTC type
  // code 0xC0E4.
  writer.Bytes({static_cast<std::uint8_t>(kRtcBlockBytes), instance, kRtcBlockType, 0, 0});
  writer.Span(data);
  return writer.Length();
}

std::vector<std::uint8_t> BuildRtcBlockWrite(const MessageHeader& header, std::uint8_t instance,
                                             std::span<const std::uint8_t, kRtcBlockBytes> data) {
  return Collected(kStartLength + kWriteBodyLength + kRtcBlockBytes,
                   [&](std::span<std::uint8_t> out) { return BuildRtcBlockWrite(header, instance, data, out); });
}

std::size_t BuildFunctionFileRead(const MessageHeader& header, std::span<const FunctionFileItem> items,
                                  std::span<std::uint8_t> out) {
  MessageWriter writer(out);
  writer.Start(header, fnc::kFunctionFileRead);
  for (const FunctionFileItem& item : items) {
    // Five bytes an item, which is what the vector form multiplies by; a field added here must be
    // added to that capacity too.
    writer.Bytes({0x56, item.instance, item.fileType, item.element, item.subElement});
  }
  return writer.Length();
}

std::vector<std::uint8_t> BuildFunctionFileRead(const MessageHeader& header, std::span<const FunctionFileItem> items) {
  return Collected(kStartLength + 5 * items.size(),
                   [&](std::span<std::uint8_t> out) { return BuildFunctionFileRead(header, items, out); });
}

std::size_t BuildWordRangeRead(const MessageHeader& header, unsigned fileNumber, unsigned element,
                               std::uint8_t byteCount, std::span<std::uint8_t> out) {
  MessageWriter writer(out);
  writer.Start(header, fnc::kWordRangeRead);
  // The count goes out twice in different units: here in words and at the end in bytes, so a read
  // of 100 bytes carries 50 here and 100 there.
  writer.Bytes({0, 0, static_cast<std::uint8_t>(byteCount / 2), 0, kLevelFileElement});
  writer.Extended(fileNumber);
  writer.Extended(element);
  writer.Byte(byteCount);
  return writer.Length();
}

std::vector<std::uint8_t> BuildWordRangeRead(const MessageHeader& header, unsigned fileNumber, unsigned element,
                                             std::uint8_t byteCount) {
  return Collected(kStartLength + kReadBodyLength, [&](std::span<std::uint8_t> out) {
    return BuildWordRangeRead(header, fileNumber, element, byteCount, out);
  });
}

std::size_t BuildWordRangeWrite(const MessageHeader& header, const WordRangeWrite& write, std::span<std::uint8_t> out) {
  MessageWriter writer(out);
  writer.Start(header, fnc::kWordRangeWrite);
  writer.Bytes({0, 0, write.totalTransaction, 0, write.levelMask});
  writer.Extended(write.fileNumber);
  writer.Extended(write.element);
  // The level mask tells the receiver which address fields follow, so the sub-element byte must be
  // present exactly when the mask announces it; otherwise the data after it would be read one byte
  // off.
  if (write.levelMask == kLevelFileElementSub) writer.Byte(write.subElement);
  writer.Span(write.data);
  return writer.Length();
}

std::vector<std::uint8_t> BuildWordRangeWrite(const MessageHeader& header, const WordRangeWrite& write) {
  return Collected(kStartLength + kWriteBodyLength + write.data.size(),
                   [&](std::span<std::uint8_t> out) { return BuildWordRangeWrite(header, write, out); });
}

std::size_t BuildReadModifyWrite(const MessageHeader& header, const ReadModifyWrite& write,
                                 std::span<std::uint8_t> out) {
  MessageWriter writer(out);
  writer.Start(header, fnc::kReadModifyWrite);
  writer.Byte(write.levelMask);
  writer.Extended(write.fileNumber);
  writer.Extended(write.element);
  if (write.levelMask == kLevelFileElementSub) writer.Byte(write.subElement);
  // The controller ANDs the word with the first mask and then ORs in the second, so the order
  // matters. Setting bit 3 alone takes 0xFFFF and 0x0008; clearing it takes 0xFFF7 and 0.
  writer.U16(write.andMask);
  writer.U16(write.orMask);
  return writer.Length();
}

std::vector<std::uint8_t> BuildReadModifyWrite(const MessageHeader& header, const ReadModifyWrite& write) {
  return Collected(kStartLength + kWriteBodyLength,
                   [&](std::span<std::uint8_t> out) { return BuildReadModifyWrite(header, write, out); });
}

std::string_view ReplyCauseName(ReplyCause cause) {
  switch (cause) {
    case ReplyCause::Ok:
      return "ok";
    case ReplyCause::Short:
      return "short reply";
    case ReplyCause::Status:
      return "status error";
    case ReplyCause::TnsMismatch:
      return "transaction number mismatch";
    case ReplyCause::LengthMismatch:
      return "reply length mismatch";
    case ReplyCause::Command:
      return "not a reply command";
  }
  // Reached only for a value outside the enumeration, as each enumerator returns above.
  return "unknown";
}

ReplyVerdict CheckReply(std::span<const std::uint8_t> reply, std::uint16_t tns, std::optional<std::size_t> readBytes) {
  ReplyVerdict verdict;
  bytes::ByteReader r(reply);
  std::uint8_t dst = 0, src = 0, cmd = 0;
  std::uint16_t replyTns = 0;
  // A verdict starts out as Short, so a header that ends early can return it as it is. The reads
  // run left to right and stop at the first failure, which keeps them in wire order.
  if (!r.u8(dst) || !r.u8(src) || !r.u8(cmd) || !r.u8(verdict.status) || !r.u16le(replyTns)) return verdict;
  // An error status ends the check before the TNS is compared, so a Status verdict does not show
  // that the reply belongs to this request. CheckCarrierReply compares the TNS first.
  if (verdict.status != 0) {
    verdict.cause = ReplyCause::Status;
    if (verdict.status == kExtendedStatus) r.u8(verdict.extendedStatus);
    return verdict;
  }
  if (replyTns != tns) {
    verdict.cause = ReplyCause::TnsMismatch;
    return verdict;
  }
  const auto data = reply.subspan(kHeaderLength);
  // Without readBytes any length passes, including no data at all.
  if (readBytes && data.size() != *readBytes) {
    verdict.cause = ReplyCause::LengthMismatch;
    return verdict;
  }
  verdict.cause = ReplyCause::Ok;
  verdict.data = data;
  return verdict;
}

std::vector<std::uint8_t> ToCarrierCommand(std::span<const std::uint8_t> message) {
  if (message.size() < kHeaderLength) return {};
  // The TNS bytes trade places: 0x1234 lies as 34 12 in the message and goes out as 12 34. What
  // follows the header is copied unchanged.
  std::vector<std::uint8_t> out{message[2], message[3], message[5], message[4]};
  out.insert(out.end(), message.begin() + kHeaderLength, message.end());
  return out;
}

std::vector<std::uint8_t> FromCarrierCommand(std::uint8_t dst, std::uint8_t src,
                                             std::span<const std::uint8_t> command) {
  if (command.size() < kCarrierHeaderLength) return {};
  // Reverses ToCarrierCommand; DST and SRC are not in the carrier form, so the caller supplies
  // them.
  std::vector<std::uint8_t> out{dst, src, command[0], command[1], command[3], command[2]};
  out.insert(out.end(), command.begin() + kCarrierHeaderLength, command.end());
  return out;
}

ReplyVerdict CheckCarrierReply(std::span<const std::uint8_t> reply, std::uint16_t tns,
                               std::optional<std::size_t> readBytes) {
  ReplyVerdict verdict;
  bytes::ByteReader r(reply);
  std::uint8_t cmd = 0;
  if (!r.u8(cmd) || !r.u8(verdict.status) || !r.u16be(verdict.tns)) return verdict;
  const auto data = reply.subspan(kCarrierHeaderLength);
  // The order decides the cause reported: a reply to another request counts as TnsMismatch even if
  // it also carries an error status. The TNS stays in the verdict either way, so the caller can
  // see which request it answers.
  if (verdict.tns != tns) {
    verdict.cause = ReplyCause::TnsMismatch;
  } else if (cmd != kReplyCommand) {
    verdict.cause = ReplyCause::Command;
  } else if (verdict.status != 0) {
    verdict.cause = ReplyCause::Status;
    // Taken for any nonzero status, not just kExtendedStatus as in CheckReply, and left at 0 when
    // no byte follows.
    if (!data.empty()) verdict.extendedStatus = data[0];
  } else if (readBytes && data.size() != *readBytes) {
    verdict.cause = ReplyCause::LengthMismatch;
  } else {
    verdict.cause = ReplyCause::Ok;
    verdict.data = data;
  }
  return verdict;
}

std::size_t UnpackFunctionFileReply(std::span<const std::uint8_t> data, std::size_t items,
                                    std::span<std::uint8_t> out) {
  // Three bytes an item, no more and no fewer: anything else is not the answer to these items.
  if (data.size() != items * 3 || out.size() < items * 2) return 0;
  bytes::ByteReader r(data);
  // Item i is read from bytes 3i to 3i + 2 and its word lands at 2i: for two items, bytes 1 and 2
  // go to 0 and 1, and bytes 4 and 5 to 2 and 3. The size check above keeps both sides in range.
  for (std::size_t i = 0; i < items; ++i) {
    std::uint8_t status = 0;
    r.u8(status);
    r.bytes(2, out.data() + i * 2);
  }
  return items * 2;
}

void SwapBytesInWords(std::span<std::uint8_t> bytes) {
  // Writing the limit as i + 1 < size keeps an empty span from wrapping below zero and leaves the
  // last byte of an odd length where it is.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
}

float DecodeFloat(std::span<const std::uint8_t, 4> bytes, bool swapHalves) {
  std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                       (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
  // The halves must be in place before the value is tested, since the test looks at the exponent.
  // The bytes 20 41 00 00 give 0x00004120, which becomes 0x41200000, or 10.0.
  if (swapHalves) bits = SwapHalves(bits);
  return protocols::ZeroIfNotNormal(std::bit_cast<float>(bits));
}

std::array<std::uint8_t, 4> EncodeFloat(float value, bool swapHalves) {
  std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  if (swapHalves) bits = SwapHalves(bits);
  return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits >> 16),
          static_cast<std::uint8_t>(bits >> 24)};
}

std::vector<std::uint8_t> EncodeStString(std::string_view text) {
  // Longer text is cut to 82 characters without an error, and the length word holds the cut
  // length.
  const std::size_t length = std::min(text.size(), kMaxStLength);
  std::vector<std::uint8_t> out;
  out.reserve(2 + length + length % 2);
  AppendU16(out, static_cast<std::uint16_t>(length));
  out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  // The pad has to go in before the exchange, which would otherwise skip the last character. "ABC"
  // becomes 03 00 42 41 00 43; the length word counts 3, without the pad.
  if (length % 2 != 0) out.push_back(0);
  // Starts after the length word, which is already low byte first and must not be exchanged.
  SwapBytesInWords(std::span(out).subspan(2));
  return out;
}

std::optional<std::string> DecodeStString(std::span<const std::uint8_t> data) {
  if (data.size() < 2) return std::nullopt;
  const std::size_t length = static_cast<std::size_t>(data[0] | (data[1] << 8));
  // The last character of an odd length sits in the second byte of its word, so the pad byte must
  // be present too: length 3 needs 2 + 4 bytes. Bytes beyond that are ignored.
  const std::size_t padded = length + (length % 2);
  if (length > kMaxStLength || data.size() < 2 + padded) return std::nullopt;
  // The exchange runs on a copy that includes the pad, so the reply stays unchanged; the pad is
  // dropped afterwards by cutting to the real length.
  std::vector<std::uint8_t> chars(data.begin() + 2, data.begin() + 2 + static_cast<std::ptrdiff_t>(padded));
  SwapBytesInWords(chars);
  return std::string(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(length));
}

}  // namespace nx::pccc
