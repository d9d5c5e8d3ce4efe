// The request cycle's hooks: taking requests, the transaction's settings, the frames, and how
// a transaction that timed out or went out as a broadcast ends. The cycle itself (delay, RTS,
// send, time-out, attempts, the quiet line) is the kit's serial master.
#include "drivers/modbus/drv_modbus_rtu/engine.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/com_params.h"
#include "common/contract/device.h"
#include "common/contract/tag_database_container.h"
#include "drivers/kit/transport/channel_rts.h"
#include "drivers/modbus/drv_modbus_rtu/decode.h"
#include "drivers/modbus/drv_modbus_rtu/settings.h"
#include "drivers/protocols/modbus/mbap_framing.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus_rtu {
namespace {

std::atomic<bool> g_ignoreAddressErrors{false};

constexpr int kBroadcastUnit = 0;
// Magnetek devices have nothing above this register: reads from there complete at once.
constexpr std::uint32_t kMagnetekLastRegister = 65280;

// The cycle of an RTU master: a stalled tick counts as 10 ms, RTS falls the tick after its raise
// time, every frame is sent with the port's wait, bytes announced behind an answer are drained,
// and each answer that ends a transaction starts the next one at once.
constexpr nx::kit::SerialMasterRules kRules{
    .sendAfterRaiseTime = true,
    .sendWaitsAlways = true,
    .timeoutFromLastByte = false,
    .drainPendingBytes = true,
    .nextRequestAtOnce = true,
};

}  // namespace

void SetIgnoreAddressErrors(bool ignore) { g_ignoreAddressErrors.store(ignore); }
bool IgnoreAddressErrors() { return g_ignoreAddressErrors.load(); }

CModbusChannel::CModbusChannel(nx::kit::ChannelSlot slot) : ImportSerialChannel(std::move(slot), *this, kRules) {}

nx::kit::ImportRequest CModbusChannel::ImportOf(CDevice& device) const {
  const ModbusDeviceSettings settings = SettingsOf(&device);
  return {settings.importFile, (settings.flags & ModbusDeviceSettings::kDisplayDescriptions) != 0, {}};
}

nx::kit::SerialClient::Taken CModbusChannel::Serve(CScanTag& record) {
  if (ServeLocally(&record)) return Taken::ServedLocally;
  m_rmwPending = false;
  if (record.flags.writeRequest) {
    StartWrite(&record);
    return Master().Busy() ? Taken::Started : Taken::Nothing;
  }
  m_isWrite = false;
  const ModbusTagFields& f = TagFields(record);
  const bool ownFrame = record.flags.blockRecord || f.stringType != static_cast<int>(StringType::None) ||
                        area::IsOmniText(static_cast<std::uint8_t>(f.areaCode));
  if (ownFrame || record.flags.isArray) {
    StartRead(&record);
    return Master().Busy() ? Taken::Started : Taken::Nothing;
  }
  // A block member handed out on its own: its value comes from its block's last read.
  if (record.flags.lastReadGood && ModbusDecodeTagValue(record)) {
    FwTagUpdate(&record, false, nullptr, nullptr);
  } else {
    FwTagInvalidate(&record, nullptr, nullptr);
  }
  return Taken::ServedFromData;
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
  Hold(*record);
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
  Hold(*record);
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
  m_unit = static_cast<BYTE>(device->GetIntId());
  nx::kit::SerialTransaction transaction{
      .delayMs = static_cast<std::uint32_t>(std::max(0, device->GetInterRequestDelayMS())),
      .broadcast = m_unit == kBroadcastUnit,
  };
  nx::kit::TakeChannelRts(Channel(), transaction);
  // The frame follows (an Omni transfer's from BeforeSend).
  Open(transaction);
  _tagCOMPARAMS params;
  Channel()->GetCommParams(params);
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
  return m_frameLength > 0 && Master().SetFrame(std::span<const BYTE>(m_frame.data(), m_frameLength));
}

void CModbusChannel::BeforeSend(nx::kit::SerialMaster&) {
  if (ServingOmniText()) SendOmniStep();
}

// Nobody answers a broadcast: the write has done all it can.
void CModbusChannel::OnSentWithoutReply(nx::kit::SerialMaster&) {
  if (m_isWrite || m_rmwPending) {
    CompleteWrite();
  } else {
    FwReadSucceeded(Record(), false);
    EndTransaction();
  }
}

void CModbusChannel::OnTimedOut(nx::kit::SerialMaster&) {
  if (m_isWrite || m_rmwPending) {
    FailWrite(true, true);
    return;
  }
  if (ServingOmniText()) {
    TagFields(*Record()).options &= ~option::kOmniTextValid;
    EndOmniTransfer();
  }
  FwReadFailed(Record(), true, true);
  EndTransaction();
}

void CModbusChannel::EndTransaction() {
  m_isWrite = false;
  m_rmwPending = false;
  m_omniStep = kOmniNone;
  m_request.reset();
  End();
}

}  // namespace nx::modbus_rtu
