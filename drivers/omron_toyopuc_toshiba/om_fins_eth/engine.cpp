#include "drivers/omron_toyopuc_toshiba/om_fins_eth/engine.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/transport/slot_link_handlers.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_end_codes.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_tag_fields.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/device_address.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/network_conflict.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/settings.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/strings.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::omron::fins_eth {
namespace {

constexpr int kRequestsPerTick = 64;
constexpr DWORD kMsPerSecond = 1000;
constexpr std::size_t kReceiveCapacity = kFinsTcpMaxMessage;
constexpr std::size_t kDestinationNodeAt = 4;
constexpr std::uint8_t kNoOnesNode = 0xFF;
// A FINS/TCP message: 8 bytes and the length at 4 of what follows them.
constexpr kit::LengthField kFinsTcpLength{.headerLength = kFinsTcpCountedFrom,
                                          .offset = kFinsTcpLengthAt,
                                          .width = 4,
                                          .minFrame = kFinsTcpHeaderBytes,
                                          .maxFrame = kFinsTcpMaxMessage};
constexpr int kTurnStep = 16;
constexpr std::uint32_t kTurns = 16;
// A response with a non-zero main end code ends after it.
constexpr kit::ErrorReply kEndCodeReply{
    .offset = kMainEndCodeAt, .mask = 0xFF, .value = 0, .length = kFinsResponseHead, .unlike = true};

// A passing response's length: the head, the single-item read's area code, the data.
std::size_t ResponseLength(const FinsRequest& request) {
  return kFinsResponseHead + (request.command == kMultipleMemoryAreaRead ? 1 : 0) + request.dataBytes;
}

kit::LinkRules RulesFor(bool udp, DWORD connectTimeoutMs) {
  kit::LinkRules rules = udp ? kit::DatagramRules() : kit::LinkRules{};
  rules.connectTimeoutMs = connectTimeoutMs;
  rules.receiveCapacity = kReceiveCapacity;
  rules.drainBeforeSend = true;
  rules.closeOnTimeOut = true;
  rules.maxBadReplies = 0;
  return rules;
}

}  // namespace

// ---- the matcher ----

void FinsMatcher::OnRequest(std::span<const std::uint8_t> request) {
  const auto fins = FinsPartOf(request).value_or(std::span<const std::uint8_t>());
  m_request.assign(fins.begin(), fins.end());
}

kit::Matcher::Verdict FinsMatcher::Judge(std::span<const std::uint8_t> frame) {
  const auto fins = FinsPartOf(frame);
  if (!fins) return Verdict::FailClose;
  if (fins->size() > kDestinationNodeAt && (*fins)[kDestinationNodeAt] == kNoOnesNode) return Verdict::Drop;
  switch (CheckFinsResponse(m_request, *fins, fins->size()).cause) {
    case FinsCause::Ok:
    case FinsCause::EndCode:
      return Verdict::Accept;
    default:
      return Verdict::FailTry;
  }
}

FinsResponse FinsMatcher::Check(std::span<const std::uint8_t> frame, std::size_t expectedLength) const {
  return CheckFinsResponse(m_request, FinsPartOf(frame).value_or(std::span<const std::uint8_t>()), expectedLength);
}

// ---- the link's outcomes ----

void CFinsEthChannel::OnLinkFailure(kit::LinkFailure why) {
  if (!m_exchange) return;
  // A connect or send that failed is not tried again.
  if (why == kit::LinkFailure::ConnectFailed || why == kit::LinkFailure::BindFailed ||
      why == kit::LinkFailure::SendFailed || why == kit::LinkFailure::SetUpFailed) {
    Exchange done = std::move(*m_exchange);
    m_exchange.reset();
    m_cycle.Abandon();
    if (why == kit::LinkFailure::SetUpFailed) ReportRefusal(done);
    Fail(done, 0, 0, true);
    return;
  }
  m_cycle.AttemptTimedOut();
}

// ---- the channel ----

