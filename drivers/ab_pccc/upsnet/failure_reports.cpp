/*
 * Turns the error code of a failed read into a log message and a framework outcome, once for
 * scalar tags and once for table blocks. Both reports handle noSuchName first and return, since it
 * condemns the address and not the reading. Any other code is looked up in a table of texts,
 * logged through Once and then passed on as a failed read. The mark that Once sets lives in the
 * tag's fields and is cleared by the engine when a read succeeds.
 */
#include "drivers/ab_pccc/upsnet/failure_reports.h"

#include <string>

#include "drivers/ab_pccc/upsnet/strings.h"
#include "drivers/ab_pccc/upsnet/tag_fields.h"
#include "drivers/ab_pccc/upsnet/ups_codec.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::upsnet {
namespace {

// The first five are the standard SNMPv1 error statuses, so an agent's status can be compared
// without conversion.
constexpr std::uint32_t kTooBig = 1;
constexpr std::uint32_t kNoSuchName = 2;
constexpr std::uint32_t kBadValue = 3;
constexpr std::uint32_t kReadOnly = 4;
constexpr std::uint32_t kGenErr = 5;
constexpr std::uint32_t kMismatch = 6;
constexpr int kLargestBlockValue = 256;

struct Texts {
  UINT message = 0;  // 0: none
  bool withCode = false;
};

// An empty result means that nothing is logged, but the caller still invalidates the tag. A code
// without a case falls to the unknown error, whose message also takes the number itself.
Texts TagTexts(std::uint32_t code) {
  switch (code) {
    case kTooBig:
    case kValueTooLong:
      return {strings::kTooLarge};
    case kBadValue:
      return {strings::kBadValue};
    case kGenErr:
      return {strings::kGeneralError};
    case kMismatch:
      return {strings::kDataMismatch};
    case kNotAResponse:
      return {strings::kWrongMessage};
    case kNotSent:
      return {strings::kNotSent};
    case kReadOnly:
    case kNoUsableReply:
      return {};
    default:
      return {strings::kUnknownError, true};
  }
}

Texts BlockTexts(std::uint32_t code) {
  switch (code) {
    case kTooBig:
    case kValueTooLong:
      return {strings::kBlockTooLarge};
    case kBadValue:
      return {strings::kBlockBadValue};
    case kGenErr:
      return {strings::kBlockGeneralError};
    case kMismatch:
      return {strings::kBlockDataMismatch};
    case kNotAResponse:
      return {strings::kBlockWrongMessage};
    case kNotSent:
      return {strings::kBlockNotSent};
    case kReadOnly:
    case kNoUsableReply:
      return {};
    default:
      return {strings::kBlockUnknownError, true};
  }
}

// Logs once: only while the record's reported mark is clear, which the message sets.
template <class Log>
void Once(CScanTag& record, Log&& log) {
  UpsTagFields& fields = TagFields<UpsTagFields>(record);
  if (fields.errorReported) return;
  fields.errorReported = true;
  log();
}

}  // namespace

void ReportTagFailure(CScanTag& record, std::uint32_t code, bool postNoSuchName) {
  const std::u16string address = AddressTextOf(record);
  CString device;
  record.GetDeviceName(device);
  const WCHAR* deviceName = device;
  if (code == kNoSuchName) {
    if (postNoSuchName) {
      Once(record, [&] { FwLogMessage(strings::kNoSuchName, address.c_str(), deviceName, address.c_str()); });
    }
    FwDeactivateTag(&record);
    return;
  }
  const Texts texts = TagTexts(code);
  // Without a message Once is not called, so the mark stays clear and a later failure that has a
  // text can still be logged.
  if (texts.message != 0) {
    Once(record, [&] {
      if (texts.withCode) {
        FwLogMessage(texts.message, address.c_str(), deviceName, static_cast<int>(code));
      } else {
        FwLogMessage(texts.message, address.c_str(), deviceName);
      }
    });
  }
  FwTagInvalidate(&record, nullptr, nullptr);
  // Only a missing reply, a request that could not be sent or an unknown code puts the device in
  // error. With the other codes the tag alone turns bad.
  const bool deviceFault = code == kNoUsableReply || code == kNotSent || texts.withCode;
  if (deviceFault) FwSetDeviceError(&record, true, true);
}

// Unlike the scalar report, this one makes no separate device error call: each code but noSuchName
// ends in the same FwReadFailed.
void ReportBlockFailure(CScanTag& block, std::uint32_t code, bool postNoSuchName) {
  const std::u16string column = AddressTextOf(block);
  CString device;
  block.GetDeviceName(device);
  const WCHAR* deviceName = device;
  if (code == kNoSuchName) {
    if (postNoSuchName) {
      Once(block, [&] { FwLogMessage(strings::kBlockNoSuchName, column.c_str(), deviceName, column.c_str()); });
    }
    FwIllegalAddress(&block);
    return;
  }
  const Texts texts = BlockTexts(code);
  if (texts.message != 0) {
    Once(block, [&] {
      if (texts.withCode) {
        FwLogMessage(texts.message, column.c_str(), deviceName, static_cast<int>(code));
      } else if (texts.message == strings::kBlockTooLarge) {
        FwLogMessage(texts.message, column.c_str(), deviceName, kLargestBlockValue);
      } else {
        FwLogMessage(texts.message, column.c_str(), deviceName);
      }
    });
  }
  FwReadFailed(&block, true, true);
}

}  // namespace nx::upsnet
