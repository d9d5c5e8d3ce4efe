/*
 * Carries tag requests and clock settings over the Ethernet link, one exchange at a time. A
 * request goes from Serve through Prepare and Start to SendAttempt, and its reply comes back
 * through JudgeReply, which completes, retries or fails it. A clock setting uses the same path but
 * has no tag record, and is told apart by a syncStep of 0 or more. PC number states and clock
 * schedules are kept per driver number and outlast single exchanges.
 */
#include "drivers/mitsubishi/mel_eth/engine.h"

#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/mitsubishi/common/melsec_request_flow.h"
#include "drivers/mitsubishi/mel_eth/models.h"
#include "drivers/mitsubishi/mel_eth/settings.h"
#include "drivers/mitsubishi/mel_eth/strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/utf.h"
#include "platform/win/clock.h"
#include "platform/win/time.h"

namespace nx::mitsubishi::mel_eth {
namespace {

using melsec::McCause;
using melsec::McFrame;

// A read qualifies for the extra word while twice its points stay below this: 254 points give 508
// and qualify, 255 give 510 and do not.
constexpr std::size_t kWirelessFixBelow = 510;

std::u16string Wide(const std::string& text) { return text::Utf8ToUtf16(text); }

// SYSTEMTIME counts the weekday from Sunday as 0, and it is passed on in that form.
melsec::McClock LocalClock() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {.year = now.wYear,
          .month = now.wMonth,
          .day = now.wDay,
          .hour = now.wHour,
          .minute = now.wMinute,
          .second = now.wSecond,
          .weekday = now.wDayOfWeek};
}

int ModelOf(CDevice* device) {
  const WCHAR* model = device->GetModel();
  return model != nullptr ? ModelIndexOf(model) : -1;
}

}  // namespace

// A clock exchange has no record, so there is nothing to release for it.
void McExchange::ReleaseRequests() const {
  if (record != nullptr) FwReleaseRequest(record);
}

CMelEthChannel::CMelEthChannel(kit::ChannelSlot slot, const DriverOptions& options)
    : LinkChannel(std::move(slot)), m_options(options) {}

void CMelEthChannel::DecodeTagValue(CScanTag* record) { DecodeMelsecValue(*record, FirstWordLowOf(record->device)); }

// ---- taking requests ----

void CMelEthChannel::Serve(CScanTag& record) {
  auto exchange = TakeExchange<Exchange>(
      record, FirstWordLowOf, [this](Exchange& taken, CDevice& device) { return Prepare(taken, device); },
      strings::kTextReadFailed);
  if (exchange) Start(std::move(*exchange));
}

// Fills in everything the exchange needs from the device: link target, route, series and word
// order. It returns false when the device ID does not parse, before the exchange is touched.
bool CMelEthChannel::Prepare(Exchange& exchange, CDevice& server) {
  CDevice* device = &server;
  const WCHAR* id = device->GetStringId();
  const int model = ModelOf(device);
  const auto parsed = CheckDeviceId(model, id != nullptr ? std::u16string_view(id) : u"");
  if (!parsed) return false;
  const int number = device->GetDriverNum();
  PcNumberState& pc = m_pcNumbers[number];
  // A changed PC number makes an earlier error message out of date, so the next refusal is logged
  // again.
  if (pc.pc != parsed->pc) {
    pc.pc = parsed->pc;
    pc.errorReported = false;
  }
  const DeviceSettings settings = DeviceSettingsOf(device->GetCustomProp());
  exchange.device = device;
  exchange.number = number;
  exchange.udp = settings.Udp();
  exchange.link = kit::LinkTargetOf(Channel(), *device, {parsed->address, settings.port});
  exchange.target = {.series = SeriesOfModel(model),
                     .route = {.network = parsed->network, .pc = parsed->pc},
                     .monitoringTimer = m_options.monitoringTimer,
                     .firstWordLow = settings.firstWordLow};
  return true;
}

