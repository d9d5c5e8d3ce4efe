/*
 * Turns a parsed GE address into what the scan needs on the tag: the driver's own fields, then
 * size, offset and block keys. The fields are stored for every tag; after that an array or a
 * symbolic tag leaves early with a key of 0, and the others get keys that group them into blocks.
 * The accessors at the end give the same fields back to the code that builds requests and decodes
 * replies.
 */
#include "drivers/ge/drv_ge_srtp/tag_fields.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::ge::srtp {
namespace {

// The key's areas of a device: the memory types counted from 1.
constexpr std::uint32_t kKeyAreasPerDevice = 32;

// The order of the tests matters: a system variable takes its block size whatever its data type,
// and only then do strings and discrete booleans, at one byte, part from the plain size of the
// type.
int ValueBytes(const _tagGEADDRESS& address, int dataType) {
  if (address.systemVariable) return address.blockSize;
  if (dataType == DATATYPE_STRING) return address.stringLength;
  if (address.discrete && dataType == DATATYPE_BOOLEAN) return 1;
  return static_cast<int>(GetDataTypeSize(static_cast<DATATYPE>(dataType)));
}

}  // namespace

void PlaceGeTag(CScanTag& record, const _tagGEADDRESS& address, int driverNumber, std::uint16_t programBlock) {
  GeSrtpTagFields fields;
  fields.memoryType = static_cast<std::int8_t>(address.memoryType);
  fields.wordSelector = static_cast<std::uint8_t>(address.wordSelector);
  fields.bitSelector = static_cast<std::uint8_t>(address.bitSelector);
  fields.discrete = address.discrete;
  fields.highByteFirst = address.highByteFirst;
  fields.systemVariable = address.systemVariable;
  fields.offset = address.offset;
  fields.blockSize =
      static_cast<std::uint16_t>(IsGeStringForm(address.memoryType) ? kStringBlockBytes : address.blockSize);
  fields.stringLength = static_cast<std::uint16_t>(address.stringLength);
  fields.programBlock = programBlock;
  fields.mask = static_cast<std::uint16_t>(address.bitMask);
  fields.shift = address.shift;
  fields.byteOffset = static_cast<std::uint8_t>(address.byteOffset);
  fields.symbolic = address.symbolic;
  // Until a lookup record is applied, the tag has neither a type nor an address.
  fields.symbolType = kSymbolNotLookedUp;
  fields.symbolAddress = kNoSymbolAddress;
  SetTagFields(record, fields);

  const int dataType = ScalarType(record.dataType);
  record.bitMask = static_cast<DWORD>(address.bitMask);
  // Tested before the symbolic case, so a symbolic array also gets its dimensions here.
  if (address.IsArray()) {
    record.flags.isArray = true;
    // A one-dimensional array of 10 is kept as 1 row by 10 columns, the form the lookup compares
    // with.
    record.arrayRows = static_cast<WORD>(address.rows == _tagGEADDRESS::kNoDimension ? 1 : address.rows);
    record.arrayColumns = static_cast<WORD>(address.columns);
    record.dataSize = static_cast<int>(address.arraySize);
    record.bitMask = 0xFFFFFFFFu;
    record.blockKey1 = 0;
    record.offset = 0;
    return;
  }
  if (address.symbolic) {
    // Read by name on its own, never in a block.
    record.dataSize = dataType == DATATYPE_STRING ? address.blockSize : ValueBytes(address, dataType);
    record.blockKey1 = 0;
    record.offset = 0;
    return;
  }
  record.flags.blockable = true;
  record.dataSize = ValueBytes(address, dataType);
  // Discrete offsets already count bytes; the others count 16-bit registers and are doubled, so
  // register 5 of a block starts at byte 10.
  record.offset = address.systemVariable ? 0 : address.discrete ? address.offsetInBlock : 2 * address.offsetInBlock;
  // The memory type counts from 1 in the key: a key of 0 is a tag read on its own.
  record.blockKey1 = kit::BlockKey(driverNumber, static_cast<std::uint32_t>(address.memoryType + 1),
                                   static_cast<std::uint16_t>(address.blockNumber), kKeyAreasPerDevice);
  // Moved up by one because 0 stands for no program block: index 0 gives key 1, and tags of
  // different program blocks never get the same second key.
  record.blockKey2 = programBlock == kNoProgramBlock ? 0 : programBlock + 1u;
}

GeSrtpTagFields& GeFieldsOf(CScanTag& record) { return TagFields<GeSrtpTagFields>(record); }

const GeSrtpTagFields& GeFieldsOf(const CScanTag& record) { return TagFields<GeSrtpTagFields>(record); }

// The block number is the key's low 16 bits: 0x00210007 gives 7.
std::uint16_t BlockNumberOf(const CScanTag& record) { return static_cast<std::uint16_t>(record.blockKey1 & 0xFFFF); }

}  // namespace nx::ge::srtp