CFinsEthChannel::CFinsEthChannel(CChannelContext* context, CChannel* channel, const DriverOptions& options,
                                 UnderTable underTable)
    : m_context(context),
      m_channel(channel),
      m_options(options),
      m_underTable(std::move(underTable)),
      m_serial(kit::NewSlotSerial()),
      m_owner(channel, {.id = strings::kBindFailed},
              kit::SlotLinkHandlers(m_underTable, m_serial, &CFinsEthChannel::OnLinkReply,
                                    &CFinsEthChannel::OnLinkFailure)),
      m_framer(kEndCodeReply),
      m_tcpFramer(kFinsTcpLength),
      m_framers({{.value = 'F', .framer = &m_tcpFramer}, {.value = 0, .mask = 0, .framer = &m_framer}}),
      m_link(m_loop, m_owner, m_framers, m_matcher),
      m_cycle(*this, *this) {
  m_loop.Start();
}

CFinsEthChannel::~CFinsEthChannel() {
  m_link.Close();
  m_loop.Stop();
  if (m_exchange && m_exchange->record != nullptr) FwReleaseRequest(m_exchange->record);
}

void CFinsEthChannel::DecodeTagValue(CScanTag* record) { DecodeFinsTag(record); }

// ---- taking requests ----

void CFinsEthChannel::OnIdle() {
  for (int taken = 0; taken < kRequestsPerTick && !m_exchange; ++taken) {
    CScanTag* record = FwGetNextRequest(m_context, 0);
    if (record == nullptr) break;
    Serve(*record);
  }
}

void CFinsEthChannel::Serve(CScanTag& record) {
  if (record.device == nullptr) {
    FwReleaseRequest(&record);
    return;
  }
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) {
    kit::ServeBlockMember(&record, [](CScanTag* member) {
      FinsFieldsOf(*member).wordReadOnce = true;
      DecodeFinsTag(member);
    });
    return;
  }
  Exchange exchange;
  if (!Prepare(exchange, record)) {
    FailFinsRequest(record, false);
    return;
  }
  if (Conflicts(exchange)) {
    if (record.flags.writeRequest) {
      FailFinsWrite(record, false, false);
    } else {
      FwReadFailed(&record, true, false);
    }
    return;
  }
  if (record.flags.writeRequest) {
    auto request = WriteRequestOf(record, m_options);
    if (!request) {
      FailFinsWrite(record, true, false);
      return;
    }
    exchange.request = std::move(*request);
  } else {
    exchange.request = ReadRequestOf(record);
  }
  Start(std::move(exchange));
}

bool CFinsEthChannel::Prepare(Exchange& exchange, CScanTag& record) {
  CDevice* device = record.device;
  const WCHAR* id = device->GetStringId();
  const auto address = DeviceAddressOf(id != nullptr ? id : u"");
  if (!address) return false;
  const DeviceSettings settings = DeviceSettingsOf(device->GetCustomProp());
  const ChannelSettings channel = ChannelSettingsOf(m_channel != nullptr ? m_channel->GetCustomProp() : nullptr);
  DWORD adapter = 0;
  if (m_channel != nullptr) m_channel->GetNetworkAdapterInfo(&adapter);
  const std::uint32_t local = LocalAddressOf(adapter).address.value_or(kit::kNoAdapter);
  exchange.record = &record;
  exchange.device = device;
  exchange.udp = settings.Udp();
  exchange.finsTcp = settings.FinsTcp();
  exchange.peer = {.remote = {*address, channel.port}, .adapter = local, .localPort = channel.port};
  exchange.timeoutMs = static_cast<DWORD>(std::max(device->GetRequestTimeout(), 1));
  exchange.connectTimeoutMs = static_cast<DWORD>(std::max(device->GetConnectTimeout(), 1)) * kMsPerSecond;
  exchange.route = {.destinationNetwork = settings.destinationNetwork,
                    .destinationNode = settings.destinationNode,
                    .destinationUnit = settings.destinationUnit,
                    .sourceNetwork = settings.sourceNetwork,
                    .sourceNode = settings.sourceNode,
                    .sourceUnit = 0};
  // The remaining attempts in the low bits, the request's turn in the high ones, so that a late
  // response to the request before never passes for this one's.
  exchange.serviceId = static_cast<std::uint8_t>(device->GetAttempts() + kTurnStep * (m_turn++ % kTurns));
  return true;
}

FinsBytes CFinsEthChannel::FrameOf(const Exchange& exchange) {
  return FinsCommand(exchange.route, exchange.serviceId, exchange.request.command, exchange.request.parameters);
}

