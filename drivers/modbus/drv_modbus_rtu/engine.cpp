// The request cycle: taking requests, the transaction's settings, the inter-request delay and
// manual RTS, sending, waiting and retrying.
#include "drivers/modbus/drv_modbus_rtu/engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "common/contract/channel.h"
#include "common/contract/com_params.h"
#include "common/contract/device.h"
#include "common/contract/tag_database_container.h"
#include "drivers/modbus/drv_modbus_rtu/decode.h"
#include "drivers/modbus/drv_modbus_rtu/settings.h"
#include "drivers/protocols/modbus/mbap_framing.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace modbus_rtu {
namespace {

std::atomic<bool> g_ignoreAddressErrors{false};

// Tags served without device traffic in one pass, before the channel lets others run.
constexpr int kLocalRequestsPerPass = 49;
// A tick longer than this (a stalled timer) counts as a regular pass towards the time-out.
constexpr DWORD kStalledTickMs = 100;
constexpr DWORD kRegularTickMs = 10;
// The silence between two RTU frames, in character times.
constexpr double kInterFrameGapCharacters = 3.5;
// A line that never falls silent ends the quiet wait after this many quiet periods.
constexpr DWORD kMaxQuietPeriods = 4;
constexpr int kBroadcastUnit = 0;
// Magnetek devices have nothing above this register: reads from there complete at once.
constexpr std::uint32_t kMagnetekLastRegister = 65280;

DWORD CountedTickMs(DWORD elapsedMs) { return elapsedMs > kStalledTickMs ? kRegularTickMs : elapsedMs; }

class TickGuard {
 public:
  explicit TickGuard(bool& flag) : m_flag(flag) { m_flag = true; }
  ~TickGuard() { m_flag = false; }
  TickGuard(const TickGuard&) = delete;
  TickGuard& operator=(const TickGuard&) = delete;

 private:
  bool& m_flag;
};

}  // namespace

void SetIgnoreAddressErrors(bool ignore) { g_ignoreAddressErrors.store(ignore); }
bool IgnoreAddressErrors() { return g_ignoreAddressErrors.load(); }

CModbusChannel::CModbusChannel(CChannelContext* context, CChannel* channel) : m_context(context), m_channel(channel) {}

CModbusChannel::~CModbusChannel() = default;

void CModbusChannel::Tick(DWORD elapsedMs) {
  if (m_inTick) return;
  const TickGuard guard(m_inTick);
  if (m_quietLeft > 0 && !WaitForQuietLine(elapsedMs)) return;
  if (!m_busy) {
    WhileIdle();
    if (!m_busy) return;
  }
  m_delayLeft = std::max<long>(0, m_delayLeft - static_cast<long>(elapsedMs));
  if (m_delayLeft > 0) return;
  if (m_rtsManual && m_rtsWaitLeft > 0) {
    m_rtsWaitLeft -= static_cast<long>(elapsedMs);
    return;
  }
  if (m_reply.Draining()) {
    // Bytes announced as pending that never come end the drain after the request time-out.
    m_drainElapsed += elapsedMs;
    if (m_drainElapsed > m_requestTimeout) FinishAnswer(0);
    return;
  }
  if (m_reply.Listening()) {
    WaitForAnswer(elapsedMs);
    return;
  }
  if (ServingOmniText()) {
    SendOmniStep();
    if (!m_busy) return;
  }
  if (m_rtsManual && m_rtsRaiseLeft > 0) {
    if (m_rtsRaiseLeft == m_rtsRaise) FwSetRTS(m_context, true);
    m_rtsRaiseLeft -= static_cast<long>(elapsedMs);
    return;
  }
  SendFrame();
}

void CModbusChannel::WhileIdle() {
  if (m_import) {
    if (m_import->Poll()) m_import.reset();
    return;
  }
  StartNextRequest();
}

void CModbusChannel::StartNextRequest() {
  int servedLocally = 0;
  while (CScanTag* record = FwGetNextRequest(m_context, 0)) {
    if (ServeLocally(record)) {
      if (++servedLocally >= kLocalRequestsPerPass) return;
      std::this_thread::yield();
      continue;
    }
    m_rmwPending = false;
    if (record->flags.writeRequest) {
      StartWrite(record);
      return;
    }
    m_isWrite = false;
    const ModbusTagFields& f = TagFields(*record);
    const bool ownFrame = record->flags.blockRecord || f.stringType != static_cast<int>(StringType::None) ||
                          area::IsOmniText(static_cast<std::uint8_t>(f.areaCode));
    if (ownFrame || record->flags.isArray) {
      StartRead(record);
      return;
    }
    // A block member handed out on its own: its value comes from its block's last read.
    if (record->flags.lastReadGood && ModbusDecodeTagValue(*record)) {
      FwTagUpdate(record, false, nullptr, nullptr);
    } else {
      FwTagInvalidate(record, nullptr, nullptr);
    }
  }
}

