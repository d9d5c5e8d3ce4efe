/*
 * Carries a framework record from request to outcome. TakeRequest either returns something to send
 * or has already ended the record, so an empty result needs no further completion. CompleteReply
 * goes by the step the request is in: a word read ahead of a bit write turns the same request into
 * a write that has to be sent, and its reply comes back through here.
 */
#include "drivers/mitsubishi/common/melsec_request_flow.h"

#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/mitsubishi/common/melsec_tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::mitsubishi {

std::optional<MelsecRequest> TakeRequest(CScanTag& record, bool firstWordLow, const std::function<bool()>& route,
                                         UINT textFailed) {
  const bool write = record.flags.writeRequest;
  // Text is kept out of the block path because DecodeMelsecValue skips text records and would
  // leave the value unset.
  if (!write && !IsTextRecord(record) && !kit::ReadsFromDevice(record)) {
    kit::ServeBlockMember(&record, [firstWordLow](CScanTag* member) { DecodeMelsecValue(*member, firstWordLow); });
    return std::nullopt;
  }
  if (!route()) {
    if (!write && IsTextRecord(record)) {
      FailTextRead(record, textFailed);
    } else {
      FailRequest(record, true);
    }
    return std::nullopt;
  }
  if (!write) return ReadRequestOf(record);
  auto request = WriteRequestOf(record, firstWordLow);
  // The value could not be encoded and nothing was sent, so the failure is not reported as a
  // device error.
  if (!request) FailRequest(record, false);
  return request;
}

ReplyStep CompleteReply(CScanTag& record, MelsecRequest& request, std::span<const std::uint8_t> data,
                        bool firstWordLow) {
  switch (request.step) {
    case MelsecRequest::Step::ReadWord:
      ContinueWithWord(record, data, firstWordLow, request);
      return ReplyStep::SendWrite;
    case MelsecRequest::Step::Write:
      CompleteWrite(record, request);
      return ReplyStep::Done;
    case MelsecRequest::Step::Read:
      break;
  }
  MelsecFieldsOf(record).errorReported = false;
  return CompleteRead(record, data, firstWordLow) ? ReplyStep::Done : ReplyStep::TextRefused;
}

void FailRequest(CScanTag& record, bool deviceError, bool withMessage) {
  if (record.flags.writeRequest) {
    FwCompleteWrite(&record, false, withMessage, kOwnWriteHandles, deviceError);
    return;
  }
  FwReadFailed(&record, withMessage, deviceError);
}

void TellOncePerTag(CScanTag& record, const std::function<void()>& tell) {
  MelsecTagFields& fields = MelsecFieldsOf(record);
  if (fields.errorReported) return;
  tell();
  fields.errorReported = true;
}

CDevice* DeviceOrRelease(CScanTag& record) {
  if (record.device == nullptr) FwReleaseRequest(&record);
  return record.device;
}

void FailTextRead(CScanTag& record, UINT message) {
  TellOncePerTag(record, [&record, message] {
    CString device;
    record.GetDeviceName(device);
    // A record without a tag is logged with an empty address instead of following a null pointer.
    FwLogMessage(message, record.tag != nullptr ? record.tag->GetAddress() : u"", static_cast<const WCHAR*>(device));
  });
  FwTagInvalidate(&record, nullptr, nullptr);
}

}  // namespace nx::mitsubishi
