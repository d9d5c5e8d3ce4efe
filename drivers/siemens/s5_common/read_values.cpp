/*
 * Decodes one S5 value from the start of the bytes read, choosing the conversion by data type and
 * then by area and format. The caller must supply enough bytes, as nothing here checks the length.
 */
#include "drivers/siemens/s5_common/read_values.h"

#include "drivers/protocols/s5/kg_float.h"
#include "drivers/protocols/s5/s5_numbers.h"

namespace nx::s5 {
namespace {

namespace proto = protocols::s5;

bool InDataBlock(S5Area area) { return area == S5Area::DataBlocks || area == S5Area::ExtendedDataBlocks; }

}  // namespace

std::optional<double> DecodeS5Value(const S5Address& address, int type, std::span<const std::uint8_t> data,
                                    proto::ByteOrder order) {
  const bool dataBlock = InDataBlock(address.area);
  switch (type) {
    case DATATYPE_BOOLEAN: {
      // Data block bits go up to 15 and need the whole word in device order; elsewhere the mask
      // fits the single byte.
      const std::uint16_t bits = dataBlock ? proto::ReadWord(data, order) : data[0];
      return (bits & address.mask) != 0 ? 1.0 : 0.0;
    }
    case DATATYPE_BYTE: {
      if (!dataBlock) return data[0];
      const std::uint16_t word = proto::ReadWord(data, order);
      // From the word 0x1234, KR gives the right byte 0x34 and KL the left byte 0x12.
      return address.format == S5Format::KR ? word & 0xFF : word >> 8;
    }
    case DATATYPE_SHORT:
    case DATATYPE_WORD: {
      std::uint16_t word = proto::ReadWord(data, order);
      if (dataBlock && address.format == S5Format::KC) word = proto::WordFromBcd(word);
      // The cast restores the sign: 0xFFFE becomes -2 as a short and 65534 as a word.
      return type == DATATYPE_SHORT ? static_cast<std::int16_t>(word) : word;
    }
    case DATATYPE_LONG:
      // Timers and KT words fill only two bytes, so they must be handled before the 4-byte read
      // below.
      if (address.area == S5Area::Timers) return proto::PlainTimeWordToMs(proto::ReadWord(data, order));
      if (dataBlock && address.format == S5Format::KT) return proto::TimeWordToMs(proto::ReadWord(data, order));
      return static_cast<std::int32_t>(proto::ReadDword(data, order));
    case DATATYPE_DWORD:
      return proto::ReadDword(data, order);
    case DATATYPE_FLOAT:
      return proto::KgToFloat(proto::ReadDword(data, order));
    case DATATYPE_BCD:
      return proto::WordFromBcd(proto::ReadWord(data, order));
    case DATATYPE_LBCD:
      return proto::DwordFromBcd(proto::ReadDword(data, order));
    default:
      return std::nullopt;
  }
}

}  // namespace nx::s5
