#include "drivers/ab_pccc/pcccnet/eth_frames.h"

#include <algorithm>

#include "common/contract/device.h"
#include "drivers/ab_pccc/common/tag_values.h"
#include "drivers/ab_pccc/pcccnet/device_prop.h"
#include "drivers/ab_pccc/pcccnet/models.h"
#include "drivers/protocols/pccc/messages.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::pcccnet {
namespace {

using Bytes = std::vector<std::uint8_t>;
using pccc::encap::ReplyKind;

constexpr std::uint16_t kAFile = 0x8E;

unsigned StartElement(const CScanTag& tag) {
  const TagFields& f = FieldsOf(tag);
  if (OwnRead(tag)) return f.element;
  const unsigned blockNumber = tag.blockKey1 & 0xFFF;
  const unsigned size = f.elementSize != 0 ? f.elementSize : 2;
  unsigned element = (blockNumber * f.blockSize + static_cast<unsigned>(tag.offset)) / size;
  // A-file elements are counted in bytes, the controller counts words.
  if (f.fileTypeCode == kAFile && !tag.flags.writeRequest) element /= 2;
  return element;
}

std::u16string Digits(unsigned value, unsigned base) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % base));
    value /= base;
  } while (value != 0);
  return digits;
}

unsigned ReadByteCount(const CScanTag& tag) {
  if (OwnRead(tag)) return static_cast<unsigned>(pccc::OwnReadSpan(EthAddress(tag)).byteCount);
  return static_cast<unsigned>(tag.dataSize);
}

}  // namespace

pccc::PcccAddress EthAddress(const CScanTag& tag) { return ab_pccc::ScanTagAddress(tag, FieldsOf(tag)); }

// PLC-5 floats have their 16-bit halves exchanged; the SLC sends them as they are, and the
// byte count of its writes as 0xFF and 16 bits.
pccc::PcccDialect EthDialect(const TagFields& fields) {
  const bool plc5 = fields.model == kModelPlc5;
  return {plc5, plc5, !plc5};
}

std::size_t ExpectedReplyBytes(const CScanTag& tag, bool write) { return write ? 0 : ReadByteCount(tag); }

std::vector<std::uint8_t> ExpandBits(const CScanTag& tag, std::span<const std::uint8_t> words) {
  const int start = FieldsOf(tag).bitArrayStart;
  const std::size_t count = static_cast<std::size_t>(tag.dataSize) / 2;
  std::vector<std::uint8_t> elements;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t bit = static_cast<std::size_t>(start) + k;
    const bool set = bit / 8 < words.size() && ((words[bit / 8] >> (bit % 8)) & 1) != 0;
    elements.push_back(set ? 0xFF : 0);
    elements.push_back(set ? 0xFF : 0);
  }
  return elements;
}

std::vector<std::uint8_t> WithWrittenBits(const CScanTag& tag, std::span<const std::uint8_t> words,
                                          std::span<const std::uint8_t> elements) {
  std::vector<std::uint8_t> out(words.begin(), words.end());
  const int start = FieldsOf(tag).bitArrayStart;
  for (std::size_t k = 0; 2 * k + 1 < elements.size(); ++k) {
    const std::size_t bit = static_cast<std::size_t>(start) + k;
    if (bit / 8 >= out.size()) break;
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    const bool set = elements[2 * k] != 0 || elements[2 * k + 1] != 0;
    out[bit / 8] = static_cast<std::uint8_t>(set ? (out[bit / 8] | mask) : (out[bit / 8] & ~mask));
  }
  return out;
}

