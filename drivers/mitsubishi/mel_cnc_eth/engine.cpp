#include "drivers/mitsubishi/mel_cnc_eth/engine.h"

#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/mitsubishi/common/melsec_request_flow.h"
#include "drivers/mitsubishi/common/melsec_tag_fields.h"
#include "drivers/mitsubishi/mel_cnc_eth/cnc_requests.h"
#include "drivers/mitsubishi/mel_cnc_eth/models.h"
#include "drivers/mitsubishi/mel_cnc_eth/settings.h"
#include "drivers/mitsubishi/mel_cnc_eth/strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/utf.h"

namespace nx::mitsubishi::mel_cnc_eth {
namespace {

struct FailureOf {
  CncStatus status;
  bool retry;
};

// What a link's failure is to the request: its status, and whether another attempt may follow.
FailureOf FailureOfLink(kit::LinkFailure why, bool sawStale) {
  switch (why) {
    case kit::LinkFailure::TimedOut:
      return {sawStale ? CncStatus::WrongTransaction : CncStatus::Timeout, true};
    case kit::LinkFailure::BadReply:
    case kit::LinkFailure::Truncated:
      return {CncStatus::Framing, true};
    case kit::LinkFailure::NoRetry:
      return {CncStatus::DeviceError, false};
    case kit::LinkFailure::Closed:
      return {CncStatus::Connection, true};
    default:
      return {CncStatus::Connection, false};
  }
}

UINT WriteMessageOf(CncStatus status) {
  switch (status) {
    case CncStatus::DeviceError:
      return strings::kWriteDeviceError;
    case CncStatus::WrongTransaction:
      return strings::kWriteWrongTransaction;
    case CncStatus::Connection:
      return strings::kWriteConnectionError;
    default:
      return strings::kWriteFramingError;
  }
}

UINT ReadMessageOf(CncStatus status) {
  switch (status) {
    case CncStatus::DeviceError:
      return strings::kReadDeviceError;
    case CncStatus::WrongTransaction:
      return strings::kReadWrongTransaction;
    case CncStatus::Connection:
      return strings::kReadConnectionError;
    default:
      return strings::kReadFramingError;
  }
}

const WCHAR* AddressOf(const CScanTag& record) { return record.tag != nullptr ? record.tag->GetAddress() : u""; }

}  // namespace

void CncExchange::ReleaseRequests() const {
  if (record != nullptr) FwReleaseRequest(record);
}

CMelCncChannel::CMelCncChannel(kit::ChannelSlot slot) : LinkChannel(std::move(slot)) {}

void CMelCncChannel::DecodeTagValue(CScanTag* record) { DecodeMelsecValue(*record, FirstWordLowOf(record->device)); }

// ---- taking requests ----

void CMelCncChannel::Serve(CScanTag& record) {
  auto exchange = TakeExchange<Exchange>(
      record, FirstWordLowOf, [this](Exchange& taken, CDevice& device) { return Prepare(taken, device); },
      strings::kTextReadFailed);
  if (!exchange) return;
  NextTransaction(*exchange);
  const int number = exchange->number;
  Start(std::move(*exchange), *record.device, number);
}

bool CMelCncChannel::Prepare(Exchange& exchange, CDevice& device) {
  const WCHAR* id = device.GetStringId();
  const auto address = CheckDeviceId(id != nullptr ? std::u16string_view(id) : u"");
  if (!address) return false;
  const DeviceSettings settings = DeviceSettingsOf(device.GetCustomProp());
  exchange.number = device.GetDriverNum();
  exchange.link = kit::LinkTargetOf(Channel(), device, {*address, settings.port});
  exchange.route = settings.Route();
  exchange.firstWordLow = settings.firstWordLow;
  return true;
}

bool CMelCncChannel::SendAttempt(Exchange& exchange, CncLink& link) {
  const melsec::CncRequest frame = CncFrameOf(exchange.request, exchange.route, exchange.transaction);
  exchange.expect = frame.expect;
  link.Parts().matcher.Expect(frame.expect);
  return link.For(true, exchange.link.connectTimeoutMs)
      .Request(exchange.link.peer, frame.bytes, exchange.link.timeoutMs);
}

// ---- outcomes ----

void CMelCncChannel::JudgeReply(std::span<const std::uint8_t> frame) {
  Exchange& exchange = Current();
  const melsec::CncResponse response = melsec::CheckCncResponse(exchange.expect, frame);
  if (response.cause != melsec::CncCause::Ok) {
    exchange.failure = CncStatus::Framing;
    RetryNow();
    return;
  }
  CScanTag& record = *exchange.record;
  switch (CompleteReply(record, exchange.request, response.data, exchange.firstWordLow)) {
    case ReplyStep::SendWrite:
      NextTransaction(exchange);
      SendAgain();
      return;
    case ReplyStep::TextRefused:
      Finish();
      FwTagInvalidate(&record, nullptr, nullptr);
      break;
    case ReplyStep::Done:
      Finish();
      break;
  }
  MelsecFieldsOf(record).errorReported = false;
}

// On the loop's thread, where the matcher judged the frames of the wait.
void CMelCncChannel::OnLinkFailure(kit::LinkFailure why, CncLink& link) {
  const CncMatcher& matcher = link.Parts().matcher;
  const FailureOf failure = FailureOfLink(why, matcher.SawStale());
  Exchange& exchange = Current();
  exchange.failure = failure.status;
  exchange.errorCode = failure.status == CncStatus::DeviceError ? matcher.Last().errorCode : 0;
  if (failure.retry) {
    RetryNow();
    return;
  }
  const Exchange done = Finish();
  Complete(done, done.failure);
}

void CMelCncChannel::OnSpent(Exchange done) { Complete(done, done.failure); }

void CMelCncChannel::Complete(const Exchange& done, CncStatus status) {
  CScanTag& record = *done.record;
  if (status == CncStatus::Timeout) {
    // The framework tells the device is not responding, or the write failed.
    FailRequest(record, true);
    return;
  }
  CString device;
  record.GetDeviceName(device);
  const auto* name = static_cast<const WCHAR*>(device);
  if (record.flags.writeRequest) {
    FwLogMessage(WriteMessageOf(status), AddressOf(record), name, static_cast<unsigned>(done.errorCode));
    FailRequest(record, true, false);
    return;
  }
  TellOncePerTag(record, [&] {
    const bool own = record.flags.isArray || IsTextRecord(record);
    const std::u16string start =
        own ? std::u16string(AddressOf(record)) : text::Utf8ToUtf16(BlockStartText(done.request));
    FwLogMessage(ReadMessageOf(status), ReadPoints(done.request), start.c_str(), name,
                 static_cast<unsigned>(done.errorCode));
  });
  FailRequest(record, true, false);
}

}  // namespace nx::mitsubishi::mel_cnc_eth
