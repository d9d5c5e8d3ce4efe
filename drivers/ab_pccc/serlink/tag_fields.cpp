#include "drivers/ab_pccc/serlink/tag_fields.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::serlink {
namespace {

Df1TagFields FieldsOfAddress(const pccc::PcccAddress& a) {
  Df1TagFields f;
  f.model = static_cast<std::uint8_t>(a.model);
  f.isFunctionFile = static_cast<std::uint8_t>(a.isFunctionFile != 0 ? 1 : 0);
  f.keepWrittenString = static_cast<std::uint8_t>(a.keepWrittenString != 0 ? 1 : 0);
  f.fileTypeCode = a.fileTypeCode;
  f.fileNumber = a.frameFileNumber;
  f.element = a.frameElement;
  f.blockStart = a.blockStart;
  f.bitMask = a.bitMask;
  f.subElementOffset = a.subElementOffset;
  f.readSize = a.readSize;
  f.oddLength = a.oddLength;
  f.functionFileInstance = a.functionFileInstance;
  f.elementCount = static_cast<std::uint16_t>(a.elementCount);
  f.subElementName = a.subElementName;
  return f;
}

// The identity of a read block: the device, the file type code (which keeps files of one number
// apart: a MicroLogix's O0 and its function files), the file and the block's first element.
kit::WideBlockKey BlockKeyOf(int driverNumber, const pccc::PcccAddress& a) {
  const std::uint64_t number =
      std::uint64_t{a.fileTypeCode} << 32 | (a.frameFileNumber & 0x3FFu) << 12 | (a.blockStart & 0xFFFu);
  return kit::DeviceBlockKey(driverNumber, number, 48);
}

}  // namespace

void PlaceTag(CScanTag& record, const pccc::PcccAddress& a, int driverNumber) {
  SetTagFields(record, FieldsOfAddress(a));
  record.bitMask = a.bitMask;
  const bool array = record.dataType >= DATATYPE_STRING_ARRAY;
  record.flags.isArray = array;
  if (array) {
    record.arrayRows = static_cast<WORD>(a.arrayRows);
    record.arrayColumns = static_cast<WORD>(a.arrayColumns);
  }
  if (ReadsOnItsOwn(record)) {
    kit::SetOwnRead(record, a.readSize);
    return;
  }
  const kit::WideBlockKey key = BlockKeyOf(driverNumber, a);
  const kit::BlockSpot spot{key.key1, a.blockStart, a.blockOffset, kBlockBufferBytes};
  kit::SetBlockFields(record, spot, kit::BlockArea{.unitBytes = 1}, a.readSize, true);
  record.blockKey2 = key.key2;
}

const Df1TagFields& FieldsOf(const CScanTag& record) { return TagFields<Df1TagFields>(record); }
Df1TagFields& MutableFieldsOf(CScanTag& record) { return TagFields<Df1TagFields>(record); }

pccc::PcccAddress AddressOf(const CScanTag& record) {
  const Df1TagFields& f = FieldsOf(record);
  pccc::PcccAddress a;
  a.model = f.model;
  a.isFunctionFile = f.isFunctionFile;
  a.keepWrittenString = f.keepWrittenString & 1;
  a.fileTypeCode = f.fileTypeCode;
  a.frameFileNumber = f.fileNumber;
  a.fileNumber = f.fileNumber;
  a.frameElement = f.element;
  a.element = f.element;
  a.blockStart = f.blockStart;
  a.bitMask = f.bitMask;
  a.subElementOffset = f.subElementOffset;
  a.readSize = f.readSize;
  a.oddLength = f.oddLength;
  a.functionFileInstance = f.functionFileInstance;
  a.elementCount = f.elementCount;
  a.subElementName = f.subElementName;
  if (record.flags.isArray) {
    a.arrayRows = record.arrayRows;
    a.arrayColumns = record.arrayColumns;
  }
  return a;
}

bool ReadsOnItsOwn(const CScanTag& record) {
  return record.dataType == DATATYPE_STRING || record.dataType >= DATATYPE_STRING_ARRAY;
}

}  // namespace nx::serlink