// With the wireless fix on, equal reads over UDP alternate in length. If L bytes are expected each
// time, the first read records L, the second matches it and is sent with one extra word, recording
// L + 2, and the third no longer matches and goes out plain.
void CMelEthChannel::Start(Exchange exchange) {
  CDevice& device = *exchange.device;
  McParts& link = LinkOf(exchange.number).Parts();
  const bool read = exchange.syncStep < 0 && exchange.request.step != MelsecRequest::Step::Write;
  const std::size_t expected =
      exchange.syncStep >= 0 ? melsec::kMc3eResponseHead : FrameOf(exchange.request, exchange.target).expect.length;
  // Two reads in a row of one length look the same to a radio link that drops repeats.
  if (m_options.wirelessFix && exchange.udp && read && link.lastExpected == expected &&
      2 * std::size_t{exchange.request.points} < kWirelessFixBelow) {
    exchange.extraWords = 1;
  }
  // Recorded for writes and clock steps too, so the comparison is with the exchange that really
  // went before on this link.
  link.lastExpected = expected + 2 * std::size_t{exchange.extraWords};
  // Read before the move, since the order in which the arguments of the call are evaluated is not
  // fixed.
  const int number = exchange.number;
  LinkChannel::Start(std::move(exchange), device, number);
}

// The frame is built anew for each attempt, so a clock step that is repeated carries the time of
// the repeat and not that of the first try.
bool CMelEthChannel::SendAttempt(Exchange& exchange, McLink& link) {
  const melsec::McRequest frame = exchange.syncStep >= 0
                                      ? SyncStepRequest(exchange.syncStep, exchange.target.route, LocalClock())
                                      : FrameOf(exchange.request, exchange.target, exchange.extraWords);
  // Both expectations are set before the request goes out: the link needs the length to recognise
  // the reply, and JudgeReply checks the frame against the stored one.
  exchange.expect = frame.expect;
  link.Parts().Expect(frame.expect.length);
  return link.For(exchange.udp, exchange.link.connectTimeoutMs)
      .Request(exchange.link.peer, frame.bytes, exchange.link.timeoutMs);
}

// ---- replies ----

void CMelEthChannel::JudgeReply(std::span<const std::uint8_t> frame) {
  const melsec::McResponse response = melsec::CheckMcResponse(Current().expect, frame);
  // This must come before the tag handling, because Complete and OnEndCode dereference a record
  // that a clock exchange lacks.
  if (Current().syncStep >= 0) {
    OnSyncReply(response);
    return;
  }
  switch (response.cause) {
    case McCause::Ok:
      Complete(response.data);
      return;
    case McCause::EndCode:
      OnEndCode(response);
      return;
    default:
      RetryNow();
      return;
  }
}

// The record is bound before Finish ends the current exchange, so it can still be used afterwards.
// A read of 4 words with one extra brings 10 bytes, of which the first 8 are decoded.
void CMelEthChannel::Complete(std::span<const std::uint8_t> data) {
  Exchange& exchange = Current();
  CScanTag& record = *exchange.record;
  // The wireless fix's extra word is not the tag's.
  data = data.first(data.size() - 2 * std::size_t{exchange.extraWords});
  switch (CompleteReply(record, exchange.request, data, exchange.target.firstWordLow)) {
    case ReplyStep::SendWrite:
      // The exchange goes on with a write, which must not carry the padding of the read before it.
      exchange.extraWords = 0;
      SendAgain();
      return;
    case ReplyStep::TextRefused:
      Finish();
      FailTextRead(record, strings::kTextReadFailed);
      return;
    case ReplyStep::Done:
      Finish();
      return;
  }
}

// Sorts the PLC's refusals from the narrowest cause to the broadest. Busy is tested first because
// a retry needs the exchange still current; after that Finish takes it over and the rest works on
// the copy. A code that matches none of the tests is reported as a refused address range.
void CMelEthChannel::OnEndCode(const melsec::McResponse& response) {
  const std::uint16_t code = response.endCode;
  if (code == melsec::kMcBusyRetry) {
    RetryNow();
    return;
  }
  const Exchange done = Finish();
  CScanTag& record = *done.record;
  CString device;
  record.GetDeviceName(device);
  if (code == melsec::kMcRunModeWriteRefused) {
    FwLogMessage(strings::kWriteInRunMode, static_cast<const WCHAR*>(device));
    FailRequest(record, false);
    return;
  }
  const bool is3e = done.target.series == MelsecSeries::Q;
  // The 3E and 1E protocols have separate error codes, so each is compared only for the series
  // that uses it.
  if ((is3e && code == melsec::kMc3ePcNumberError) || (!is3e && response.Is1ePcNumberError())) {
    PcNumberState& pc = m_pcNumbers[done.number];
    // Logged once per PC number, although each request still fails; Prepare clears the mark when
    // the number changes.
    if (!pc.errorReported) FwLogMessage(strings::kPcNumberError, static_cast<const WCHAR*>(device));
    pc.errorReported = true;
    FailRequest(record, true);
    return;
  }
  if (!is3e && code == melsec::kMc1eAbnormal) {
    FailRequest(record, true);
    return;
  }
  const std::u16string first = Wide(FirstTextOf(done.request, done.target.series));
  const std::u16string end = Wide(EndTextOf(done.request, done.target.series));
  FwLogMessage(strings::kRangeRefused, static_cast<const WCHAR*>(device), first.c_str(), end.c_str());
  // A refused write is completed as failed and the tag stays in use. A refused read concerns the
  // address itself, so a text tag is deactivated and another tag is marked as having an illegal
  // address.
  if (record.flags.writeRequest) {
    FwCompleteWrite(&record, false, true, kOwnWriteHandles, false);
  } else if (IsTextRecord(record)) {
    FwDeactivateTag(&record);
  } else {
    FwIllegalAddress(&record);
  }
}

