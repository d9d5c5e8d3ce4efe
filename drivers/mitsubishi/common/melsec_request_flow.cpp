#include "drivers/mitsubishi/common/melsec_request_flow.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/mitsubishi/common/melsec_tag_fields.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::mitsubishi {

bool ServedFromBlock(CScanTag& record, bool firstWordLow) {
  if (record.flags.writeRequest || IsTextRecord(record) || kit::ReadsFromDevice(record)) return false;
  kit::ServeBlockMember(&record, [firstWordLow](CScanTag* member) { DecodeMelsecValue(*member, firstWordLow); });
  return true;
}

std::optional<MelsecRequest> DeviceRequestOf(CScanTag& record, bool firstWordLow) {
  if (record.flags.writeRequest) return WriteRequestOf(record, firstWordLow);
  return ReadRequestOf(record);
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

}  // namespace nx::mitsubishi
