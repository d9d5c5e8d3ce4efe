// The driver's fields of a scan tag and where a tag is read: block members (scalar PMC and
// #1-#999 macro tags) share the read blocks of their device, area, block number and (on a slave
// device) data area; arrays,
// strings, offsets and #1000-#9999 macros are read on their own.
#pragma once

#include <cstdint>

#include "drivers/ge/drv_focas_tcp/addresses.h"

class CScanTag;

namespace nx::focas_tcp {

struct FocasTagFields {
  std::uint8_t area;
  std::uint8_t model;
  std::int16_t dataArea;
  std::int32_t maxRequestSize;
  std::uint16_t number;
  std::uint16_t offsetFirst;
  std::uint16_t offsetSecond;
  bool errorReported;  // a request error of the tag was logged; cleared by its next success
};

FocasTagFields& FieldsOf(CScanTag& record);
const FocasTagFields& FieldsOf(const CScanTag& record);

// Fills the scan tag of a checked address of the device numbered `deviceNumber`.
void SetUpScanTag(CScanTag& record, const AddressCheck& check, const AddressDevice& device, int deviceNumber);

// The first byte (PMC) or variable (macro) a request of the record reads: a tag's own, or for
// a block record the block's start.
int FirstOfRequest(const CScanTag& record);

}  // namespace nx::focas_tcp