// Omni trigger and path tags, and reads of write-only tags, never reach the device.
bool CModbusChannel::ServeLocally(CScanTag* record) {
  const ModbusTagFields& f = TagFields(*record);
  if ((f.options & option::kOmniLocal) != 0) {
    if (record->flags.writeRequest) {
      WriteLocalOmniTag(record);
    } else {
      ReadLocalOmniTag(record);
    }
    return true;
  }
  if (record->flags.writeRequest || (f.options & option::kWriteOnly) == 0) return false;
  if (record->flags.blockRecord) {
    FwReadSucceeded(record, false);
  } else {
    FwTagUpdate(record, false, nullptr, nullptr);
  }
  return true;
}

void CModbusChannel::StartWrite(CScanTag* record) {
  m_record = record;
  m_busy = true;
  m_isWrite = true;
  LoadTransactionSettings(record);
  if (TagFields(*record).areaCode == area::kOmniTextReport) {
    m_omniPacket = 0;
    m_omniStep = kReportWriteSend;
    return;
  }
  if (NeedsReadModifyWrite(*record)) {
    m_rmwPending = true;
    m_isWrite = false;
    SetFrame(BuildRegisterRead(*record));
    return;
  }
  if (!SetFrame(BuildWriteRequest(*record, std::nullopt))) FailWrite(true, false);
}

void CModbusChannel::StartRead(CScanTag* record) {
  const ModbusTagFields& f = TagFields(*record);
  const bool magnetek = record->addressType == static_cast<int>(Model::Magnetek);
  const std::uint32_t first = BlockStart(record->blockKey1) + static_cast<std::uint32_t>(record->offset) / 2;
  if (record->device->GetIntId() == kBroadcastUnit ||
      (magnetek && record->flags.blockRecord && !area::IsCoil(static_cast<std::uint8_t>(f.areaCode)) &&
       first > kMagnetekLastRegister)) {
    FwReadSucceeded(record, false);
    return;
  }
  m_record = record;
  m_busy = true;
  LoadTransactionSettings(record);
  if (area::IsOmniText(static_cast<std::uint8_t>(f.areaCode))) {
    StartOmniTextRead(record);
    return;
  }
  const bool built = SetFrame(record->flags.isArray ? BuildArrayReadRequest(*record) : BuildReadRequest(*record));
  if (!built) {
    FwReadFailed(record, false, false);
    EndTransaction();
  }
}

void CModbusChannel::LoadTransactionSettings(CScanTag* record) {
  CDevice* device = record->device;
  m_attemptsLeft = std::max(1, device->GetAttempts());
  m_requestTimeout = static_cast<DWORD>(std::max(0, device->GetRequestTimeout()));
  m_delayLeft = std::max(0, device->GetInterRequestDelayMS());
  m_unit = static_cast<BYTE>(device->GetIntId());
  m_elapsed = 0;
  m_retryPending = false;
  m_reply.Stop();

  _tagCOMPARAMS params;
  m_channel->GetCommParams(params);
  m_rtsManual = params.dwFlowControl == kFlowRtsManual;
  if (m_rtsManual) {
    m_rtsRaise = static_cast<long>(m_channel->GetRTSRaise());
    m_rtsDrop = static_cast<long>(m_channel->GetRTSDrop());
    m_rtsWait = static_cast<long>(m_channel->GetRTSWait());
    m_rtsRaiseLeft = m_rtsRaise;
    m_rtsWaitLeft = m_rtsWait;
  }
  const ModbusDeviceSettings settings = SettingsOf(device);
  m_tcpFraming = settings.tcpFraming != 0 && params.nPort == kPortEncapsulation;
  m_leadingBytes = settings.leadingBytes;
  m_trailingBytes = settings.trailingBytes;
  m_rejectRepeated = settings.rejectRepeated != 0;
  m_deactivateOnIllegalAddress = settings.deactivateOnIllegalAddress != 0;
}

