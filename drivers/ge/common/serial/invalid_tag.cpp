/*
 * Reports a refused read and then fails it. The errorReported flag in the tag's scan fields
 * carries over between calls and holds back repeated messages; it is set here and not cleared
 * here.
 */
#include "drivers/ge/common/serial/invalid_tag.h"

#include <string>

#include "drivers/ge/common/addressing/memory_types.h"
#include "drivers/ge/common/serial/serial_requests.h"
#include "drivers/ge/common/serial/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::ge {

void FailGeSerialInvalidTag(CScanTag& record) {
  GeSerialScanFields& f = FieldsOf(record);
  if (!f.errorReported) {
    const std::u16string letters(GeMemoryTypeOf(f.memoryType).letters);
    CString start;
    // The span's offset counts from 0 and addresses from 1, so offset 99 in R is logged as R100.
    // The string copy gives %s terminated text.
    start.Format(u"%s%d", letters.c_str(), GeSerialReadSpan(record).offset + 1);
    CString device;
    record.GetDeviceName(device);
    FwLogMessage(kGeSerialInvalidTag, static_cast<const WCHAR*>(start), static_cast<const WCHAR*>(device));
    f.errorReported = true;
  }
  // Outside the condition, because a refused read has to fail even when its message was logged
  // before.
  FwReadFailed(&record, false, false);
}

}  // namespace nx::ge