void CMelEthChannel::OnSpent(Exchange done) {
  if (done.syncStep >= 0) {
    EndClockSync(done, false);
    return;
  }
  FailRequest(*done.record, true);
}

// ---- the PLC's clock ----

bool CMelEthChannel::StartClockSync() {
  if (Channel() == nullptr) return false;
  // Each call looks at one device, and running past the last one wraps to the first. With three
  // devices the calls visit 0, 1, 2, 0, and the index is then 1 so that device 1 follows.
  CDevice* device = Channel()->GetDevice(m_syncIndex++);
  if (device == nullptr) {
    device = Channel()->GetDevice(0);
    m_syncIndex = 1;
  }
  // The model index is compared with the series value, so Q must keep the same number in both
  // lists.
  if (device == nullptr || ModelOf(device) != static_cast<int>(MelsecSeries::Q)) return false;
  SyncSchedule& schedule = ScheduleOf(*device);
  const ClockReading now = kit::LocalReading();
  const DWORD tick = GetTickCount();
  if (!IsSyncDue(schedule, MelsecSeries::Q, now)) {
    KeepSyncBooks(schedule, now, tick);
    return false;
  }
  Exchange exchange;
  exchange.syncStep = 0;
  if (!Prepare(exchange, *device)) {
    EndClockSync(exchange, false);
    return false;
  }
  Start(std::move(exchange));
  return true;
}

// The schedule is created on first use, and the saved day of the last success counts only then.
// Later calls keep its state and take over the current settings.
SyncSchedule& CMelEthChannel::ScheduleOf(CDevice& device) {
  const DeviceSettings settings = DeviceSettingsOf(device.GetCustomProp());
  const kit::SyncSettings wanted{.method = settings.Method(),
                                 .intervalMinutes = settings.intervalMinutes,
                                 .hour = settings.hour,
                                 .minute = settings.minute};
  const auto [found, added] = m_schedules.try_emplace(device.GetDriverNum());
  if (added) found->second = kit::NewSchedule(wanted, settings.lastSuccessDay, kit::LocalReading(), GetTickCount());
  // The pages may have changed the method and times.
  kit::FollowSettings(found->second, wanted);
  return found->second;
}

void CMelEthChannel::OnSyncReply(const melsec::McResponse& response) {
  if (response.cause == McCause::Ok) {
    // The step is raised before the comparison: replies to steps 0 to 2 send the next frame, and
    // the reply to step 3 makes it 4, which ends the run as a success.
    if (++Current().syncStep < kSyncSteps) {
      SendAgain();
      return;
    }
    EndClockSync(Finish(), true);
    return;
  }
  // A refusal by the PLC ends the whole run at once, while other faulty replies repeat the same
  // step.
  if (response.cause == McCause::EndCode) {
    EndClockSync(Finish(), false);
    return;
  }
  RetryNow();
}

// Success and failure both set the next due time; a failure is also logged with the minutes until
// the next try.
void CMelEthChannel::EndClockSync(const Exchange& done, bool succeeded) {
  CDevice* device = done.device;
  if (device == nullptr) return;
  if (!succeeded) {
    CString name;
    device->GetQualifiedName(name);
    FwLogMessage(strings::kClockSyncFailed, static_cast<const WCHAR*>(name), static_cast<int>(kRetryMinutes));
  }
  RescheduleSync(ScheduleOf(*device), succeeded, kit::LocalReading(), GetTickCount());
}

}  // namespace nx::mitsubishi::mel_eth
