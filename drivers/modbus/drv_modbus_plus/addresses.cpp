#include "drivers/modbus/drv_modbus_plus/addresses.h"

#include <algorithm>

#include "common/values/datatype.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"
#include "platform/mfc/cstring.h"

namespace nx::modbus_plus {
namespace {

// The steps of parsing and checking the drivers on the network layer share.
using namespace nx::mbplus::address;

// The types the driver reads at all (Double only where the device allows it).
bool TypeAllowed(int type, bool doubles) {
  if (type == DATATYPE_DEFAULT || type == DATATYPE_STRING) return true;
  const int element = ScalarType(type);
  if (type > DATATYPE_LBCD_ARRAY || element == DATATYPE_STRING || element == DATATYPE_CHAR ||
      element == DATATYPE_BYTE || element > DATATYPE_LBCD) {
    return false;
  }
  return element != DATATYPE_DOUBLE || doubles;
}

// A bit of a register or a global data word: checked against the numbering, kept zero-based,
// with its mask (bit 0 the most significant with Modicon ordering).
int CheckBit(MbpAddress& r) {
  const int lowest = r.zeroBasedBitAddressing != 0 ? 0 : 1;
  if (r.bit < lowest || r.bit > lowest + 15) return check::kOutOfRange;
  r.bit -= lowest;
  r.bitMask = static_cast<std::uint16_t>(r.modiconBitOrdering != 0 ? 1u << (15 - r.bit) : 1u << r.bit);
  return check::kValid;
}

std::int32_t BlockOf(const MbpAddress& r) {
  switch (r.area) {
    case area::kOutputCoils:
      return r.outputCoilBlock;
    case area::kInputCoils:
      return r.inputCoilBlock;
    case area::kInputRegisters:
      return r.inputRegisterBlock;
    default:
      return r.holdingRegisterBlock;
  }
}

void ZeroBasedAdjust(MbpAddress& r) {
  if (r.zeroBasedAddressing != 0) return;
  ++r.offset;
  ++r.blockStart;
}

// The areas' characters: 0, 1, 3 and 4 by their digits, G the global data.
int AreaOfCharacter(char16_t c) {
  if (c == u'0' || c == u'1' || c == u'3' || c == u'4') return c - u'0';
  return c == u'G' ? area::kGlobalData : -1;
}

// One address's checks, each resolving the data type and the access of its area.
class Analysis {
 public:
  Analysis(const AddressContext& context, MbpAddress& record, int& type, int& access)
      : m_context(context), m_r(record), m_type(type), m_access(access) {}

  int Coils();
  int PackedCoils();
  int Registers();
  int GlobalData();
  int Tio();

 private:
  bool Slave() const { return m_r.slavePath != 0; }