// The frame for the request: RTU, or with a Modbus TCP header in place of the unit's CRC.
bool CModbusChannel::SetFrame(const std::optional<Request>& request) {
  m_request = request;
  m_frameLength = 0;
  if (!request) return false;
  if (m_tcpFraming) {
    ++m_transactionId;
    m_frameLength =
        nx::modbus::kMbapFraming.wrap({.transaction = m_transactionId, .unit = m_unit}, request->Pdu(), m_frame);
  } else {
    m_frameLength = nx::modbus::kRtuFraming.wrap({.unit = m_unit}, request->Pdu(), m_frame);
  }
  return m_frameLength > 0;
}

// The answer is awaited as the line brings it: the echo of the request with its leading and
// trailing bytes (repeated-message rejection), leading bytes, the frame, trailing bytes. Omni
// text transfers have none of them.
void CModbusChannel::SendFrame() {
  if (ServingOmniText()) {
    m_reply.Expect(OmniReplySizer(), {.mbapHead = m_tcpFraming});
  } else {
    const std::size_t echo = m_rejectRepeated ? m_frameLength + m_trailingBytes + m_leadingBytes : 0;
    m_reply.Expect(nx::modbus::PduSizer::ForTransaction(*m_request), {.echoBytes = echo,
                                                                      .leadingBytes = m_leadingBytes,
                                                                      .trailingBytes = m_trailingBytes,
                                                                      .mbapHead = m_tcpFraming});
  }
  const bool write = m_isWrite || m_rmwPending;
  FwSendData(m_context, m_frame.data(), static_cast<DWORD>(m_frameLength), true, m_record->device);
  m_rtsDropLeft = m_rtsDrop;
  m_rtsDropDue = m_rtsManual;
  m_elapsed = 0;
  if (m_unit != kBroadcastUnit) return;
  // Nobody answers a broadcast: the write has done all it can.
  m_reply.Stop();
  if (write) {
    CompleteWrite();
  } else {
    FwReadSucceeded(m_record, false);
    EndTransaction();
  }
}

void CModbusChannel::WaitForAnswer(DWORD elapsedMs) {
  // RTS stays up for the whole drop time, counted from the tick after the send; it falls on
  // the first tick that finds the time used up.
  if (m_rtsManual && m_rtsDropLeft > 0) {
    m_elapsed = 0;
    m_rtsDropLeft -= static_cast<long>(elapsedMs);
    return;
  }
  if (m_rtsDropDue) {
    m_rtsDropDue = false;
    FwSetRTS(m_context, false);
  }
  m_elapsed += CountedTickMs(elapsedMs);
  if (m_elapsed > m_requestTimeout) Timeout();
}

// An answer that comes after its time-out cannot be told from the answer to the next frame
// (RTU answers carry no request number), and a slave that was still busy may answer a retry
// it had queued as well. So after a time-out the line must stay silent for a whole request
// time-out (at least the inter-frame gap) before anything is sent; bytes that come meanwhile
// are dropped and start the silence anew.
void CModbusChannel::StartQuietLine() {
  const auto gap = static_cast<DWORD>(std::ceil(kInterFrameGapCharacters * FwGetCharTime(m_context)));
  m_quietPeriod = std::max({m_requestTimeout, gap, DWORD{1}});
  m_quietLeft = m_quietPeriod;
  m_quietSpent = 0;
}

void CModbusChannel::LineNotQuiet() { m_quietLeft = m_quietPeriod; }

bool CModbusChannel::WaitForQuietLine(DWORD elapsedMs) {
  const DWORD counted = CountedTickMs(elapsedMs);
  m_quietSpent += counted;
  const bool over = counted >= m_quietLeft || m_quietSpent >= kMaxQuietPeriods * m_quietPeriod;
  m_quietLeft = over ? 0 : m_quietLeft - counted;
  return over;
}

void CModbusChannel::Timeout() {
  StartQuietLine();
  m_retryPending = false;
  m_reply.Stop();
  m_rtsRaiseLeft = m_rtsRaise;
  m_rtsWaitLeft = m_rtsWait;
  if (--m_attemptsLeft > 0) return;  // the same frame goes again on the next tick
  if (m_isWrite || m_rmwPending) {
    FailWrite(true, true);
    return;
  }
  if (ServingOmniText()) {
    TagFields(*m_record).options &= ~option::kOmniTextValid;
    EndOmniTransfer();
  }
  FwReadFailed(m_record, true, true);
  EndTransaction();
}

void CModbusChannel::EndTransaction() {
  m_record = nullptr;
  m_busy = false;
  m_isWrite = false;
  m_rmwPending = false;
  m_retryPending = false;
  m_omniStep = kOmniNone;
  m_request.reset();
}

}  // namespace modbus_rtu
