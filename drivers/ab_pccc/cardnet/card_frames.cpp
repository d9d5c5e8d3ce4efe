#include "drivers/ab_pccc/cardnet/card_frames.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "drivers/kit/values/element_type.h"
#include "drivers/protocols/pccc/messages.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::cardnet {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kAFile = 0x8E;
constexpr std::uint8_t kReplyCommand = 0x4F;
constexpr std::size_t kReplyHeader = 8;  // link header, CMD, STS, TNS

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
  const TagFields& f = CardFields(tag);
  auto count = static_cast<unsigned>(tag.dataSize);
  if (f.fileTypeCode == kAFile && OwnRead(tag)) {
    if (f.subElementOffset % 2 != 0) ++count;
    if (count % 2 != 0) ++count;
  }
  return count;
}

void PutU16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}
void PutU32(Bytes& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

// The bytes of a String tag's write: ST with its length word, A the bytes alone.
Bytes EncodeString(const CScanTag& tag) {
  CString text;
  CVariantValue value = tag.writeValue;
  CVariantValue::ValueToText(*reinterpret_cast<const VARIANT*>(&value), text);
  std::string chars;
  for (int i = 0; i < text.GetLength(); ++i) {
    const WCHAR c = static_cast<const WCHAR*>(text)[i];
    chars.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  }
  const TagFields& f = CardFields(tag);
  if (f.fileTypeCode != kAFile) return pccc::EncodeStString(chars);
  const auto limit = static_cast<std::size_t>(tag.dataSize);
  Bytes out(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(std::min(chars.size(), limit)));
  if (out.size() < limit) out.push_back(0);
  if (out.size() % 2 != 0) out.push_back(0);
  pccc::SwapBytesInWords(out);
  return out;
}

void SwapFloatHalves(std::span<std::uint8_t> bytes) {
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    std::swap(bytes[i], bytes[i + 2]);
    std::swap(bytes[i + 1], bytes[i + 3]);
  }
}

// The data of a write (0x00 or 0xAB) by the tag's data type.
Bytes WriteData(const CScanTag& tag, bool typedWrite) {
  const TagFields& f = CardFields(tag);
  const CVariantValue& v = tag.writeValue;
  const bool plc5Float = !typedWrite;
  Bytes out;
  switch (tag.dataType) {
    case DATATYPE_BOOLEAN:
      PutU16(out, v.GetBool() ? f.bitMask : 0);
      return out;
    case DATATYPE_CHAR:
    case DATATYPE_BYTE: {
      const auto b = static_cast<std::uint8_t>(tag.dataType == DATATYPE_CHAR ? static_cast<std::uint8_t>(v.GetChar())
                                                                             : v.GetByte());
      return {b, b};
    }
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      PutU16(out, v.GetWord());
      return out;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      PutU32(out, v.GetDWord());
      return out;
    case DATATYPE_FLOAT: {
      const auto bytes = pccc::EncodeFloat(v.GetFloat(), plc5Float);
      return Bytes(bytes.begin(), bytes.end());
    }
    case DATATYPE_BCD:
      PutU16(out, FwWordToBcd(v.GetWord(), nullptr));
      return out;
    case DATATYPE_LBCD:
      PutU32(out, FwDwordToBcd(v.GetDWord(), nullptr));
      return out;
    case DATATYPE_STRING:
      return EncodeString(tag);
    default:
      break;
  }
  if (!IsArrayType(tag.dataType)) return out;
  CVariantValue copy = v;
  const auto* data = static_cast<const std::uint8_t*>(copy.GetDataPtr());
  const std::size_t size = data != nullptr ? copy.GetDataSize() : 0;
  out.assign(data, data + size);
  switch (nx::kit::ScalarType(tag.dataType)) {
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      if (out.size() % 2 != 0) out.push_back(0);
      pccc::SwapBytesInWords(out);
      break;
    case DATATYPE_FLOAT:
      if (!typedWrite) SwapFloatHalves(out);
      break;
    case DATATYPE_BCD:
      for (std::size_t i = 0; i + 2 <= out.size(); i += 2) {
        WORD w = static_cast<WORD>(out[i] | (out[i + 1] << 8));
        w = FwWordToBcd(w, nullptr);
        out[i] = static_cast<std::uint8_t>(w & 0xFF);
        out[i + 1] = static_cast<std::uint8_t>(w >> 8);
      }
      break;
    case DATATYPE_LBCD:
      for (std::size_t i = 0; i + 4 <= out.size(); i += 4) {
        DWORD d = 0;
        std::memcpy(&d, out.data() + i, 4);
        d = FwDwordToBcd(d, nullptr);
        std::memcpy(out.data() + i, &d, 4);
      }
      break;
    default:
      break;
  }
  return out;
}

// The AND and OR masks of a read-modify-write.
pccc::ReadModifyWrite RmwMasks(const CScanTag& tag, pccc::ReadModifyWrite w) {
  const TagFields& f = CardFields(tag);
  const CVariantValue& v = tag.writeValue;
  switch (tag.dataType) {
    case DATATYPE_BOOLEAN:
      w.andMask = static_cast<std::uint16_t>(~f.bitMask);
      w.orMask = v.GetBool() ? f.bitMask : 0;
      break;
    case DATATYPE_CHAR:
    case DATATYPE_BYTE: {
      const std::uint16_t b = tag.dataType == DATATYPE_CHAR ? static_cast<std::uint8_t>(v.GetChar()) : v.GetByte();
      w.andMask = f.bitMask;
      w.orMask = f.bitMask == 0x00FF ? static_cast<std::uint16_t>(b << 8) : b;
      break;
    }
    case DATATYPE_BCD:
      w.andMask = 0;
      w.orMask = FwWordToBcd(v.GetWord(), nullptr);
      break;
    default:
      w.andMask = 0;
      w.orMask = v.GetWord();
      break;
  }
  return w;
}

