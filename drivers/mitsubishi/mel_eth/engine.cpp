#include "drivers/mitsubishi/mel_eth/engine.h"

#include <algorithm>
#include <atomic>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/mitsubishi/common/melsec_request_flow.h"
#include "drivers/mitsubishi/mel_eth/models.h"
#include "drivers/mitsubishi/mel_eth/settings.h"
#include "drivers/mitsubishi/mel_eth/strings.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/utf.h"
#include "platform/win/clock.h"
#include "platform/win/time.h"

namespace nx::mitsubishi::mel_eth {
namespace {

using melsec::McCause;
using melsec::McFrame;

constexpr int kRequestsPerTick = 64;
constexpr DWORD kMsPerSecond = 1000;
constexpr std::size_t kWirelessFixBelow = 510;
constexpr std::uint8_t k3eRequestSubheader = 0x50;
constexpr std::uint8_t k3eResponseSubheader = 0xD0;
constexpr std::uint8_t k1eResponseBit = 0x80;
constexpr std::size_t k3eNetworkAt = 2;
constexpr std::size_t k3ePcAt = 3;

// A 3E reply says its length (an error reply with its error information); a 1E reply has the
// length its request asks for, or ends after its end code when that is not 0, and after the
// abnormal code that follows 0x5B.
kit::Framer::Result Frame3e(std::span<const std::uint8_t> bytes) {
  const auto length = melsec::Mc3eResponseLength(bytes);
  if (!length) return {};
  return {.status = kit::Framer::Status::Frame, .length = *length};
}

const std::vector<kit::ErrorReply> k1eErrors{
    {.offset = 1, .value = melsec::kMc1eAbnormal, .length = melsec::kMc1eResponseHead + 2},
    {.offset = 1, .value = 0, .length = melsec::kMc1eResponseHead, .unlike = true}};

std::atomic<std::uint64_t> g_serials{0};

kit::LinkRules RulesFor(bool udp, DWORD connectTimeoutMs) {
  kit::LinkRules rules = udp ? kit::DatagramRules() : kit::LinkRules{};
  rules.connectTimeoutMs = connectTimeoutMs;
  rules.receiveCapacity = melsec::kMcMaxFrame;
  rules.drainBeforeSend = true;
  rules.closeOnTimeOut = true;
  rules.maxBadReplies = 0;
  return rules;
}

std::u16string Wide(const std::string& text) { return text::Utf8ToUtf16(text); }

ClockReading LocalReading() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {.day = now.wDay, .hour = now.wHour, .minute = now.wMinute};
}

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

// ---- the matcher ----

void McMatcher::OnRequest(std::span<const std::uint8_t> request) {
  if (request.empty()) return;
  m_is3e = request[0] == k3eRequestSubheader;
  m_subheader = m_is3e ? k3eResponseSubheader : static_cast<std::uint8_t>(request[0] | k1eResponseBit);
  if (m_is3e && request.size() > k3ePcAt) m_route = {request[k3eNetworkAt], request[k3ePcAt]};
}

kit::Matcher::Verdict McMatcher::Judge(std::span<const std::uint8_t> frame) {
  if (frame.empty() || frame[0] != m_subheader) return Verdict::FailTry;
  // A 3E response comes back with the request's network and PC numbers.
  if (m_is3e && (frame.size() <= k3ePcAt || frame[k3eNetworkAt] != m_route.first || frame[k3ePcAt] != m_route.second)) {
    return Verdict::FailTry;
  }
  return Verdict::Accept;
}

// ---- a device's link ----

CMelEthChannel::DeviceLink::DeviceLink(CMelEthChannel& channel, int number)
    : m_channel(channel),
      m_number(number),
      m_framer3e(Frame3e, melsec::kMcMaxFrame),
      m_framer1e(k1eErrors),
      m_framer({{.value = k3eResponseSubheader, .framer = &m_framer3e},
                {.value = k1eResponseBit, .mask = k1eResponseBit, .framer = &m_framer1e}}),
      m_link(channel.m_loop, *this, m_framer, m_matcher) {}

void CMelEthChannel::DeviceLink::Expect(std::size_t length) { m_framer1e.Expect(length); }

void CMelEthChannel::DeviceLink::OnReply(std::span<const std::uint8_t> frame) {
  const std::uint64_t serial = m_channel.m_serial;
  const int number = m_number;
  m_channel.m_underTable([&](CMelEthChannel& channel) {
    if (channel.m_serial == serial && channel.m_exchange && channel.m_exchange->number == number) {
      channel.m_cycle.Reply(frame);
    }
  });
}

void CMelEthChannel::DeviceLink::OnNoReply(kit::LinkFailure) {
  const std::uint64_t serial = m_channel.m_serial;
  const int number = m_number;
  m_channel.m_underTable([&](CMelEthChannel& channel) {
    if (channel.m_serial == serial && channel.m_exchange && channel.m_exchange->number == number) {
      channel.m_cycle.AttemptTimedOut();
    }
  });
}

void CMelEthChannel::DeviceLink::OnTxFrame(std::span<const std::uint8_t> frame) {
  CChannel* server = m_channel.m_channel;
  if (server != nullptr) server->OnTxFrame(frame.data(), static_cast<DWORD>(frame.size()));
}

void CMelEthChannel::DeviceLink::OnRxFrame(std::span<const std::uint8_t> frame) {
  CChannel* server = m_channel.m_channel;
  if (server != nullptr) server->OnRxFrame(frame.data(), static_cast<DWORD>(frame.size()));
}

// On the loop's thread: the channel's adapter name is the server's, read without the table.
void CMelEthChannel::DeviceLink::OnBindFailed() {
  CChannel* server = m_channel.m_channel;
  const WCHAR* name = server != nullptr ? server->GetNetworkAdapterInfo(nullptr) : nullptr;
  FwLogMessage(strings::kBindFailed, name != nullptr ? name : u"");
}

// ---- the channel ----

CMelEthChannel::CMelEthChannel(CChannelContext* context, CChannel* channel, const DriverOptions& options,
                               UnderTable underTable)
    : m_context(context),
      m_channel(channel),
      m_options(options),
      m_underTable(std::move(underTable)),
      m_serial(++g_serials),
      m_cycle(*this, *this) {
  m_loop.Start();
}

CMelEthChannel::~CMelEthChannel() {
  for (auto& [number, link] : m_links) link->Link().Close();
  m_loop.Stop();
  if (m_exchange && m_exchange->record != nullptr) FwReleaseRequest(m_exchange->record);
}

void CMelEthChannel::DecodeTagValue(CScanTag* record) {
  DecodeMelsecValue(
      *record, DeviceSettingsOf(record->device != nullptr ? record->device->GetCustomProp() : nullptr).firstWordLow);
}

// ---- taking requests ----

void CMelEthChannel::OnIdle() {
  if (StartClockSync()) return;
  for (int taken = 0; taken < kRequestsPerTick && !m_exchange; ++taken) {
    CScanTag* record = FwGetNextRequest(m_context, 0);
    if (record == nullptr) break;
    Serve(*record);
  }
}

void CMelEthChannel::Serve(CScanTag& record) {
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

bool CMelEthChannel::Prepare(Exchange& exchange, CDevice& server) {
  CDevice* device = &server;
  const WCHAR* id = device->GetStringId();
  const int model = ModelOf(device);
  const auto parsed = CheckDeviceId(model, id != nullptr ? std::u16string_view(id) : u"");
  if (!parsed) return false;
  const int number = device->GetDriverNum();
  PcNumberState& pc = m_pcNumbers[number];
  if (pc.pc != parsed->pc) {
    pc.pc = parsed->pc;
    pc.errorReported = false;
  }
  const DeviceSettings settings = DeviceSettingsOf(device->GetCustomProp());
  DWORD adapter = 0;
  if (m_channel != nullptr) m_channel->GetNetworkAdapterInfo(&adapter);
  exchange.device = device;
  exchange.number = number;
  exchange.udp = settings.Udp();
  exchange.peer = {.remote = {parsed->address, settings.port}, .adapter = adapter == 0 ? kit::kNoAdapter : adapter};
  exchange.timeoutMs = static_cast<DWORD>(std::max(device->GetRequestTimeout(), 1));
  exchange.connectTimeoutMs = static_cast<DWORD>(std::max(device->GetConnectTimeout(), 1)) * kMsPerSecond;
  exchange.target = {.series = SeriesOfModel(model),
                     .route = {.network = parsed->network, .pc = parsed->pc},
                     .monitoringTimer = m_options.monitoringTimer,
                     .firstWordLow = settings.firstWordLow};
  return true;
}

CMelEthChannel::DeviceLink& CMelEthChannel::LinkOf(int number) {
  auto& link = m_links[number];
  if (link == nullptr) link = std::make_unique<DeviceLink>(*this, number);
  return *link;
}

void CMelEthChannel::Start(Exchange exchange) {
  CDevice* device = exchange.device;
  DeviceLink& link = LinkOf(exchange.number);
  const bool read = exchange.syncStep < 0 && exchange.request.step != MelsecRequest::Step::Write;
  const std::size_t expected =
      exchange.syncStep >= 0 ? melsec::kMc3eResponseHead : FrameOf(exchange.request, exchange.target).expect.length;
  // Two reads in a row of one length look the same to a radio link that drops repeats.
  if (m_options.wirelessFix && exchange.udp && read && link.lastExpected == expected &&
      2 * std::size_t{exchange.request.points} < kWirelessFixBelow) {
    exchange.extraWords = 1;
  }
  link.lastExpected = expected + 2 * std::size_t{exchange.extraWords};
  m_exchange = std::move(exchange);
  m_cycle.Begin(*device);
  Resend();
}

void CMelEthChannel::Resend() {
  Exchange& exchange = *m_exchange;
  const melsec::McRequest frame = exchange.syncStep >= 0
                                      ? SyncStepRequest(exchange.syncStep, exchange.target.route, LocalClock())
                                      : FrameOf(exchange.request, exchange.target, exchange.extraWords);
  exchange.expect = frame.expect;
  DeviceLink& link = LinkOf(exchange.number);
  link.Expect(frame.expect.length);
  kit::Link& transport = link.Link().For(exchange.udp, RulesFor(exchange.udp, exchange.connectTimeoutMs));
  m_cycle.Sent(transport.Request(exchange.peer, frame.bytes, exchange.timeoutMs));
}

CMelEthChannel::Exchange CMelEthChannel::Finish() {
  Exchange done = std::move(*m_exchange);
  m_exchange.reset();
  m_cycle.Finish();
  return done;
}

// ---- replies ----

void CMelEthChannel::OnReply(std::span<const std::uint8_t> frame) {
  const melsec::McResponse response = melsec::CheckMcResponse(m_exchange->expect, frame);
  if (m_exchange->syncStep >= 0) {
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
      m_cycle.AttemptTimedOut();
      return;
  }
}

void CMelEthChannel::Complete(std::span<const std::uint8_t> data) {
  Exchange& exchange = *m_exchange;
  CScanTag& record = *exchange.record;
  // The wireless fix's extra word is not the tag's.
  data = data.first(data.size() - 2 * std::size_t{exchange.extraWords});
  switch (CompleteReply(record, exchange.request, data, exchange.target.firstWordLow)) {
    case ReplyStep::SendWrite:
      exchange.extraWords = 0;
      Resend();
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

void CMelEthChannel::OnEndCode(const melsec::McResponse& response) {
  const std::uint16_t code = response.endCode;
  if (code == melsec::kMcBusyRetry) {
    m_cycle.AttemptTimedOut();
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
  if ((is3e && code == melsec::kMc3ePcNumberError) || (!is3e && response.Is1ePcNumberError())) {
    PcNumberState& pc = m_pcNumbers[done.number];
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
  if (record.flags.writeRequest) {
    FwCompleteWrite(&record, false, true, kOwnWriteHandles, false);
  } else if (IsTextRecord(record)) {
    FwDeactivateTag(&record);
  } else {
    FwIllegalAddress(&record);
  }
}

void CMelEthChannel::OnAttemptsSpent() {
  const Exchange done = Finish();
  if (done.syncStep >= 0) {
    EndClockSync(done, false);
    return;
  }
  FailRequest(*done.record, true);
}

// ---- the PLC's clock ----

bool CMelEthChannel::StartClockSync() {
  if (m_channel == nullptr) return false;
  CDevice* device = m_channel->GetDevice(m_syncIndex++);
  if (device == nullptr) {
    device = m_channel->GetDevice(0);
    m_syncIndex = 1;
  }
  if (device == nullptr || ModelOf(device) != static_cast<int>(MelsecSeries::Q)) return false;
  SyncSchedule& schedule = ScheduleOf(*device);
  const ClockReading now = LocalReading();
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

SyncSchedule& CMelEthChannel::ScheduleOf(CDevice& device) {
  const DeviceSettings settings = DeviceSettingsOf(device.GetCustomProp());
  const auto [found, added] = m_schedules.try_emplace(device.GetDriverNum());
  SyncSchedule& schedule = found->second;
  if (added) {
    // A daily time is first due when the clock reaches it.
    schedule.lastCheck = LocalReading();
    schedule.lastCheck.hour = (schedule.lastCheck.hour + 23) % 24;
    schedule.lastSuccessDay = settings.lastSuccessDay;
    schedule.lastTick = GetTickCount();
  }
  // The pages may have changed the method and times.
  if (schedule.method != settings.Method() || schedule.intervalMinutes != settings.intervalMinutes ||
      schedule.hour != settings.hour || schedule.minute != settings.minute) {
    schedule.method = settings.Method();
    schedule.intervalMinutes = settings.intervalMinutes;
    schedule.hour = settings.hour;
    schedule.minute = settings.minute;
    schedule.remainingMs = 0;
    schedule.retryMinutes = 0;
    schedule.retryHours = 0;
  }
  return schedule;
}

void CMelEthChannel::OnSyncReply(const melsec::McResponse& response) {
  if (response.cause == McCause::Ok) {
    if (++m_exchange->syncStep < kSyncSteps) {
      Resend();
      return;
    }
    EndClockSync(Finish(), true);
    return;
  }
  if (response.cause == McCause::EndCode) {
    EndClockSync(Finish(), false);
    return;
  }
  m_cycle.AttemptTimedOut();
}

void CMelEthChannel::EndClockSync(const Exchange& done, bool succeeded) {
  CDevice* device = done.device;
  if (device == nullptr) return;
  if (!succeeded) {
    CString name;
    device->GetQualifiedName(name);
    FwLogMessage(strings::kClockSyncFailed, static_cast<const WCHAR*>(name), static_cast<int>(kRetryMinutes));
  }
  RescheduleSync(ScheduleOf(*device), succeeded, LocalReading(), GetTickCount());
}

}  // namespace nx::mitsubishi::mel_eth
