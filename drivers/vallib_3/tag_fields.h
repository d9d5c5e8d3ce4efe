// A driver's own fields in the driver area of a scan tag record, as one type per driver.
// drv_ParseTagAddress constructs them there (SetTagFields); the driver reads and changes
// them through TagFields. Block records take a member's fields with the rest of the record,
// and a record whose fields were never set holds zero bytes, so the type must be trivially
// copyable and destructible (its objects then exist in the area's bytes in any case) and
// zero bytes must read as its empty state.
#pragma once

#include <memory>
#include <new>
#include <type_traits>

#include "drivers/vallib_3/scan/scan_tag.h"

template <typename Fields>
concept ScanTagFields = std::is_trivially_copyable_v<Fields> && std::is_trivially_destructible_v<Fields> &&
                            sizeof(Fields) <= kScanTagDriverAreaSize
                        && alignof(Fields) <= 8;

template <ScanTagFields Fields>
Fields& TagFields(CScanTag& record) {
  return *std::launder(reinterpret_cast<Fields*>(record.driverArea));
}

template <ScanTagFields Fields>
const Fields& TagFields(const CScanTag& record) {
  return *std::launder(reinterpret_cast<const Fields*>(record.driverArea));
}

// Replaces whatever the area held (the bytes the fields leave unused become zero).
template <ScanTagFields Fields>
Fields& SetTagFields(CScanTag& record, const Fields& fields) {
  std::fill(std::begin(record.driverArea), std::end(record.driverArea), BYTE{0});
  return *std::construct_at(reinterpret_cast<Fields*>(record.driverArea), fields);
}
