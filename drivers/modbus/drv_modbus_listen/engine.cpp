#include "drivers/modbus/drv_modbus_listen/engine.h"

#include <thread>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/modbus/drv_modbus_listen/slave_answer.h"
#include "drivers/modbus/drv_modbus_listen/strings.h"
#include "drivers/modbus/drv_modbus_listen/tag_values.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus_listen {
namespace {

// A channel has at most this many devices on the line.
constexpr int kMaxDevices = 255;
// Client requests served in one tick.
constexpr int kMaxClientRequestsPerTick = 200;
// The request time-out, when not set: three times the time of 512 characters.
constexpr double kComputedTimeoutCharacters = 512;
constexpr DWORD kComputedTimeoutFactor = 3;

// A device reference held for a scope.
class DeviceReference {
 public:
  explicit DeviceReference(CDevice* device) : m_device(device) { m_device->AddRef(); }
  ~DeviceReference() { m_device->Release(); }
  DeviceReference(const DeviceReference&) = delete;
  DeviceReference& operator=(const DeviceReference&) = delete;

 private:
  CDevice* m_device;
};

}  // namespace

// ---- units ----

CDevice* ChannelUnits::Find(std::uint8_t unit) const {
  for (int i = 0; i < kMaxDevices; ++i) {
    CDevice* device = m_channel->GetDevice(i);
    if (device == nullptr) return nullptr;
    if (device->GetIntId() == unit) return device->IsEnabled() ? device : nullptr;
  }
  return nullptr;
}

std::vector<CDevice*> ChannelUnits::Enabled() const {
  std::vector<CDevice*> devices;
  for (int i = 0; i < kMaxDevices; ++i) {
    CDevice* device = m_channel->GetDevice(i);
    if (device == nullptr) break;
    if (device->IsEnabled()) devices.push_back(device);
  }
  return devices;
}

ChannelUnits::ValueWidth ChannelUnits::SingleWriteWidth(std::uint8_t unit, std::uint16_t start) const {
  WideRange range;
  if (!InWideRange(start, range)) return ValueWidth::Narrow;
  if (unit == nx::modbus::kBroadcastUnit) {
    for (CDevice* device : Enabled()) {
      if (ModelOf(device) == Model::DanielsEnron) return ValueWidth::Either;
    }
    return ValueWidth::Narrow;
  }
  CDevice* device = Find(unit);
  return device != nullptr && ModelOf(device) == Model::DanielsEnron ? ValueWidth::Wide : ValueWidth::Narrow;
}

CModbusSlaveImage* SizedImage(CDevice* device) {
  CModbusSlaveDeviceProp* prop = DevicePropOf(device);
  if (prop == nullptr) return nullptr;
  CModbusSlaveImage& image = prop->Image();
  const DWORD wanted = prop->Get().allowedAddresses;
  const DWORD now = image.Size();
  if (now != wanted && image.Resize(wanted)) {
    CString name;
    device->GetQualifiedName(name);
    FwLogMessage(strings::kAddressSizeChanged, static_cast<const WCHAR*>(name), static_cast<int>(now),
                 static_cast<int>(wanted));
  }
  return &image;
}

// ---- channel ----

CModbusSlaveChannel::CModbusSlaveChannel(CChannelContext* context, CChannel* channel)
    : m_context(context), m_channel(channel), m_units(channel), m_assembler(m_units) {}

bool CModbusSlaveChannel::ManualRts() {
  _tagCOMPARAMS params;
  m_channel->GetCommParams(params);
  return params.dwFlowControl == kFlowRtsManual;
}

DWORD CModbusSlaveChannel::RequestTimeoutMs() {
  const ModbusUnsolSer_Channel_Prop* prop = ChannelPropOf(m_channel);
  const DWORD set = prop != nullptr ? const_cast<ModbusUnsolSer_Channel_Prop*>(prop)->Get().requestTimeoutMs : 0;
  if (set != 0) return set;
  return kComputedTimeoutFactor * static_cast<DWORD>(kComputedTimeoutCharacters * FwGetCharTime(m_context));
}

void CModbusSlaveChannel::ReceiveByte(BYTE byte, DWORD) {
  CancelHeldReply();
  m_elapsedMs = 0;
  const bool wasAssembling = m_assembler.Assembling();
  const nx::modbus::RtuRequestAssembler::Result result = m_assembler.Feed(byte);
  if (!wasAssembling && m_assembler.Assembling()) m_requestTimeoutMs = RequestTimeoutMs();
  if (result != nx::modbus::RtuRequestAssembler::Result::Pending) {
    ProcessRequest(result == nx::modbus::RtuRequestAssembler::Result::Request);
  }
}

void CModbusSlaveChannel::ProcessRequest(bool crcGood) {
  const std::uint8_t unit = m_assembler.Unit();
  const SlaveRequest request{.pdu = m_assembler.Pdu(), .wideValue = m_assembler.WideValue()};
  nx::modbus::ReplyPdu reply{};
  if (unit == nx::modbus::kBroadcastUnit) {
    if (!crcGood) return;
    for (CDevice* device : m_units.Enabled()) {
      DeviceReference held(device);
      if (CModbusSlaveImage* image = SizedImage(device)) {
        AnswerRequest(request, *image, ModelOf(device) == Model::DanielsEnron, reply);
      }
    }
    return;
  }
  CDevice* device = m_units.Find(unit);
  if (device == nullptr) return;
  DeviceReference held(device);
  CModbusSlaveImage* image = SizedImage(device);
  if (image == nullptr) return;
  std::size_t length = 0;
  if (!crcGood) {
    length = nx::modbus::WriteExceptionReply(request.pdu[0], nx::modbus::exception::kIllegalFunction, reply);
  } else {
    length = AnswerRequest(request, *image, ModelOf(device) == Model::DanielsEnron, reply);
  }
  if (length > 0) Reply(device, {reply.data(), length});
}