  const AddressContext& m_context;
  MbpAddress& m_r;
  int& m_type;
  int& m_access;
};

int Analysis::Coils() {
  if (m_r.writeOnly != 0 && m_r.area == area::kInputCoils) return check::kSyntax;
  m_type = ScalarType(m_type);
  if (m_r.bit != -1) return check::kSyntax;
  if (m_type == DATATYPE_DEFAULT) m_type = DATATYPE_BOOLEAN;
  if (m_type != DATATYPE_BOOLEAN) return check::kBadType;
  if (const int code = ResolveAccess(m_access, Slave() || m_r.area == area::kOutputCoils)) return code;
  const std::int32_t block = BlockOf(m_r);
  if (HasArray(m_r)) {
    m_type = DATATYPE_BOOLEAN_ARRAY;
    const std::int64_t count = std::int64_t{m_r.rows} * m_r.columns;
    if (count > block || m_r.offset + count - 1 > 65535 || (count - 1) / 8 + 1 >= 256) return check::kArraySize;
    m_r.elementCount = static_cast<std::int32_t>(count);
  }
  // The Moore option reads coil 296 as coil 297 would be read, one item lower.
  const bool moore = m_context.moore && m_r.offset == 295;
  if (moore) m_r.offset = 296;
  const std::int32_t offset = m_r.offset;
  m_r.bitMask = static_cast<std::uint16_t>(1u << (offset % 8));
  if (Slave()) {
    m_r.offset = offset / 8;
  } else {
    m_r.itemBytes = 1;
    m_r.blockStart = static_cast<std::uint16_t>(offset - offset % block);
    m_r.byteOffset = static_cast<std::uint16_t>((offset - m_r.blockStart) / 8);
    const bool outputs = m_r.area == area::kOutputCoils;
    m_r.readFunction = outputs ? 1 : 2;
    m_r.writeFunction = outputs ? (HasArray(m_r) ? 15 : 5) : 0;
    ZeroBasedAdjust(m_r);
  }
  // A block that starts at item 0 cannot start lower.
  if (moore && !Slave()) {
    --m_r.offset;
    if (m_r.blockStart > 0) --m_r.blockStart;
  }
  return check::kValid;
}

int Analysis::PackedCoils() {
  m_type = ScalarType(m_type);
  if (m_r.bit != -1) return check::kOutOfRange;
  if (m_r.packedCount < 1 || m_r.packedCount > 16 || HasArray(m_r)) return check::kOutOfRange;
  if (m_r.modelIndex != 0) return check::kNotInModel;
  if (Slave()) return check::kOutOfRange;
  if (m_r.writeOnly != 0 && m_r.area == area::kInputCoils) return check::kSyntax;
  if (m_type == DATATYPE_DEFAULT) m_type = DATATYPE_WORD;
  if (m_type != DATATYPE_WORD) return check::kBadType;
  if (const int code = ResolveAccess(m_access, m_r.area == area::kOutputCoils)) return code;
  if (m_r.offset > 65520) return check::kOutOfRange;
  const bool outputs = m_r.area == area::kOutputCoils;
  m_r.readFunction = outputs ? 1 : 2;
  m_r.writeFunction = outputs ? 15 : 0;
  m_r.packedStartBit = static_cast<std::uint16_t>(m_r.offset % 16);
  m_r.bitMask = static_cast<std::uint16_t>((1u << m_r.packedCount) - 1);
  const std::int32_t block = (BlockOf(m_r) + 15) / 16 * 16;
  const std::int32_t p = m_r.offset % block;
  m_r.blockStart = static_cast<std::uint16_t>(m_r.offset - p);
  m_r.byteOffset = static_cast<std::uint16_t>(p / 16 * 2);
  const std::int32_t end = p + m_r.packedCount - (m_context.hilscher ? 1 : 0);
  m_r.itemBytes = 2 * (end / 16 - p / 16) + 2;
  if (m_context.hilscher) ZeroBasedAdjust(m_r);
  return check::kValid;
}

int Analysis::Registers() {
  const bool holding = m_r.area == area::kHoldingRegisters;
  if (m_r.writeOnly != 0 && !holding) return check::kSyntax;
  if (m_type == DATATYPE_STRING && !(holding && m_r.stringOrder != 0)) return check::kBadType;
  if (m_type == DATATYPE_DEFAULT) {
    m_type = holding && m_r.stringOrder != 0 ? DATATYPE_STRING : (m_r.bit != -1 ? DATATYPE_BOOLEAN : DATATYPE_WORD);
  }
  if (const int code = ResolveAccess(m_access, Slave() || holding)) return code;
  if (!holding && m_r.stringOrder != 0) return check::kSyntax;
  const std::int32_t block = BlockOf(m_r);
  if (!HasArray(m_r)) {
    m_type = ScalarType(m_type);
    if (m_r.stringOrder != 0) {
      if (m_type != DATATYPE_STRING) return check::kBadType;
      if (!StringLengthInRange(m_r.bit)) return check::kOutOfRange;
    } else if (m_r.bit != -1) {
      if (m_type != DATATYPE_BOOLEAN) return check::kBadType;
      if (const int code = CheckBit(m_r)) return code;
      m_r.bitMask = SwapBytes(m_r.bitMask);
    } else {
      if (m_type == DATATYPE_BOOLEAN) return check::kBadType;
      if ((Is32Bit(m_type) && m_r.offset > 65534) || (m_type == DATATYPE_DOUBLE && m_r.offset > 65532)) {
        return check::kOutOfRange;
      }
    }
  } else {
    if (m_r.bit != -1 || m_r.stringOrder != 0) return check::kSyntax;
    const std::optional<std::int64_t> count = ArrayRegisters(m_r, m_type);
    if (!count) return check::kBadType;
    if (*count > block || m_r.offset + *count - 1 > 65535) return check::kArraySize;
    m_r.elementCount = static_cast<std::int32_t>(*count);
  }
  PlaceInRegisterBlock(m_r, block);
  if (holding) {
    m_r.readFunction = 3;
    if (m_type == DATATYPE_BOOLEAN) {
      m_r.writeFunction = m_r.modelIndex == 0 && m_r.maskWrites != 0 ? 22 : 6;
    } else {
      m_r.writeFunction = Is16Bit(m_type) ? 6 : 16;
    }
  } else {
    m_r.readFunction = 4;
    m_r.writeFunction = 0;
  }
  if (!Slave()) ZeroBasedAdjust(m_r);
  return check::kValid;
}

int Analysis::GlobalData() {
  if (m_r.writeOnly != 0 && m_r.bit != -1) return check::kSyntax;
  if (Slave()) return check::kOutOfRange;
  const bool bit = m_r.bit != -1;
  if (m_type == DATATYPE_DEFAULT) m_type = bit ? DATATYPE_BOOLEAN : DATATYPE_WORD;
  if (const int code = ResolveAccess(m_access, !bit)) return code;
  if (m_r.offset > 31) return check::kOutOfRange;
  if (!HasArray(m_r)) {
    m_type = ScalarType(m_type);
    if (bit) {
      if (m_type != DATATYPE_BOOLEAN) return check::kBadType;
      if (const int code = CheckBit(m_r)) return code;
    } else if (m_type == DATATYPE_BOOLEAN) {
      return check::kBadType;
    } else if ((Is32Bit(m_type) && m_r.offset > 30) || (m_type == DATATYPE_DOUBLE && m_r.offset > 28)) {
      return check::kOutOfRange;
    }
  } else {
    if (bit) return check::kSyntax;
    if (const int code = GlobalDataArray(m_r, m_type)) return code;
  }
  LayOutGlobalData(m_r);
  return check::kValid;
}

struct TioRange {
  std::int32_t first;
  std::int32_t last;
  bool readWrite;
};
constexpr TioRange kTioRanges[] = {
    {0, 1, true}, {256, 257, false}, {61440, 61441, true}, {63488, 63496, false}, {64512, 64513, false}};
constexpr std::size_t kTioStringRange = 4;

int Analysis::Tio() {
  std::size_t range = std::size(kTioRanges);
  for (std::size_t i = 0; i < std::size(kTioRanges); ++i) {
    if (m_r.offset >= kTioRanges[i].first && m_r.offset <= kTioRanges[i].last) range = i;
  }
  if (range == std::size(kTioRanges)) return check::kOutOfRange;
  if (m_r.stringOrder != 0) return check::kSyntax;
  const TioRange& tio = kTioRanges[range];
  if (range == kTioStringRange) {
    if (m_r.bit != -1) return check::kSyntax;
    if (m_type == DATATYPE_DEFAULT) m_type = DATATYPE_STRING;
    if (m_type != DATATYPE_STRING) return check::kBadType;
    m_r.elementCount = 32;
    m_r.itemBytes = 64;
  } else {
    if (m_type == DATATYPE_DEFAULT) m_type = m_r.bit != -1 ? DATATYPE_BOOLEAN : DATATYPE_WORD;
    if (m_type == DATATYPE_STRING) return check::kBadType;
    if (range <= 1) {
      m_r.itemBytes = m_r.holdingRegisterBlock >= 2 ? 4 : 2;
    } else {
      m_r.itemBytes = range == 2 ? 2 : 18;
    }
    const bool dword = m_type == DATATYPE_LONG || m_type == DATATYPE_DWORD;
    if (dword && (m_r.offset == tio.last || ((range == 0 || range == 2) && m_r.itemBytes == 2))) return check::kBadType;
  }
  if (const int code = ResolveAccess(m_access, tio.readWrite)) return code;
  if (HasArray(m_r) || IsArrayType(m_type)) return check::kNoArrays;
  if (m_r.bit != -1) {
    if (m_type != DATATYPE_BOOLEAN) return check::kBadType;
    if (const int code = CheckBit(m_r)) return code;
    m_r.bitMask = SwapBytes(m_r.bitMask);
  } else if (m_type == DATATYPE_BOOLEAN) {
    return check::kBadType;
  }
  m_r.blockStart = static_cast<std::uint16_t>(tio.first);
  m_r.byteOffset = 0;
  m_r.tioByteOffset = static_cast<std::uint16_t>((m_r.offset - tio.first) * 2);
  m_r.readFunction = 3;
  m_r.writeFunction = 16;
  m_r.tioReadBack = range == 0 ? 0 : 1;
  ZeroBasedAdjust(m_r);
  return check::kValid;
}

bool Begins(std::u16string_view id, std::u16string_view prefix) { return id.substr(0, prefix.size()) == prefix; }

void LoadAddressSettings(const AddressContext& context, MbpAddress& r) {
  const DeviceSettings& s = context.settings;
  const BlockLimits& limits = LimitsOf(context.hilscher);
  const auto orDefault = [](DWORD size, DWORD fallback) {
    return static_cast<std::int32_t>(size != 0 ? size : fallback);
  };
  r.outputCoilBlock = orDefault(s.outputCoilBlock, limits.defaultCoils);
  r.inputCoilBlock = orDefault(s.inputCoilBlock, limits.defaultCoils);
  r.inputRegisterBlock = orDefault(s.internalBlock, limits.defaultRegisters);
  r.holdingRegisterBlock = orDefault(s.holdingBlock, limits.defaultRegisters);
  r.firstWordLow = s.firstWordLow ? 1 : 0;
  r.zeroBasedAddressing = s.zeroBased ? 1 : 0;
  r.zeroBasedBitAddressing = s.zeroBasedBits ? 1 : 0;
  r.modiconBitOrdering = s.modiconBits ? 1 : 0;
  r.maskWrites = s.maskWrites ? 1 : 0;
  r.modelIndex = context.modelIndex;
}

}  // namespace

int MbpParseAddressText(std::u16string_view text, int modelIndex, MbpAddress& r) {
  // Hexadecimal numbers, packed coils and the write-only mark are the Modbus model's; a bit
  // takes at most 255.
  const TextGrammar grammar{.areaOf = AreaOfCharacter,
                            .hexPrefix = true,
                            .writeOnlyPrefix = modelIndex == 0,
                            .packedCoils = true,
                            .highestBit = 255};
  TextExtras extras;
  const bool parsed = ParseAddressText(text, grammar, r, extras);
  if (extras.writeOnly) r.writeOnly = 1;
  r.packedCount = extras.packedCount;
  return parsed ? 1 : 0;
}

int MbpAnalyzeAddress(const AddressContext& context, std::u16string_view text, int& dataType, int& access,
                      MbpAddress& record) {
  record = MbpAddress{};
  const std::u16string id = nx::kit::UpperAscii(context.deviceId);
  LoadAddressSettings(context, record);
  record.slavePath = (id.size() > 1 && id[1] == u'S') || (!id.empty() && id[0] == u'U') ? 1 : 0;
  const bool unsolicited = !id.empty() && id[0] == u'U';
  if (!TypeAllowed(dataType, context.modelIndex == 0 && !Begins(id, u"U."))) return check::kBadType;
  std::u16string address(text);
  if (context.autoOutput && !address.empty() && address.size() <= 4) {
    const std::int32_t value = nx::kit::LeadingInteger(address);
    if (value >= 1 && value <= 9999) address.insert(address.begin(), u'0');
  }
  if (MbpParseAddressText(address, context.modelIndex, record) == 0) return check::kSyntax;
  // Arrays of no elements.
  if (record.rows == 0 || record.columns == 0) return check::kArraySize;
  const bool slaveId = Begins(id, u"DS.") || Begins(id, u"U.");
  if (context.hilscher && slaveId) return check::kSyntax;
  if (record.writeOnly != 0 && slaveId) return check::kSyntax;
  if (record.packedCount != -1) {
    if (slaveId) return check::kSyntax;
    if (record.area != area::kOutputCoils && record.area != area::kInputCoils) return check::kSyntax;
  }
  Analysis analysis(context, record, dataType, access);
  if (context.modelIndex == 0) {
    if (unsolicited && record.area != area::kHoldingRegisters) return check::kOutOfRange;
    switch (record.area) {
      case area::kOutputCoils:
      case area::kInputCoils: {
        if (ScalarType(dataType) == DATATYPE_STRING) return check::kBadType;
        const int code = record.packedCount != -1 ? analysis.PackedCoils() : analysis.Coils();
        if (code == check::kValid && !context.settings.function05 && record.writeFunction == 5) {
          record.writeFunction = 15;
        }
        return code;
      }
      case area::kInputRegisters:
        return analysis.Registers();
      case area::kHoldingRegisters: {
        const int code = analysis.Registers();
        if (code == check::kValid && !context.settings.function06 && record.writeFunction == 6) {
          record.writeFunction = 16;
        }
        return code;
      }
      default:
        if (ScalarType(dataType) == DATATYPE_STRING) return check::kBadType;
        return analysis.GlobalData();
    }
  }
  if (context.modelIndex == 1) {
    if (unsolicited) return check::kBadModel;
    if (record.area != area::kHoldingRegisters) return check::kSyntax;
    return analysis.Tio();
  }
  return check::kBadModel;
}

std::u16string NormalForm(const MbpAddress& r, int dataType) {
  const WCHAR areaChar = r.area == area::kGlobalData ? u'G' : static_cast<WCHAR>(u'0' + r.area);
  const bool hex = r.hex != 0;
  const auto number = static_cast<unsigned>(r.number);
  CString text;
  // Coils and global data ignore a string order.
  if (r.stringOrder != 0 && r.bit != -1 && ScalarType(dataType) == DATATYPE_STRING) {
    text.Format(hex ? u"H%c%05X.%X%c" : u"%c%05u.%u%c", areaChar, number, static_cast<unsigned>(r.bit),
                r.stringOrder == 1 ? u'H' : u'L');
  } else if (r.bit != -1) {
    const unsigned shown = static_cast<unsigned>(r.bit) + (r.zeroBasedBitAddressing != 0 ? 0 : 1);
    text.Format(hex ? u"H%c%05X.%X" : u"%c%05u.%u", areaChar, number, shown);
  } else if (r.packedCount != -1) {
    text.Format(hex ? u"H%c%05X#%u" : u"%c%05u#%u", areaChar, number, static_cast<unsigned>(r.packedCount));
  } else if (r.elementCount != 0 && ScalarType(dataType) != DATATYPE_STRING && r.rows == 1) {
    text.Format(hex ? u"H%c%05X [%u]" : u"%c%05u [%u]", areaChar, number, static_cast<unsigned>(r.columns));
  } else if (r.elementCount != 0 && ScalarType(dataType) != DATATYPE_STRING && r.rows > 0) {
    text.Format(hex ? u"H%c%05X [%u][%u]" : u"%c%05u [%u][%u]", areaChar, number, static_cast<unsigned>(r.rows),
                static_cast<unsigned>(r.columns));
  } else {
    text.Format(hex ? u"H%c%05X" : u"%c%05u", areaChar, number);
  }
  std::u16string normal(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength()));
  if (r.writeOnly != 0) normal.insert(normal.begin(), u'W');
  return normal;
}

}  // namespace nx::modbus_plus
