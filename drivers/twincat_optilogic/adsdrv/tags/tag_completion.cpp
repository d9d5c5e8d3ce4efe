/*
 * Ends each tag of a cycle: it decodes and delivers a value, completes a write, or reports a
 * failure. A read failure is sorted into one of the device or one of the tag, and the device's
 * error state and a flag in the tag's fields keep the log from repeating it every cycle. Both
 * kinds of failure then pass through ForgetSymbol before the framework is told.
 */
#include "drivers/twincat_optilogic/adsdrv/tags/tag_completion.h"

#include <algorithm>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/twincat_optilogic/adsdrv/settings/models.h"
#include "drivers/twincat_optilogic/adsdrv/strings.h"
#include "drivers/twincat_optilogic/adsdrv/tags/failure_codes.h"
#include "drivers/twincat_optilogic/adsdrv/tags/tag_fields.h"
#include "drivers/twincat_optilogic/adsdrv/tags/value_codec.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ads_calls.h"
#include "drivers/twincat_optilogic/adsdrv/transport/handle_registry.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::adsdrv {
namespace {

// Codes that put the device in error besides the not-responding ones: the library's own
// transport and port errors, and a reply that does not fit its request.
constexpr LONG kDeviceLevelCodes[] = {6, 18, 24, 25, 34, 36, 1799, 1800, 1802, 1816, kMalformedReply};

bool IsDeviceLevel(LONG code) {
  return IsDeviceNotResponding(code) || std::ranges::find(kDeviceLevelCodes, code) != std::end(kDeviceLevelCodes);
}

struct Names {
  CString device;
  const WCHAR* address = u"";
};

Names NamesOf(const CScanTag& record) {
  Names names;
  record.GetDeviceName(names.device);
  // Without a tag or an address the name stays the empty default, so the log calls do not get a
  // null pointer.
  if (record.tag != nullptr && record.tag->GetAddress() != nullptr) names.address = record.tag->GetAddress();
  return names;
}

// The message of each of the driver's own codes, for reads and for writes (0: none of its own,
// the code is shown).
struct FailureMessage {
  LONG code;
  UINT read;
  UINT write;
};
// A code without a row, such as kCallStopped, is logged by its number, here -12. The zeros in the
// first two rows do the same for a read that ends with those codes.
constexpr FailureMessage kMessages[] = {
    {kOutOfRange, 0, strings::kWriteOutOfRange},
    {kReadOnly, 0, strings::kWriteReadOnly},
    {kFiltered, strings::kReadFiltered, strings::kWriteFiltered},
    {kNotLoaded, strings::kReadNotLoaded, strings::kWriteNotLoaded},
    {kNotInFile, strings::kReadNotInFile, strings::kWriteNotInFile},
    {kRuntimeFileInvalid, strings::kReadRuntimeFileInvalid, strings::kWriteRuntimeFileInvalid},
    {kTypeMismatch, strings::kReadTypeMismatch, strings::kWriteTypeMismatch},
    {kNoMemory, strings::kReadNoMemory, strings::kWriteNoMemory},
    {kBoundsExceeded, strings::kReadBoundsExceeded, strings::kWriteBoundsExceeded},
    {kSizeMismatch, strings::kReadSizeMismatch, strings::kWriteSizeMismatch},
};

// A request without a device has no message here (the framework logs a write's failure).
void LogFailure(const CScanTag& record, LONG code, bool write) {
  if (code == kNoDevice) return;
  const Names names = NamesOf(record);
  // Points into the string held by `names`, which therefore has to live until the message is
  // logged.
  const WCHAR* device = names.device;
  const auto found = std::ranges::find(kMessages, code, &FailureMessage::code);
  const UINT own = found == std::end(kMessages) ? 0 : write ? found->write : found->read;
  if (own == 0) {
    FwLogMessage(write ? strings::kWriteError : strings::kReadError, names.address, device, static_cast<int>(code));
  } else if (code == kTypeMismatch) {
    FwLogMessage(own, names.address, device, DataTypeName(record.dataType));
  } else if (code == kSizeMismatch) {
    FwLogMessage(own, names.address, device, record.dataSize, TagFields<AdsTagFields>(record).symbolSize);
  } else {
    FwLogMessage(own, names.address, device);
  }
}

// A symbolic tag's handle goes; but for the OPC refusals its symbol is resolved again.
void ForgetSymbol(CScanTag& record, LONG code, CAdsHandleRegistry& registry, bool write) {
  AdsTagFields& fields = TagFields<AdsTagFields>(record);
  if (fields.modelIndex != kModelTwinCatPlc) return;
  // The registry is given the record and not the handle, so this has to come before the handle is
  // overwritten with -1.
  registry.Register(record);
  fields.symbolHandle = -1;
  // An OPC refusal says nothing against the symbol's address, so the index group is kept. After
  // other codes -1 marks the symbol as not resolved.
  if (code != kFiltered && !(write && code == kReadOnly)) fields.indexGroup = -1;
}

}  // namespace

void ReportReadFailure(CScanTag& record, LONG code, CAdsHandleRegistry& registry) {
  AdsTagFields& fields = TagFields<AdsTagFields>(record);
  const bool deviceInError = record.device != nullptr && record.device->GetErrorState();
  // The first tag to fail with a code such as 6 logs the device message and puts the device in
  // error; tags that fail while it is in error log nothing. The tag's own flag is not set on this
  // path, so a later failure of the tag itself is still logged.
  if (!deviceInError && IsDeviceLevel(code)) {
    const Names names = NamesOf(record);
    FwLogMessage(strings::kDeviceNotResponding, static_cast<const WCHAR*>(names.device), static_cast<int>(code));
    FwUpdateDeviceErrorState(record.device, true, false);
  } else if (!deviceInError && (fields.adsFlags & kFlagFailureReported) == 0) {
    LogFailure(record, code, false);
    fields.adsFlags |= kFlagFailureReported;
  }
  // Done even when nothing was logged, so a tag that fails silently also gets a new handle later.
  ForgetSymbol(record, code, registry, false);
  FwTagInvalidate(&record, nullptr, nullptr);
}

void ReportWriteFailure(CScanTag& record, LONG code, CAdsHandleRegistry& registry) {
  LogFailure(record, code, true);
  ForgetSymbol(record, code, registry, true);
  // The third argument is true just for kNoDevice, the code that LogFailure leaves without a
  // message.
  FwCompleteWrite(&record, false, code == kNoDevice, kOwnWriteHandles, true);
}

void CompleteRead(CScanTag& record, std::span<const std::uint8_t> bytes, CAdsHandleRegistry& registry) {
  // The flag is cleared only after a successful decode; cleared earlier, a symbol that stays too
  // short would be logged on every read.
  if (!DecodeValue(record, bytes)) {
    ReportReadFailure(record, kSizeMismatch, registry);
    return;
  }
  TagFields<AdsTagFields>(record).adsFlags &= static_cast<std::uint8_t>(~kFlagFailureReported);
  FwTagUpdate(&record, true, nullptr, nullptr);
}

void CompleteWrite(CScanTag& record) {
  // A successful write also clears the flag, so the tag's next read failure is logged again.
  TagFields<AdsTagFields>(record).adsFlags &= static_cast<std::uint8_t>(~kFlagFailureReported);
  FwCompleteWrite(&record, true, true, kOwnWriteHandles, true);
}

}  // namespace nx::adsdrv