// The message with the card's link header: DST, 0x05, SRC, 0 in front of CMD.
Bytes WithLinkHeader(const Bytes& message) {
  if (message.size() < 2) return {};
  Bytes out{message[0], 0x05, message[1], 0x00};
  out.insert(out.end(), message.begin() + 2, message.end());
  return out;
}

}  // namespace

const TagFields& CardFields(const CScanTag& tag) { return ::TagFields<TagFields>(tag); }
bool IsArrayType(int type) { return type >= DATATYPE_STRING_ARRAY; }
bool OwnRead(const CScanTag& tag) { return tag.dataType == DATATYPE_STRING || IsArrayType(tag.dataType); }

std::size_t ExpectedReplyBytes(const CScanTag& tag) { return tag.flags.writeRequest ? 0 : ByteCount(tag); }

std::vector<std::uint8_t> BuildCardFrame(const CScanTag& tag, std::uint8_t destination, std::uint8_t station,
                                         std::uint16_t tns) {
  const TagFields& f = CardFields(tag);
  const pccc::MessageHeader header{destination, station, tns};
  const unsigned element = StartElement(tag);
  const bool plc5 = f.model == kModelPlc5;
  if (!tag.flags.writeRequest) {
    const auto count = static_cast<std::uint8_t>(std::min(ByteCount(tag), 255u));
    if (plc5) return WithLinkHeader(pccc::BuildWordRangeRead(header, f.fileNumber, element, count));
    return WithLinkHeader(
        pccc::BuildTypedRead(header, f.fileNumber, static_cast<std::uint8_t>(f.fileTypeCode & 0xFF), element, count));
  }
  const auto sub = static_cast<std::uint8_t>(f.subElementOffset / 2);
  if (plc5) {
    if (tag.dataType == DATATYPE_BOOLEAN || f.readModifyWrite) {
      pccc::ReadModifyWrite w;
      w.levelMask = f.levelMask != 0 ? f.levelMask : pccc::kLevelFileElement;
      w.fileNumber = f.fileNumber;
      w.element = f.element;
      w.subElement = sub;
      return WithLinkHeader(pccc::BuildReadModifyWrite(header, RmwMasks(tag, w)));
    }
    const Bytes data = WriteData(tag, false);
    pccc::WordRangeWrite w;
    w.totalTransaction = static_cast<std::uint8_t>(data.size() / 2);
    w.levelMask = f.levelMask != 0 ? f.levelMask : pccc::kLevelFileElement;
    w.fileNumber = f.fileNumber;
    w.element = f.element;
    w.subElement = sub;
    w.data = data;
    return WithLinkHeader(pccc::BuildWordRangeWrite(header, w));
  }
  const Bytes data = WriteData(tag, true);
  pccc::MaskedWrite w;
  w.fileNumber = f.fileNumber;
  w.fileType = static_cast<std::uint8_t>(f.fileTypeCode & 0xFF);
  w.element = f.element;
  w.subElement = sub;
  w.mask = f.bitMask;
  w.data = data;
  return WithLinkHeader(pccc::BuildTypedMaskedWrite(header, w));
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
  if (replyTns != tns) {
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
  if (reply.size() != expected + kReplyHeader) {
    error = {kErrorFrame, 0, 0};
    return check;
  }
  Bytes data(reply.begin() + kReplyHeader, reply.end());
  const TagFields& f = CardFields(tag);
  const int type = tag.dataType;
  if (!tag.flags.writeRequest) {
    if (type == DATATYPE_STRING && f.fileTypeCode != kAFile) {
      const auto text = pccc::DecodeStString(data);
      if (!text) {
        error = {kErrorFrame, 0, 0};
        return check;
      }
      data.assign(text->begin(), text->end());
      data.push_back(0);
    } else if (type == DATATYPE_STRING) {
      pccc::SwapBytesInWords(data);
      if (tag.dataSize % 2 != 0 && !data.empty()) data.back() = 0;
      data.erase(data.begin(), data.begin() + std::min<std::ptrdiff_t>(f.subElementOffset, data.size()));
    } else if (IsArrayType(type)) {
      switch (nx::kit::ScalarType(type)) {
        case DATATYPE_CHAR:
        case DATATYPE_BYTE:
          pccc::SwapBytesInWords(data);
          data.resize(data.size() - std::min<std::size_t>(f.oddLength, data.size()));
          data.erase(data.begin(), data.begin() + std::min<std::ptrdiff_t>(f.subElementOffset, data.size()));
          break;
        case DATATYPE_FLOAT:
          for (std::size_t i = 0; i + 4 <= data.size(); i += 4) {
            const float value =
                pccc::DecodeFloat(std::span<const std::uint8_t, 4>(data.data() + i, 4), f.model == kModelPlc5);
            std::memcpy(data.data() + i, &value, 4);
          }
          break;
        case DATATYPE_BCD:
          for (std::size_t i = 0; i + 2 <= data.size(); i += 2) {
            const WORD w = FwBcdToWord(static_cast<WORD>(data[i] | (data[i + 1] << 8)));
            data[i] = static_cast<std::uint8_t>(w & 0xFF);
            data[i + 1] = static_cast<std::uint8_t>(w >> 8);
          }
          break;
        case DATATYPE_LBCD:
          for (std::size_t i = 0; i + 4 <= data.size(); i += 4) {
            DWORD d = 0;
            std::memcpy(&d, data.data() + i, 4);
            d = FwBcdToDword(d);
            std::memcpy(data.data() + i, &d, 4);
          }
          break;
        default:
          break;
      }
    }
  }
  check.data = std::move(data);
  check.good = true;
  return check;
}

}  // namespace nx::cardnet
