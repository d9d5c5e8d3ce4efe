#include "drivers/plc_protocols/drv_idec_serial/requests.h"

#include <array>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/protocols/idec_link/echo_link.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/mfc/cstring.h"

namespace nx::idec {
namespace {

// The links carry words high byte first, a 32-bit value's high word first; the high-speed
// counters their low word first.
constexpr kit::WordOrder kWords{.highByteFirst = true, .lowWordFirst = false};
constexpr kit::WordOrder kCounterWords{.highByteFirst = true, .lowWordFirst = true};

bool Station(std::uint8_t device) { return device != 0; }

bool HexElement(char area) { return area == 'A' || area == 'U'; }

CountForm CountFormOf(const IdecTagFields& f) {
  switch (f.readOperand) {
    case Operand::HW:
    case Operand::HP:
      return CountForm::None;
    case Operand::CW:
    case Operand::CP:
    case Operand::TW:
    case Operand::TP:
    case Operand::DW:
    case Operand::ExtendedDW:
    case Operand::DS:
      return CountForm::Hex;
    default:
      return CountForm::Nibble;
  }
}

bool IsBitWord(Operand operand) {
  return operand == Operand::IW || operand == Operand::QW || operand == Operand::MW || operand == Operand::RW;
}

char ModelCharacter(Model model) { return model == Model::Fa2 ? '0' : '8'; }

char BankOf(int element) { return static_cast<char>('2' + element / 128); }

std::uint16_t Word16(std::span<const std::uint8_t> data) { return static_cast<std::uint16_t>(data[0] << 8 | data[1]); }

std::string Narrow(const CVariantValue& value) {
  CString text;
  CVariantValue::ValueToText(value, text);
  std::string narrow;
  for (int i = 0; i < text.GetLength(); ++i) narrow.push_back(static_cast<char>(text[i]));
  return narrow;
}

std::optional<std::vector<std::uint8_t>> ValueBytes(int type, const CVariantValue& value) {
  std::array<std::uint8_t, 4> wire{};
  const auto t = static_cast<DATATYPE>(type);
  if (!kit::EncodeRegisterValue(t, value, kWords, wire)) return std::nullopt;
  return std::vector<std::uint8_t>(wire.begin(),
                                   wire.begin() + static_cast<std::ptrdiff_t>(kit::RegisterValueBytes(t)));
}

std::optional<Frame> EnqWrite(const IdecTagFields& f, int type, const CVariantValue& value, std::uint8_t device,
                              std::optional<std::uint16_t> word) {
  EnqTarget target{.device = device, .operand = f.area, .element = f.number, .hexElement = HexElement(f.area)};
  if (f.operand == Operand::DS) {
    std::string text = Narrow(value);
    const std::size_t length = (f.bit + 1u) & ~1u;
    text.resize(length, '\0');
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    return EnqWriteFrame(target, static_cast<std::uint8_t>(length), CountForm::Hex, bytes);
  }
  if (type == DATATYPE_BOOLEAN) {
    if (f.operand != Operand::L) return EnqBitWriteFrame(target, value.GetBool());
    // An L bit goes as its word with the bit changed.
    if (!word) return std::nullopt;
    const auto changed = kit::WithBit<std::uint16_t>(*word, std::uint64_t{1} << f.bit, value.GetBool());
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(changed >> 8), static_cast<std::uint8_t>(changed)};
    return EnqWriteFrame(target, 2, CountForm::Nibble, bytes);
  }
  // A word that straddles two words of its area is never written half.
  if (IsBitWord(f.operand) && f.bitOffset != 0) return std::nullopt;
  const auto bytes = ValueBytes(type, value);
  if (!bytes) return std::nullopt;
  return EnqWriteFrame(target, static_cast<std::uint8_t>(bytes->size()), CountFormOf(f), *bytes);
}

char BitFunction(const IdecTagFields& f, bool on) {
  switch (f.area) {
    case '>':
      return on ? '<' : '4';
    case '2':
      return on ? ':' : '2';
    case '?':
      return on ? '=' : '5';
    case '3':
      return on ? ';' : '3';
    default:
      return on ? '9' : '1';
  }
}

std::optional<Frame> LinkWrite(const IdecTagFields& f, int type, const CVariantValue& value, std::uint8_t device) {
  const bool station = Station(device);
  if (f.kind == ReadKind::LinkLong) return std::nullopt;  // the long form's writes are not served
  if (type == DATATYPE_BOOLEAN) {
    return LinkBitWrite(station, BitFunction(f, value.GetBool()), static_cast<std::uint8_t>(f.bitAddress));
  }
  const auto bytes = ValueBytes(type, value);
  if (!bytes || bytes->size() != 2) return std::nullopt;
  const std::uint16_t word = Word16(*bytes);
  switch (f.operand) {
    case Operand::CP:
    case Operand::TP:
      return LinkPresetWrite(station, f.operand == Operand::CP ? 'T' : 'S', f.area, static_cast<std::uint8_t>(f.number),
                             word);
    case Operand::DW:
      return LinkRegisterWrite(station, BankOf(f.number), static_cast<std::uint8_t>(f.number % 128), word);
    default:
      return std::nullopt;
  }
}

}  // namespace

