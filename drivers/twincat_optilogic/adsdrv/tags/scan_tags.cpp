/*
 * Checks a tag's address against its data type and stores what the scan found in the tag's ADS
 * fields. The symbol name lives in a heap buffer that belongs to the record until ReleaseScanTag
 * frees it.
 */
#include "drivers/twincat_optilogic/adsdrv/tags/scan_tags.h"

#include <cstring>
#include <new>

#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/twincat_optilogic/adsdrv/strings.h"
#include "drivers/twincat_optilogic/adsdrv/tags/addresses.h"
#include "drivers/twincat_optilogic/adsdrv/tags/tag_fields.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"

namespace nx::adsdrv {

bool SetUpScanTag(CScanTag& record, int model, DATATYPE defaultType) {
  const WCHAR* address = record.tag->GetAddress();
  const int scalarType = ScalarType(record.dataType);
  const AddressCheck check = CheckAddress(address != nullptr ? address : u"", model, scalarType, defaultType);
  if (check.code != kAddressValid) {
    LogTagAddressNotValid(record, address);
    return false;
  }
  const AddressScan& scan = check.scan;
  const std::size_t bytes = scan.symbolName.size() + 1;
  char* name = new (std::nothrow) char[bytes];
  if (name == nullptr) {
    FwLogMessage(strings::kMemoryAllocationError);
    return false;
  }
  std::memcpy(name, scan.symbolName.c_str(), bytes);
  AdsTagFields fields;
  fields.symbolName = name;
  // Counts the terminator, so "MAIN.X" gives 7. The scan takes at most 1024 characters, which
  // keeps the length within 16 bits.
  fields.symbolNameLength = static_cast<std::uint16_t>(bytes);
  fields.modelIndex = static_cast<std::uint8_t>(model);
  fields.adsFlags = scan.indexMark ? kFlagIndexedElement : std::uint8_t{0};
  // This is -1 for every address that gets here, since the check refuses a bit suffix.
  fields.bitNumber = static_cast<std::int16_t>(scan.bitNumber);
  fields.stringLength = scan.stringLength;
  // The check has refused braces by now, so 1 means a string length after an index, as in
  // "MAIN.A[3]/20".
  fields.elementPosition = scan.suffixMark ? 1 : -1;
  fields.index1 = scan.index1;
  fields.index2 = scan.index2;
  fields.index3 = scan.index3;
  SetTagFields(record, fields);
  record.dataSize = check.dataSize;
  record.flags.blockable = false;
  return true;
}

void ReleaseScanTag(CScanTag& record) {
  AdsTagFields& fields = TagFields<AdsTagFields>(record);
  delete[] fields.symbolName;
  // A repeated call then deletes null, which does nothing.
  fields.symbolName = nullptr;
  fields.symbolNameLength = 0;
}

}  // namespace nx::adsdrv
