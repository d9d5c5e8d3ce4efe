#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/engine.h"

#include <algorithm>
#include <utility>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/device_prop.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/strings.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/win/clock.h"

namespace nx::toyopuc::eth {
namespace {

// An attempt without a response goes again this long after its time-out.
constexpr DWORD kRetryGraceMs = 250;
// The error codes with which a controller refuses a block's addresses.
constexpr std::uint8_t kRefusedAddress = 0x40;
constexpr std::uint8_t kRefusedRange = 0x41;

const WCHAR* AddressOf(const CScanTag& record) { return record.tag != nullptr ? record.tag->GetAddress() : u""; }

}  // namespace

void ToyopucExchange::ReleaseRequests() const {
  if (record != nullptr) FwReleaseRequest(record);
}

CToyopucEthChannel::CToyopucEthChannel(kit::ChannelSlot slot) : LinkChannel(std::move(slot)), m_reference(Context()) {}

// ---- taking requests ----

void CToyopucEthChannel::Serve(CScanTag& record) {
  m_reference.OnRequestTaken(record);
  CDevice* device = record.device;
  if (device == nullptr) {
    FwReleaseRequest(&record);
    return;
  }
  const auto number = static_cast<std::size_t>(std::max(0, device->GetDriverNum()));
  if (const std::uint16_t statistic = FieldsOf(record).statistic; statistic != 0) {
    ServeStatisticTag(record, static_cast<Statistic>(statistic), m_statistics, number);
    return;
  }
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) {
    kit::ServeBlockMember(&record, [](CScanTag* member) { DecodeToyopucTag(member); });
    return;
  }
  const WCHAR* id = device->GetStringId();
  const auto route = DeviceTargetOf(id != nullptr ? id : u"");
  if (!route || !kit::IsHostAddress(route->address)) {
    kit::FailRequest(&record);
    return;
  }
  const auto port = static_cast<std::uint16_t>(DeviceSettingsOf(device->GetCustomProp()).port);
  Exchange exchange;
  exchange.record = &record;
  exchange.device = number;
  exchange.target = kit::LinkTargetOf(Channel(), *device, {route->address, port});
  exchange.route = *route;
  if (record.flags.writeRequest) {
    auto transfer = WriteTransferOf(record);
    if (!transfer) {
      kit::FailRequest(&record);
      return;
    }
    exchange.transfer = std::move(*transfer);
  } else if (!PrepareRead(exchange)) {
    FwReleaseRequest(&record);
    return;
  }
  Start(std::move(exchange), kit::RequestAttempts::Of(*device, kit::AttemptsMeaning::Retries), 0);
}

bool CToyopucEthChannel::PrepareRead(Exchange& exchange) {
  CScanTag& record = *exchange.record;
  if (!IsMultiPointBlock(record)) {
    exchange.transfer.frame = ReadTransferFrame(record);
    return true;
  }
  m_statistics.StartMultiPoint(exchange.device);
  exchange.multiPoint.emplace(record);
  if (!exchange.multiPoint->PlanFrame()) return false;
  exchange.transfer.frame = exchange.multiPoint->Frame().Frame();
  return true;
}

bool CToyopucEthChannel::SendAttempt(Exchange& exchange, ToyopucLink& link) {
  exchange.attemptStart = GetTickCount();
  if (!exchange.readTimed) {
    // A multi-point read is timed from its first frame.
    exchange.readStart = exchange.attemptStart;
    exchange.readTimed = exchange.multiPoint.has_value();
  }
  const Bytes frame = WrapInRelays(exchange.transfer.frame, exchange.route.Hops());
  return link.Request(exchange.target, frame, exchange.target.timeoutMs);
}

// ---- responses ----

// On the loop's thread, where the link learnt the request's shape.
void CToyopucEthChannel::JudgeReply(std::span<const std::uint8_t> frame) {
  const auto& shape = TheLink().Shape();
  if (!shape) {
    RetryNow();
    return;
  }
  const Response response = ReadResponse(frame, *shape);
  const Exchange& exchange = Current();
  if (exchange.device < m_badResponseLogged.size()) m_badResponseLogged.reset(exchange.device);
  switch (response.cause) {
    case ResponseCause::Data:
      TakeData(response.data);
      return;
    case ResponseCause::Written:
      CompleteWrite();
      return;
    case ResponseCause::WrongWriteEcho:
      kit::FailRequest(Finish().record);
      return;
    case ResponseCause::DeviceError:
      TakeDeviceError(response.errorCode);
      return;
    default:
      RetryNow();
      return;
  }
}