Frame ReadFrame(const IdecTagFields& f, int unit, int bytes, std::uint8_t device) {
  const int element = ElementOf(f, unit);
  const auto count = static_cast<std::uint8_t>(bytes);
  const bool station = Station(device);
  switch (f.kind) {
    case ReadKind::Enq:
    case ReadKind::Text:
      return EnqReadFrame({.device = device,
                           .operand = f.area,
                           .element = static_cast<std::uint16_t>(element),
                           .hexElement = HexElement(f.area)},
                          count, CountFormOf(f));
    case ReadKind::LinkByte:
      return LinkByteRead(station, f.area, static_cast<std::uint8_t>(element));
    case ReadKind::LinkWord:
      if (f.operand == Operand::DW) {
        return LinkWordRead(station, ModelCharacter(f.model), BankOf(element),
                            static_cast<std::uint8_t>(element % 128 * 2), count);
      }
      return LinkWordRead(station, ModelCharacter(f.model), f.area, static_cast<std::uint8_t>(element * 2), count);
    case ReadKind::LinkPreset:
      return LinkPresetRead(station, f.operand == Operand::CP ? 'Z' : 'Y', f.area, static_cast<std::uint8_t>(element));
    case ReadKind::LinkLong:
      return LinkLongRead(station, std::string_view(f.code, 2), static_cast<std::uint16_t>(element), count);
  }
  return {};
}

ReplyShape ReadReply(const IdecTagFields& f, int bytes, std::uint8_t device) {
  ReplyShape shape{.bytes = static_cast<std::size_t>(bytes)};
  if (FamilyOf(f.model) == Family::Enq) {
    shape.length = EnqReplyLength(shape.bytes, f.area == 'U');
    return shape;
  }
  const bool words = f.operand == Operand::CW || f.operand == Operand::TW || f.operand == Operand::DW;
  shape.header = Station(device) && words && (f.kind == ReadKind::LinkWord || f.kind == ReadKind::LinkLong);
  return shape;
}

std::optional<Frame> WriteFrame(const IdecTagFields& f, int type, const CVariantValue& value, std::uint8_t device,
                                std::optional<std::uint16_t> word) {
  if (FamilyOf(f.model) == Family::Enq) return EnqWrite(f, type, value, device, word);
  return LinkWrite(f, type, value, device);
}

bool DecodeValue(const IdecTagFields& f, int type, DWORD mask, std::span<const std::uint8_t> data,
                 CVariantValue& value) {
  if (data.empty()) return false;
  switch (type) {
    case DATATYPE_BOOLEAN:
      if (data.size() >= 2 && f.unitBytes != 1) {
        return kit::DecodeRegisterBit(data, static_cast<std::uint16_t>(mask), kWords, value);
      }
      return kit::DecodeCoil(data, static_cast<std::uint8_t>(mask), value);
    case DATATYPE_BYTE:
      value.SetByte(data[0]);
      return true;
    case DATATYPE_CHAR:
      value.SetChar(static_cast<std::int8_t>(data[0]));
      return true;
    case DATATYPE_SHORT:
    case DATATYPE_WORD: {
      if (data.size() < 2) return false;
      std::uint32_t word = Word16(data);
      const bool enq = FamilyOf(f.model) == Family::Enq;
      const bool fullCounters = f.model == Model::MicroSmart || f.model == Model::OpenNet;
      if (enq && IsBitWord(f.operand) && f.bitOffset != 0) {
        if (data.size() < 4) return false;
        word = (static_cast<std::uint32_t>(Word16(data.subspan(2))) << 16 | word) >> f.bitOffset;
      } else if ((f.operand == Operand::CW || f.operand == Operand::TW) && !fullCounters) {
        word &= 0x3FFF;
      } else if ((f.operand == Operand::CP || f.operand == Operand::TP) && f.model == Model::Micro3) {
        word &= 0x3FFF;
      }
      if (type == DATATYPE_SHORT) {
        value.SetShort(static_cast<SHORT>(static_cast<std::uint16_t>(word)));
      } else {
        value.SetWord(static_cast<WORD>(word));
      }
      return true;
    }
    default: {
      const bool counter = f.operand == Operand::HW || f.operand == Operand::HP;
      return kit::DecodeRegisterValue(static_cast<DATATYPE>(type), data, counter ? kCounterWords : kWords, value);
    }
  }
}

}  // namespace nx::idec
