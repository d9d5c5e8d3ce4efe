#include "drivers/modbus/drv_modbus_listen/engine.h"

#include <thread>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/kit/transport/channel_rts.h"
#include "drivers/modbus/drv_modbus_listen/slave_answer.h"
#include "drivers/modbus/drv_modbus_listen/strings.h"
#include "drivers/modbus/drv_modbus_listen/tag_values.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/vallib_3/scan/scan_tag.h"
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
    : m_context(context),
      m_channel(channel),
      m_units(channel),
      m_assembler(m_units),
      m_port(context),
      m_line(m_port, *this) {}

nx::kit::SlaveReplyRts CModbusSlaveChannel::ReplyRts() {
  const nx::kit::ChannelRts rts = nx::kit::ChannelRtsOf(m_channel);
  return {.manual = rts.manual, .raiseMs = rts.raiseMs, .dropMs = rts.dropMs};
}

std::uint32_t CModbusSlaveChannel::RequestTimeoutMs() {
  const ModbusUnsolSer_Channel_Prop* prop = ChannelPropOf(m_channel);
  const DWORD set = prop != nullptr ? const_cast<ModbusUnsolSer_Channel_Prop*>(prop)->Get().requestTimeoutMs : 0;
  if (set != 0) return set;
  return kComputedTimeoutFactor * static_cast<DWORD>(kComputedTimeoutCharacters * FwGetCharTime(m_context));
}

void CModbusSlaveChannel::ReceiveByte(BYTE byte, DWORD) { m_line.ReceiveByte(byte); }

bool CModbusSlaveChannel::Feed(std::uint8_t byte) {
  const nx::modbus::RtuRequestAssembler::Result result = m_assembler.Feed(byte);
  m_crcGood = result == nx::modbus::RtuRequestAssembler::Result::Request;
  return result != nx::modbus::RtuRequestAssembler::Result::Pending;
}

void CModbusSlaveChannel::Answer(nx::kit::SerialSlaveLine& line) {
  const bool crcGood = m_crcGood;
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
  if (length > 0) Reply(line, device, {reply.data(), length});
}

void CModbusSlaveChannel::Reply(nx::kit::SerialSlaveLine& line, CDevice* device, std::span<const std::uint8_t> pdu) {
  std::vector<std::uint8_t> frame;
  frame.reserve(pdu.size() + 3);
  frame.push_back(static_cast<std::uint8_t>(device->GetIntId()));
  frame.insert(frame.end(), pdu.begin(), pdu.end());
  const std::uint16_t crc = nx::modbus::Crc16(frame);
  frame.push_back(static_cast<std::uint8_t>(crc));
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
  m_communicationsMs = 0;
  m_timedOut = false;
  line.Reply(frame, device, ReplyRts());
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
  m_line.Tick(elapsedMs);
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
