/*
 * Turns a parsed 505 Ethernet address into the read placement of a scan tag. PlaceEthernetTag
 * first fills the driver fields common to both kinds of read, then sends force lists and arrays
 * out through PlaceOwn, to be read alone, and gives other tags a block, an offset in it and a key.
 * Tags whose keys agree share a block, so the arithmetic must give them the same block address and
 * word count. WordsPerRequest sets the block size that this arithmetic divides by.
 */
#include "drivers/ti505/cpnet/tag_fields.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/protocols/ti505/force_list.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::ti505 {
namespace {

constexpr std::uint32_t kWordBytes = 2;
constexpr std::uint32_t kPointsPerWord = 16;
constexpr std::uint16_t kDrumSteps = 16;

// The scalar type counts, so an array type gives the size of one element. A type smaller than a
// word still takes 2 bytes, and a row of 32-bit elements takes 4 whatever the data type.
std::uint32_t ElementBytes(const EthernetMemoryType& type, int dataType) {
  const int base = ScalarType(dataType);
  const auto size = static_cast<std::uint32_t>(GetDataTypeSize(static_cast<DATATYPE>(base)));
  if (HasWideElements(type)) return 2 * kWordBytes;
  return size < kWordBytes ? kWordBytes : size;
}

// The bytes of the tag's value in its block.
std::uint32_t ValueBytes(const _tag505ETHADDRESS& address) {
  // A string with a byte length is rounded up to whole words: 5 bytes give 6.
  if (address.string == EthernetString::HighFirst || address.string == EthernetString::LowFirst) {
    return (address.length + 1) / kWordBytes * kWordBytes;
  }
  // A word range counts both ends: V100-V110 is 11 words, 22 bytes.
  if (address.string != EthernetString::None) return (address.lastNumber - address.number + 1) * kWordBytes;
  return address.Elements() * ElementBytes(*address.type, address.dataType);
}

// A tag read alone: its own first element and words.
void PlaceOwn(CScanTag& record, Ti505EthernetTagFields& fields, std::uint32_t bytes) {
  SetTagFields(record, fields);
  kit::SetOwnRead(record, static_cast<int>(bytes));
}

}  // namespace

bool HasWideElements(const EthernetMemoryType& type) {
  return type.defaultType == DATATYPE_DWORD || type.defaultType == DATATYPE_FLOAT;
}

std::uint16_t WordsPerRequest(const EthernetMemoryType& type, const EthernetPlacementOptions& options) {
  if (IsDiscrete(type) && options.ti565) return 1;
  auto words = static_cast<std::uint16_t>(options.requestSize / kWordBytes);
  // An even count keeps a 32-bit element from being split between two blocks: 250 bytes are 125
  // words, cut to 124.
  if (HasWideElements(type)) words = static_cast<std::uint16_t>(words - words % 2);
  // PlaceEthernetTag divides by the result, so it must not be 0.
  return words == 0 ? 1 : words;
}

void PlaceEthernetTag(CScanTag& record, const _tag505ETHADDRESS& address, const EthernetPlacementOptions& options,
                      int driverNumber) {
  const EthernetMemoryType& type = *address.type;
  Ti505EthernetTagFields fields;
  fields.type = &type;
  fields.number = address.number;
  fields.mask = address.mask;
  fields.code = type.code;
  fields.string = address.string;
  fields.stringLength = static_cast<std::uint16_t>(address.length);
  fields.wide = HasWideElements(type);
  fields.ti565Discrete = IsDiscrete(type) && options.ti565;
  record.bitMask = address.mask;

  if (IsForceList(type)) {
    PlaceOwn(record, fields, type.defaultType == DATATYPE_STRING ? kMaxForceListText + 1 : 2 * kWordBytes);
    return;
  }
  const std::uint32_t bytes = ValueBytes(address);
  const std::uint32_t ownWords = (bytes + kWordBytes - 1) / kWordBytes;
  if (IsDiscrete(type)) {
    // Discretes are read in whole words from the first point of the word.
    const std::uint32_t wordIndex = (address.number - 1) / kPointsPerWord;
    // X17 has word index 1 and is read from point 17; X16 has index 0 and is read from point 1.
    fields.ownAddress = wordIndex * kPointsPerWord + 1;
    fields.ownWords = fields.ti565Discrete ? kPointsPerWord : 1;
  } else {
    fields.ownAddress = address.number;
    fields.ownWords = static_cast<std::uint16_t>(ownWords);
  }
  if (address.IsArray()) {
    record.flags.isArray = true;
    record.arrayRows = static_cast<WORD>(address.rows);
    record.arrayColumns = static_cast<WORD>(address.columns == 0 ? 1 : address.columns);
    PlaceOwn(record, fields, bytes);
    return;
  }

  kit::BlockSpot spot;
  std::uint32_t block = 0;
  if (type.bit == EthernetBitForm::DrumStep) {
    fields.stepPlusOne = static_cast<std::uint8_t>(address.bit + 1);
    fields.blockAddress = address.number;
    fields.blockWords = kDrumSteps;
    fields.ownAddress = address.number;
    fields.ownWords = kDrumSteps;
    block = address.number;
    // Steps count from 1, so step 2 lies at byte 2 of the drum's 32.
    spot.offset = static_cast<int>((address.bit - 1) * kWordBytes);
    spot.blockUnits = kDrumSteps * kWordBytes;
  } else {
    const std::uint16_t words = WordsPerRequest(type, options);
    fields.blockWords = words;
    if (IsDiscrete(type)) {
      // With 125 words a block has 2000 points: X2001 opens block 1 at offset 0, while X17 sits in
      // block 0 at byte 2.
      const std::uint32_t points = words * kPointsPerWord;
      block = (address.number - 1) / points;
      fields.blockAddress = block * points + 1;
      // A TI565 answers a word per point: the block is one word of sixteen points.
      fields.blockWords = fields.ti565Discrete ? kPointsPerWord : words;
      spot.offset = static_cast<int>((address.number - 1) % points / kPointsPerWord * kWordBytes);
      spot.blockUnits = words * kWordBytes;
    } else {
      // Counted in words from 0, so LPV63 is word 124 and opens block 1 of 124 words. Dividing by
      // 2 below turns that back into element 63.
      const std::uint32_t element = (address.number - 1) * (fields.wide ? 2 : 1);
      block = element / words;
      fields.blockAddress = block * words / (fields.wide ? 2 : 1) + 1;
      spot.offset = static_cast<int>(element % words * kWordBytes);
      spot.blockUnits = words * kWordBytes;
    }
  }
  // The device and the memory type in the first word, the block counted from 1 in the second.
  const kit::WideBlockKey key = kit::AreaBlockKey(driverNumber, type.code, block + 1, 256);
  spot.key = key.key1;
  SetTagFields(record, fields);
  kit::SetBlockFields(record, spot, kit::BlockArea{}, static_cast<int>(bytes), true);
  record.blockKey2 = key.key2;
}

const Ti505EthernetTagFields& EthernetFieldsOf(const CScanTag& record) {
  return TagFields<Ti505EthernetTagFields>(record);
}

}  // namespace nx::ti505
