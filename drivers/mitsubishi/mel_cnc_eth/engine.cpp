#include "drivers/mitsubishi/mel_cnc_eth/engine.h"

#include <algorithm>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/transport/slot_link_handlers.h"
#include "drivers/mitsubishi/common/melsec_request_flow.h"
#include "drivers/mitsubishi/common/melsec_tag_fields.h"
#include "drivers/mitsubishi/mel_cnc_eth/cnc_requests.h"
#include "drivers/mitsubishi/mel_cnc_eth/models.h"
#include "drivers/mitsubishi/mel_cnc_eth/settings.h"
#include "drivers/mitsubishi/mel_cnc_eth/strings.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/utf.h"

namespace nx::mitsubishi::mel_cnc_eth {
namespace {

constexpr int kRequestsPerTick = 64;
constexpr DWORD kMsPerSecond = 1000;

kit::LinkRules RulesFor(DWORD connectTimeoutMs) {
  kit::LinkRules rules = CncLinkRules();
  rules.connectTimeoutMs = connectTimeoutMs;
  rules.closeOnTimeOut = true;
  rules.maxBadReplies = 0;
  return rules;
}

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

// ---- a device's link ----

CMelCncChannel::DeviceLink::DeviceLink(CMelCncChannel& channel, int number)
    : m_owner(channel.m_channel, {.id = strings::kBindFailed},
              {.reply = [reply = kit::InSlot(channel.m_underTable, channel.m_serial, &CMelCncChannel::OnLinkReply),
                         number](std::span<const std::uint8_t> frame) { reply(number, frame); },
               // On the loop's thread, where the matcher judged the frames of the wait.
               .failure =
                   [this, failed = kit::InSlot(channel.m_underTable, channel.m_serial, &CMelCncChannel::OnLinkFailure),
                    number](kit::LinkFailure why) {
                     const FailureOf failure = FailureOfLink(why, m_matcher.SawStale());
                     const std::uint16_t code =
                         failure.status == CncStatus::DeviceError ? m_matcher.Last().errorCode : 0;
                     failed(number, failure.status, code, failure.retry);
                   }}),
      m_link(channel.m_loop, m_owner, CncFramer(), m_matcher, CncLinkRules()) {}

bool CMelCncChannel::DeviceLink::Request(const Exchange& exchange, const melsec::CncRequest& frame) {
  // A changed connect time-out closes the socket: the rules take effect at the next open.
  if (exchange.connectTimeoutMs != m_connectTimeoutMs) {
    m_connectTimeoutMs = exchange.connectTimeoutMs;
    m_link.SetRules(RulesFor(m_connectTimeoutMs));
    m_link.CloseSoon();
  }
  m_matcher.Expect(frame.expect);
  return m_link.Request(exchange.peer, frame.bytes, exchange.timeoutMs);
}

// ---- the channel ----

CMelCncChannel::CMelCncChannel(CChannelContext* context, CChannel* channel, UnderTable underTable)
    : m_context(context),
      m_channel(channel),
      m_underTable(std::move(underTable)),
      m_serial(kit::NewSlotSerial()),
      m_cycle(*this, *this) {
  m_loop.Start();
}

CMelCncChannel::~CMelCncChannel() {
  for (auto& [number, link] : m_links) link->Close();
  m_loop.Stop();
  if (m_exchange && m_exchange->record != nullptr) FwReleaseRequest(m_exchange->record);
}

void CMelCncChannel::DecodeTagValue(CScanTag* record) {
  DecodeMelsecValue(
      *record, DeviceSettingsOf(record->device != nullptr ? record->device->GetCustomProp() : nullptr).firstWordLow);
}

// ---- taking requests ----

void CMelCncChannel::OnIdle() {
  for (int taken = 0; taken < kRequestsPerTick && !m_exchange; ++taken) {
    CScanTag* record = FwGetNextRequest(m_context, 0);
    if (record == nullptr) break;
    Serve(*record);
  }
}

void CMelCncChannel::Serve(CScanTag& record) {
  if (record.device == nullptr) {
    FwReleaseRequest(&record);
    return;
  }
  Exchange exchange;
  exchange.record = &record;
  auto request = TakeRequest(
      record, DeviceSettingsOf(record.device->GetCustomProp()).firstWordLow,
      [&] { return Prepare(exchange, *record.device); }, strings::kTextReadFailed);
  if (!request) return;
  exchange.request = std::move(*request);
  Start(std::move(exchange));
}

bool CMelCncChannel::Prepare(Exchange& exchange, CDevice& device) {
  const WCHAR* id = device.GetStringId();
  const auto address = CheckDeviceId(id != nullptr ? std::u16string_view(id) : u"");
  if (!address) return false;
  const DeviceSettings settings = DeviceSettingsOf(device.GetCustomProp());
  DWORD adapter = 0;
  if (m_channel != nullptr) m_channel->GetNetworkAdapterInfo(&adapter);
  exchange.number = device.GetDriverNum();
  exchange.peer = {.remote = {*address, settings.port}, .adapter = adapter == 0 ? kit::kNoAdapter : adapter};
  exchange.timeoutMs = static_cast<DWORD>(std::max(device.GetRequestTimeout(), 1));
  exchange.connectTimeoutMs = static_cast<DWORD>(std::max(device.GetConnectTimeout(), 1)) * kMsPerSecond;
  exchange.route = settings.Route();
  exchange.firstWordLow = settings.firstWordLow;
  return true;
}

CMelCncChannel::DeviceLink& CMelCncChannel::LinkOf(int number) {
  auto& link = m_links[number];
  if (link == nullptr) link = std::make_unique<DeviceLink>(*this, number);
  return *link;
}

void CMelCncChannel::Start(Exchange exchange) {
  CDevice* device = exchange.record->device;
  m_exchange = std::move(exchange);
  m_cycle.Begin(*device);
  HandOver();
}

void CMelCncChannel::HandOver() {
  m_exchange->transaction = ++m_transaction;
  Resend();
}

void CMelCncChannel::Resend() {
  Exchange& exchange = *m_exchange;
  const melsec::CncRequest frame = CncFrameOf(exchange.request, exchange.route, exchange.transaction);
  exchange.expect = frame.expect;
  m_cycle.Sent(LinkOf(exchange.number).Request(exchange, frame));
}

CMelCncChannel::Exchange CMelCncChannel::Finish() {
  Exchange done = std::move(*m_exchange);
  m_exchange.reset();
  m_cycle.Finish();
  return done;
}

// ---- outcomes ----

void CMelCncChannel::OnReply(std::span<const std::uint8_t> frame) {
  Exchange& exchange = *m_exchange;
  const melsec::CncResponse response = melsec::CheckCncResponse(exchange.expect, frame);
  if (response.cause != melsec::CncCause::Ok) {
    exchange.failure = CncStatus::Framing;
    m_cycle.AttemptTimedOut();
    return;
  }
  CScanTag& record = *exchange.record;
  switch (CompleteReply(record, exchange.request, response.data, exchange.firstWordLow)) {
    case ReplyStep::SendWrite:
      HandOver();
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

void CMelCncChannel::OnLinkReply(int number, std::span<const std::uint8_t> frame) {
  if (m_exchange && m_exchange->number == number) m_cycle.Reply(frame);
}

void CMelCncChannel::OnLinkFailure(int number, CncStatus status, std::uint16_t errorCode, bool retry) {
  if (!m_exchange || m_exchange->number != number) return;
  m_exchange->failure = status;
  m_exchange->errorCode = errorCode;
  if (retry) {
    m_cycle.AttemptTimedOut();
    return;
  }
  const Exchange done = Finish();
  Complete(done, status);
}

void CMelCncChannel::OnAttemptsSpent() {
  const Exchange done = Finish();
  Complete(done, done.failure);
}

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
