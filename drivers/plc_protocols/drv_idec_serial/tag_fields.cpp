#include "drivers/plc_protocols/drv_idec_serial/tag_fields.h"

#include "common/values/datatype.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::idec {
namespace {

constexpr std::uint32_t kAreasPerDevice = 64;
constexpr DWORD kStatusBit = 0x8000;

// What the placement needs besides the fields.
struct Layout {
  std::uint32_t blockSize = 1;  // units
  DWORD mask = 0;
  int size = 2;
};

int ValueBytes(int type) {
  switch (type) {
    case DATATYPE_BYTE:
    case DATATYPE_CHAR:
      return 1;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
      return 4;
    default:
      return 2;
  }
}

char EnqOperandCharacter(Operand operand) {
  switch (operand) {
    case Operand::I:
    case Operand::IF:
    case Operand::IW:
      return 'X';
    case Operand::Q:
    case Operand::QW:
      return 'Y';
    case Operand::M:
    case Operand::MW:
      return 'M';
    case Operand::R:
    case Operand::RW:
      return 'R';
    case Operand::CW:
      return 'c';
    case Operand::CP:
      return 'C';
    case Operand::TW:
      return 't';
    case Operand::TP:
      return 'T';
    case Operand::HW:
    case Operand::HP:
      return 'U';
    case Operand::ExtendedDW:
      return 'A';
    case Operand::L:
      return 'L';
    case Operand::WW:
      return 'W';
    default:
      return 'D';
  }
}

Layout EnqLayout(const IdecAddress& a, IdecTagFields& f) {
  Layout l;
  const int n = a.number;
  f.kind = ReadKind::Enq;
  f.area = EnqOperandCharacter(a.readOperand);
  f.unit = a.number;
  l.size = ValueBytes(a.dataType);
  switch (a.readOperand) {
    case Operand::I:
    case Operand::IF:
    case Operand::Q:
    case Operand::M:
      f.unit = static_cast<std::uint16_t>(BitIndexOf(n) / 16);
      f.scale = 20;
      l.mask = DWORD{1} << (BitIndexOf(n) % 16);
      break;
    case Operand::IW:
    case Operand::QW:
    case Operand::MW:
    case Operand::RW: {
      const int first = a.readOperand == Operand::RW ? n : BitIndexOf(n);
      f.unit = static_cast<std::uint16_t>(first / 16);
      f.scale = a.readOperand == Operand::RW ? 16 : 20;
      f.bitOffset = static_cast<std::uint8_t>(first % 16);
      l.size = f.bitOffset != 0 ? 4 : 2;
      l.blockSize = 3;
      break;
    }
    case Operand::R:
      f.unit = static_cast<std::uint16_t>(n / 16);
      f.scale = 16;
      l.mask = DWORD{1} << (n % 16);
      break;
    case Operand::CW:
    case Operand::CP:
    case Operand::TW:
    case Operand::TP:
    case Operand::DW:
    case Operand::ExtendedDW:
      l.blockSize = 64;
      if (a.dataType == DATATYPE_BOOLEAN) {
        l.mask = kStatusBit;
        l.size = 2;
      }
      break;
    case Operand::HW:
    case Operand::HP:
      f.unitBytes = 4;
      break;
    case Operand::L:
      if (a.bit != kNoBit) {
        l.mask = DWORD{1} << a.bit;
        l.size = 2;
      }
      break;
    case Operand::WW:
      l.blockSize = 4;
      break;
    case Operand::DS:
      f.kind = ReadKind::Text;
      f.area = a.model == Model::MicroSmart && n > 9999 ? 'A' : 'D';
      l.size = (a.bit + 1) & ~1;
      break;
    default:
      break;
  }
  return l;
}

bool IsFa(Model model) { return model != Model::Micro1; }

void LongForm(IdecTagFields& f, const char (&code)[3]) {
  f.kind = ReadKind::LinkLong;
  f.code[0] = code[0];
  f.code[1] = code[1];
}

// Bits and bytes of I, Q, M and R: one byte at its first bit's address.
void LinkByteLayout(const IdecAddress& a, IdecTagFields& f, Layout& l) {
  const int n = a.number;
  const bool boolean = a.dataType == DATATYPE_BOOLEAN;
  int element = 0;
  int digit = n % 10;
  switch (a.operand) {
    case Operand::Q:
    case Operand::QB:
      element = 128;
      [[fallthrough]];
    case Operand::I:
    case Operand::IF:
    case Operand::IB:
      element += n / 10 * 8;
      f.area = '1';
      if (n >= 160) {
        f.area = '>';
        element -= 128;
      }
      break;
    case Operand::M:
    case Operand::MB:
      element = n / 10 * 8;
      f.area = '2';
      if (a.model == Model::Fa3sCp12 && n >= 640) {
        LongForm(f, "4=");
      } else if (IsFa(a.model) && n >= 320) {
        f.area = '?';
        element -= 256;
      }
      break;
    default:  // R, RB
      f.area = '3';
      element = a.operand == Operand::RB ? n : n / 8 * 8;
      digit = n % 8;
      if (a.model == Model::Fa3sCp12 && n >= 128) LongForm(f, "52");
      break;
  }
  f.unit = static_cast<std::uint16_t>(element);
  f.bitAddress = static_cast<std::uint16_t>(element + digit);
  f.unitBytes = 1;
  l.size = 1;
  if (boolean) l.mask = DWORD{1} << digit;
}

Layout LinkLayout(const IdecAddress& a, IdecTagFields& f) {
  Layout l;
  const int n = a.number;
  const bool micro1 = a.model == Model::Micro1;
  const bool cp12 = a.model == Model::Fa3sCp12;
  const bool timer = a.operand == Operand::T || a.operand == Operand::TW || a.operand == Operand::TP;
  f.kind = ReadKind::LinkByte;
  f.unit = a.number;
  l.size = ValueBytes(a.dataType);
  switch (a.operand) {
    case Operand::C:
    case Operand::T:
      if (micro1) {
        f.area = timer ? '4' : '5';
        l.mask = kStatusBit;
        l.size = 2;
        break;
      }
      // The status bits of eight counters or timers in a byte.
      f.area = ':';
      f.unit = static_cast<std::uint16_t>(n / 8);
      f.scale = 8;
      f.base = static_cast<std::int16_t>(timer && a.model == Model::Fa3sCp11 ? 48 : 0);
      f.unitBytes = 1;
      l.mask = DWORD{1} << (n % 8);
      l.size = 1;
      break;
    case Operand::CW:
    case Operand::TW:
    case Operand::DW:
      if (micro1) {
        f.area = timer ? '4' : '5';
        break;
      }
      l.blockSize = 8;
      if (cp12) {
        LongForm(f, a.operand == Operand::DW ? "44" : (timer ? "41" : "42"));
        break;
      }
      f.kind = ReadKind::LinkWord;
      f.area = a.operand == Operand::DW ? '2' : ':';
      // Timers follow the 48 counters in the word area.
      f.base = static_cast<std::int16_t>(timer ? 48 : 0);
      break;
    case Operand::CP:
    case Operand::TP:
      f.kind = ReadKind::LinkPreset;
      f.area = timer ? 'I' : 'J';
      break;
    default:
      LinkByteLayout(a, f, l);
      break;
  }
  return l;
}

}  // namespace