void CModbusSlaveChannel::Reply(CDevice* device, std::span<const std::uint8_t> pdu) {
  std::vector<std::uint8_t> frame;
  frame.reserve(pdu.size() + 3);
  frame.push_back(static_cast<std::uint8_t>(device->GetIntId()));
  frame.insert(frame.end(), pdu.begin(), pdu.end());
  const std::uint16_t crc = nx::modbus::Crc16(frame);
  frame.push_back(static_cast<std::uint8_t>(crc));
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
  m_communicationsMs = 0;
  m_timedOut = false;
  if (ManualRts()) {
    m_heldReply = std::move(frame);
    m_heldDevice = device;
    m_replyState = ReplyState::Raising;
    m_rtsRaised = false;
    m_rtsCounterMs = static_cast<long>(m_channel->GetRTSRaise());
    return;
  }
  FwSendData(m_context, frame.data(), static_cast<DWORD>(frame.size()), false, device);
}

void CModbusSlaveChannel::CancelHeldReply() {
  if (m_replyState == ReplyState::None) return;
  FwSetRTS(m_context, false);
  m_replyState = ReplyState::None;
  m_heldReply.clear();
}

void CModbusSlaveChannel::RunHeldReply(DWORD elapsedMs) {
  if (m_replyState == ReplyState::Raising) {
    if (!m_rtsRaised) {
      FwSetRTS(m_context, true);
      m_rtsRaised = true;
    }
    m_rtsCounterMs -= static_cast<long>(elapsedMs);
    if (m_rtsCounterMs > 0) return;
    FwSendData(m_context, m_heldReply.data(), static_cast<DWORD>(m_heldReply.size()), true, m_heldDevice);
    m_heldReply.clear();
    m_replyState = ReplyState::Dropping;
    m_rtsCounterMs = static_cast<long>(m_channel->GetRTSDrop());
    return;
  }
  if (m_replyState == ReplyState::Dropping) {
    m_elapsedMs = 0;
    m_rtsCounterMs -= static_cast<long>(elapsedMs);
    if (m_rtsCounterMs > 0) return;
    FwSetRTS(m_context, false);
    m_replyState = ReplyState::None;
  }
}

void CModbusSlaveChannel::KeepCommunicationsTimeout(DWORD elapsedMs) {
  ModbusUnsolSer_Channel_Prop* prop = ChannelPropOf(m_channel);
  if (prop == nullptr) return;
  const DWORD limit = prop->Get().communicationsTimeoutS * 1000;
  if (limit != m_communicationsLimitMs) {
    m_communicationsLimitMs = limit;
    m_communicationsMs = 0;
    m_timedOut = false;
  }
  if (limit == 0 || prop->Tags() == 0 || m_timedOut) return;
  m_communicationsMs += elapsedMs;
  if (m_communicationsMs >= limit) m_timedOut = true;
}

void CModbusSlaveChannel::Tick(DWORD elapsedMs) {
  KeepCommunicationsTimeout(elapsedMs);
  ServeClients();
  RunHeldReply(elapsedMs);
  if (m_assembler.Assembling() && m_replyState == ReplyState::None) {
    m_elapsedMs += elapsedMs;
    if (m_elapsedMs > m_requestTimeoutMs) m_assembler.Reset();
  }
}

void CModbusSlaveChannel::ServeClients() {
  for (int served = 0; served < kMaxClientRequestsPerTick; ++served) {
    CScanTag* record = FwGetNextRequest(m_context, 0);
    if (record == nullptr) return;
    if (record->flags.writeRequest) {
      WriteTag(record);
    } else {
      ReadTag(record);
    }
    std::this_thread::yield();
  }
}

void CModbusSlaveChannel::ReadTag(CScanTag* record) {
  CModbusSlaveImage* image = SizedImage(record->device);
  if (m_timedOut || image == nullptr || !ReadTagValue(*record, *image)) {
    FwTagInvalidate(record, nullptr, nullptr);
    return;
  }
  const CoveredAddresses covered = Covered(FieldsOf(*record).address);
  const bool badUntilWrite = SettingsOf(record->device).badUntilWrite;
  if (badUntilWrite && !image->IsWritten(FieldsOf(*record).address.area, covered.first, covered.count)) {
    FwTagInvalidate(record, nullptr, nullptr);
    return;
  }
  FwTagUpdate(record, true, nullptr, nullptr);
}

void CModbusSlaveChannel::WriteTag(CScanTag* record) {
  CModbusSlaveImage* image = SizedImage(record->device);
  const bool written = !m_timedOut && image != nullptr && WriteTagValue(*record, *image);
  FwCompleteWrite(record, written, false, kOwnWriteHandles, false);
}

}  // namespace nx::modbus_listen