std::vector<std::uint8_t> BuildTagMessage(const CScanTag& tag, const TagRequest& request, std::uint8_t dst,
                                          std::uint16_t tns) {
  const TagFields& f = FieldsOf(tag);
  const pccc::MessageHeader header{dst, 0, tns};
  if (request.write && IsBitArray(tag)) {
    // The whole words: a word range write on the PLC-5, a masked write of every bit on the SLC.
    if (f.model == kModelPlc5) {
      return pccc::BuildWordRangeWrite(header, {.totalTransaction = static_cast<std::uint8_t>(request.words.size() / 2),
                                                .levelMask = pccc::kLevelFileElement,
                                                .fileNumber = f.fileNumber,
                                                .element = f.element,
                                                .data = request.words});
    }
    return pccc::BuildTypedMaskedWrite(header, {.fileNumber = f.fileNumber,
                                                .fileType = static_cast<std::uint8_t>(f.fileTypeCode & 0xFF),
                                                .element = f.element,
                                                .mask = 0xFFFF,
                                                .data = request.words,
                                                .extendedCount = true});
  }
  if (request.write) {
    return pccc::BuildAddressWrite(header, EthAddress(tag), tag.dataType, pccc::WrittenValue(tag), EthDialect(f));
  }
  const unsigned element = StartElement(tag);
  const auto count = static_cast<std::uint8_t>(std::min(ReadByteCount(tag), 255u));
  if (f.model == kModelPlc5) return pccc::BuildWordRangeRead(header, f.fileNumber, element, count);
  return pccc::BuildTypedRead(header, f.fileNumber, static_cast<std::uint8_t>(f.fileTypeCode & 0xFF), element, count);
}

EthReplyCheck CheckTagReply(const CScanTag& tag, bool write, std::span<const std::uint8_t> reply, std::uint16_t tns,
                            std::uint16_t counter) {
  EthReplyCheck check;
  const pccc::encap::CommandReply verdict =
      pccc::encap::CheckCommandReply(reply, tns, counter, ExpectedReplyBytes(tag, write));
  check.kind = verdict.kind;
  switch (verdict.kind) {
    case ReplyKind::Late:
      return check;
    case ReplyKind::Frame:
      check.error = {kErrorFrame, 0, 0};
      return check;
    case ReplyKind::Status:
      check.error = {kErrorStatus, verdict.sts, verdict.extSts};
      return check;
    case ReplyKind::Good:
      break;
  }
  Bytes data(verdict.data.begin(), verdict.data.end());
  if (!write && OwnRead(tag) && !IsBitArray(tag)) {
    std::optional<pccc::PcccValue> value =
        pccc::DecodeOwnRead(EthAddress(tag), tag.dataType, data, EthDialect(FieldsOf(tag)));
    if (!value) {
      check.kind = ReplyKind::Frame;
      check.error = {kErrorFrame, 0, 0};
      return check;
    }
    if (tag.dataType == DATATYPE_STRING) {
      data.assign(value->text.begin(), value->text.end());
      data.push_back(0);
    } else {
      data = std::move(value->elements);
    }
  }
  check.data = std::move(data);
  return check;
}

EthAddressParts AddressPartsOf(const CScanTag& tag) {
  const TagFields& f = FieldsOf(tag);
  struct Letters {
    std::uint16_t code;
    const char16_t* text;
  };
  static constexpr Letters kLetters[] = {
      {0x82, u"O"},   {0x83, u"I"},    {0x84, u"S"},    {0x85, u"B"},    {0x89, u"N"},
      {0x8A, u"F"},   {0x8E, u"A"},    {0xD0, u"D"},    {0x8086, u"T"},  {0x8087, u"C"},
      {0x8088, u"R"}, {0x808D, u"ST"}, {0x80D1, u"BT"}, {0x80D2, u"PD"}, {0x80D3, u"MG"},
  };
  EthAddressParts parts;
  for (const Letters& l : kLetters) {
    if (l.code == f.fileTypeCode) parts.letters = l.text;
  }
  parts.fileNumber = f.fileNumber;
  const bool io = f.fileTypeCode == 0x82 || f.fileTypeCode == 0x83;
  const unsigned value = OwnRead(tag) || tag.flags.writeRequest ? f.element : StartElement(tag);
  if (io && f.model == kModelSlc) {
    // The word of the image table as the slot that holds it and the word within the slot.
    auto* prop = tag.device != nullptr ? static_cast<CAbEthDeviceProp*>(tag.device->GetCustomProp()) : nullptr;
    const pccc::SlotWord at = pccc::FindSlotForWord(prop != nullptr ? prop->Settings().slots : pccc::SlcSlotTable{},
                                                    f.fileTypeCode == 0x83, static_cast<int>(value));
    if (at.slot >= 1) {
      parts.element = Digits(static_cast<unsigned>(at.slot), 10) + u"." + Digits(static_cast<unsigned>(at.offset), 10);
      return parts;
    }
  }
  parts.element = Digits(value, io && f.model == kModelPlc5 ? 8 : 10);
  return parts;
}

}  // namespace nx::pcccnet
