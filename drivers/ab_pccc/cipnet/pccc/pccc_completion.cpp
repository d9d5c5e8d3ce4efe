/*
 * Turns the outcome of one request into framework reports. A success stores the data or completes
 * the write, while a failure is first classified by ReportPcccFailure, then logged, then reported.
 * Both ways restore the tag's attempts before the framework hears of the result.
 */
#include "drivers/ab_pccc/cipnet/pccc/pccc_completion.h"

#include "common/contract/device.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_area.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/protocols/pccc/file_table.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::cipnet {
namespace {

// Gives the tag its full number of attempts for the next request; a tag without a device gets 0.
void Prepare(CScanTag& tag) {
  PcccAreaOf(tag).attemptsLeft = tag.device != nullptr ? kit::RequestAttempts::Of(*tag.device).Setting() : 0;
}

void Succeed(CScanTag& tag, const PcccTagCommand& sent, std::span<const std::uint8_t> data, const TagReports& reports) {
  Prepare(tag);
  if (tag.flags.writeRequest) {
    reports.setDeviceError(&tag, false, false);
    reports.completeWrite(&tag, true, false, kOwnWriteHandles, false);
  } else if (!StorePcccReply(tag, sent, data)) {
    // The reply passed its check but its data could not be stored, so the read still fails,
    // without a device error.
    reports.readFailed(&tag, true, false);
  } else if (tag.flags.blockRecord) {
    reports.readSucceeded(&tag, true);
  } else {
    reports.tagUpdate(&tag, true, nullptr, nullptr);
  }
}

}  // namespace

void CompletePcccRequest(PcccTagRequest& request, const PcccTagCommand& sent, bool& localNodeLogged,
                         const TagReports& reports) {
  CScanTag& tag = request.Tag();
  if (request.Succeeded()) {
    localNodeLogged = false;
    // Ends the run of read failures, so the next one is logged again.
    PcccAreaOf(tag).readFailure.Clear();
    Succeed(tag, sent, request.Data(), reports);
    return;
  }
  const bool write = tag.flags.writeRequest;
  // A copy is taken because ReportPcccFailure resets the record it is given.
  PcccErrorRecord error = request.Error();
  PcccFailure failure = ReportPcccFailure(error, write, FailedTagOf(tag, sent), localNodeLogged);
  // A tag's (or block's) own read failure is logged once until it reads again; the local
  // node's message keeps the device's rule.
  if (!write && failure.message != 0 && failure.message != kMessagePcccLocalNode &&
      !PcccAreaOf(tag).readFailure.IsNew()) {
    failure.message = 0;
  }
  // With message 0 nothing is logged, yet the failure is still reported to the framework below.
  LogPcccFailure(failure, pccc::IsFunctionFileType(PcccAreaOf(tag).fileType), write, tag);
  Prepare(tag);
  reports.setDeviceError(&tag, failure.deviceError, failure.deviceError);
  if (write) {
    reports.completeWrite(&tag, false, false, kOwnWriteHandles, failure.deviceError);
  } else {
    reports.readFailed(&tag, false, failure.deviceError);
  }
}

void FailUnbuiltPcccTag(CScanTag& tag, const TagReports& reports) {
  Prepare(tag);
  if (tag.flags.writeRequest) {
    // Nothing was sent, so no device error is raised here.
    reports.completeWrite(&tag, false, true, kOwnWriteHandles, false);
  } else {
    reports.illegalAddress(&tag);
  }
}

}  // namespace nx::cipnet