void PlaceTag(CScanTag& record, const IdecAddress& address, int driverNumber) {
  IdecTagFields f;
  f.model = address.model;
  f.operand = address.operand;
  f.readOperand = address.readOperand;
  f.bit = address.bit;
  f.number = address.number;
  const bool enq = FamilyOf(address.model) == Family::Enq;
  const Layout l = enq ? EnqLayout(address, f) : LinkLayout(address, f);
  SetTagFields(record, f);
  record.bitMask = l.mask;
  if (f.kind == ReadKind::Text) {
    kit::SetOwnRead(record, l.size);
    return;
  }
  const auto keyOperand = static_cast<std::uint32_t>(enq ? address.readOperand : address.operand);
  const bool upperBank = f.area == '>' || f.area == '?' || f.kind == ReadKind::LinkLong;
  const kit::BlockArea area{.keyArea = keyOperand * 2 + (upperBank ? 1 : 0),
                            .blockSize = l.blockSize,
                            .unitBytes = f.unitBytes,
                            .areasPerDevice = kAreasPerDevice};
  kit::SetBlockFields(record, kit::PlaceInArea(driverNumber, area, f.unit), area, l.size, true);
}

const IdecTagFields& FieldsOf(const CScanTag& record) { return TagFields<IdecTagFields>(record); }

}  // namespace nx::idec