void CToyopucEthChannel::CountRead(Exchange& exchange, bool whole) {
  m_statistics.CountRead(exchange.device);
  if (!whole) return;
  const TimingReference::Completion completion = m_reference.OnReadCompleted(*exchange.record);
  m_statistics.TimeRead(exchange.device, win::TickElapsed(GetTickCount(), exchange.readStart), completion.reference,
                        completion.marked);
}

void CToyopucEthChannel::TakeData(std::span<const std::uint8_t> data) {
  Exchange& exchange = Current();
  if (exchange.multiPoint) {
    TakeMultiPointData(data);
    return;
  }
  CountRead(exchange, true);
  CScanTag& record = *exchange.record;
  if (exchange.transfer.step == ToyopucTransfer::Step::ReadFirst) {
    // The write of what was read goes as the request's next step.
    if (!ContinueWrite(record, exchange.transfer, data)) {
      kit::FailRequest(Finish().record);
      return;
    }
    SendAgain();
    return;
  }
  Finish();
  if (!StoreRead(record, data)) {
    FwReadFailed(&record, false, false);
    return;
  }
  FwReadSucceeded(&record, true);
}

void CToyopucEthChannel::TakeMultiPointData(std::span<const std::uint8_t> data) {
  Exchange& exchange = Current();
  m_statistics.CountMultiPointFrame(exchange.device);
  if (!exchange.multiPoint->Complete(data)) {
    FwReadFailed(Finish().record, false, false);
    return;
  }
  if (exchange.multiPoint->PlanFrame()) {
    CountRead(exchange, false);
    exchange.transfer.frame = exchange.multiPoint->Frame().Frame();
    SendAgain();
    return;
  }
  CountRead(exchange, true);
  FwReadSucceeded(Finish().record, true);
}

void CToyopucEthChannel::CompleteWrite() {
  const Exchange done = Finish();
  m_statistics.CountWrite(done.device);
  kit::CompleteWriteWith(done.record, done.transfer.written);
}

void CToyopucEthChannel::TakeDeviceError(std::uint8_t code) {
  const Exchange done = Finish();
  CScanTag& record = *done.record;
  // A write, and the read a write needed first, fail.
  if (record.flags.writeRequest) {
    kit::FailRequest(&record);
    return;
  }
  CString device;
  record.GetDeviceName(device);
  if (record.flags.blockRecord && (code == kRefusedAddress || code == kRefusedRange)) {
    FwLogMessage(strings::kBlockRejected, AddressOf(record), static_cast<const WCHAR*>(device));
    FwIllegalAddress(&record);
    return;
  }
  FwLogMessage(strings::kDeviceErrorCode, static_cast<int>(code), AddressOf(record), static_cast<const WCHAR*>(device));
  FwReadFailed(&record, false, false);
}

void CToyopucEthChannel::OnSpent(Exchange done) { kit::FailRequest(done.record); }

void CToyopucEthChannel::LogBadResponse(const Exchange& exchange) {
  if (exchange.device < m_badResponseLogged.size()) {
    if (m_badResponseLogged.test(exchange.device)) return;
    m_badResponseLogged.set(exchange.device);
  }
  CString device;
  exchange.record->GetDeviceName(device);
  FwLogMessage(strings::kBadResponse, static_cast<const WCHAR*>(device), AddressOf(*exchange.record));
}

void CToyopucEthChannel::OnLinkFailure(kit::LinkFailure why, ToyopucLink&) {
  const Exchange& exchange = Current();
  if (why == kit::LinkFailure::Busy) {
    RetryNow();
    return;
  }
  m_statistics.CountTimeOut(exchange.device);
  switch (why) {
    case kit::LinkFailure::TimedOut:
      RetryIn(kRetryGraceMs);
      return;
    case kit::LinkFailure::BadReply:
      // Heard out: the device has fallen silent.
      LogBadResponse(exchange);
      RetryNow();
      return;
    default: {
      // A connect or send that failed, or a connection the device closed: the attempt's time
      // runs out first.
      const DWORD elapsed = win::TickElapsed(GetTickCount(), exchange.attemptStart);
      const DWORD attempt = exchange.target.timeoutMs + kRetryGraceMs;
      RetryIn(elapsed < attempt ? attempt - elapsed : 0);
      return;
    }
  }
}

}  // namespace nx::toyopuc::eth
