/*
 * Decides what a scan tag needs on a serial FINS line and applies the passing response.
 * TakeSerialRequest either settles the record itself or hands back the request with the device ID
 * it goes to. CompletePassing then finishes the tag or leaves the next step in the same request,
 * so a caller has to send again after false.
 */
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/serial_requests.h"

#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/transport/channel_rts.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::omron {

std::optional<SerialRequest> TakeSerialRequest(CScanTag& record, const FinsOptions& options) {
  if (record.device == nullptr) {
    FwReleaseRequest(&record);
    return std::nullopt;
  }
  // Writes skip this branch, so block data serves reads alone.
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) {
    kit::ServeBlockMember(&record, [](CScanTag* member) {
      FinsFieldsOf(*member).wordReadOnce = true;
      DecodeFinsTag(member);
    });
    return std::nullopt;
  }
  const WCHAR* text = record.device->GetStringId();
  // A null ID has to become an empty view, because a string view cannot be built from a null
  // pointer.
  const auto id = FinsSerialIdOf(text != nullptr ? text : u"");
  std::optional<FinsRequest> request;
  // A bad ID leaves the request empty, so it shares the failure branch below with a request that
  // could not be built.
  if (id) request = record.flags.writeRequest ? WriteRequestOf(record, options) : ReadRequestOf(record);
  if (!request) {
    FailFinsRequest(record, false);
    return std::nullopt;
  }
  return SerialRequest{std::move(*request), *id};
}

kit::SerialTransaction SerialTransactionOf(CChannel* channel) {
  kit::SerialTransaction transaction;
  kit::TakeChannelRts(channel, transaction);
  return transaction;
}

bool CompletePassing(CScanTag& record, FinsRequest& request, std::span<const std::uint8_t> data,
                     const FinsOptions& options) {
  FinsFieldsOf(record).errorReported = false;
  switch (request.step) {
    case FinsRequest::Step::Write:
      CompleteFinsWrite(record, request, options);
      return true;
    case FinsRequest::Step::ReadWord:
      ContinueWithWord(record, data, request);
      return false;
    case FinsRequest::Step::Read:
      break;
  }
  CompleteFinsRead(record, data);
  return true;
}

}  // namespace nx::omron