bool CFinsEthChannel::Conflicts(const Exchange& exchange) {
  const auto found = m_conflicts.find(exchange.device);
  if (found != m_conflicts.end() && found->second.address == exchange.peer.remote.address) {
    return found->second.conflicts;
  }
  const bool conflicts = !NoNetworkConflict(m_channel, exchange.peer.localPort, exchange.device, ConflictReport::Log);
  m_conflicts[exchange.device] = {exchange.peer.remote.address, conflicts};
  return conflicts;
}

void CFinsEthChannel::Start(Exchange exchange) {
  CDevice* device = exchange.device;
  m_exchange = std::move(exchange);
  m_cycle.Begin(*device);
  Resend();
}

void CFinsEthChannel::Resend() {
  Exchange& exchange = *m_exchange;
  // Each attempt after the first sends one less as its service ID.
  if (exchange.sentOnce) --exchange.serviceId;
  exchange.sentOnce = true;
  const FinsBytes frame = FrameOf(exchange);
  m_framer.Expect(ResponseLength(exchange.request));
  kit::Link& link = m_link.For(exchange.udp, RulesFor(exchange.udp, exchange.connectTimeoutMs));
  if (!exchange.udp) {
    if (!std::exchange(m_sessionSet, true)) link.SetSession(&m_session);
    // A connection set up for other frames (bare, or another node) is not this device's.
    if (m_session.Use(exchange.finsTcp, exchange.route.sourceNode)) link.CloseSoon();
  }
  m_cycle.Sent(link.Request(exchange.peer, frame, exchange.timeoutMs));
}

CFinsEthChannel::Exchange CFinsEthChannel::Finish() {
  Exchange done = std::move(*m_exchange);
  m_exchange.reset();
  m_cycle.Finish();
  return done;
}

// ---- responses ----

void CFinsEthChannel::OnReply(std::span<const std::uint8_t> frame) {
  Exchange& exchange = *m_exchange;
  const FinsResponse response = m_matcher.Check(frame, ResponseLength(exchange.request));
  if (response.cause == FinsCause::Ok) {
    Complete(response);
    return;
  }
  if (response.cause == FinsCause::EndCode) {
    if (exchange.request.step == FinsRequest::Step::Write && response.RunMode()) {
      const Exchange done = Finish();
      CScanTag& record = *done.record;
      CString device;
      record.GetDeviceName(device);
      FwLogMessage(strings::kRunMode, record.tag != nullptr ? record.tag->GetAddress() : u"",
                   static_cast<const WCHAR*>(device));
      FailFinsWrite(record, false, false);
      return;
    }
    exchange.main = response.main;
    exchange.sub = response.sub;
    exchange.answered = true;
  }
  m_cycle.AttemptTimedOut();
}

void CFinsEthChannel::Complete(const FinsResponse& response) {
  Exchange& exchange = *m_exchange;
  CScanTag& record = *exchange.record;
  FinsFieldsOf(record).errorReported = false;
  m_refusalLogged = 0;
  if (exchange.request.step == FinsRequest::Step::ReadWord) {
    // The write of the word goes out as the request's next step, with the same service ID.
    ContinueWithWord(record, response.data, exchange.request);
    exchange.sentOnce = false;
    Resend();
    return;
  }
  const Exchange done = Finish();
  if (done.request.step == FinsRequest::Step::Write) {
    CompleteFinsWrite(record, done.request, m_options);
    return;
  }
  CompleteFinsRead(record, response.data);
}

void CFinsEthChannel::OnAttemptsSpent() {
  const Exchange done = Finish();
  // No response reached the check: the device does not answer.
  if (!done.answered) {
    Fail(done, 0, 0, true);
    return;
  }
  Fail(done, done.main, done.sub, false);
}

void CFinsEthChannel::ReportRefusal(const Exchange& done) {
  const std::uint32_t error = m_session.Refusal();
  if (error == 0 || error == m_refusalLogged) return;
  m_refusalLogged = error;
  CString device;
  done.record->GetDeviceName(device);
  FwLogMessage(strings::kNodeExchangeRefused, static_cast<const WCHAR*>(device), error);
}

void CFinsEthChannel::Fail(const Exchange& done, std::uint8_t main, std::uint8_t sub, bool deviceError) {
  CScanTag& record = *done.record;
  if (!deviceError) LogEndCodeOnce(record, main, sub, EndCodeText::WithCodes);
  FailFinsRequest(record, deviceError);
}

}  // namespace nx::omron::fins_eth
