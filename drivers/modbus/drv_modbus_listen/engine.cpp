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

namespace modbus_listen {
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
  explicit DeviceReference(CDevice* device) : device_(device) { device_->AddRef(); }
  ~DeviceReference() { device_->Release(); }
  DeviceReference(const DeviceReference&) = delete;
  DeviceReference& operator=(const DeviceReference&) = delete;

 private:
  CDevice* device_;
};

}  // namespace

// ---- units ----

CDevice* ChannelUnits::Find(std::uint8_t unit) const {
  for (int i = 0; i < kMaxDevices; ++i) {
    CDevice* device = channel_->GetDevice(i);
    if (device == nullptr) return nullptr;
    if (device->GetIntId() == unit) return device->IsEnabled() ? device : nullptr;
  }
  return nullptr;
}

std::vector<CDevice*> ChannelUnits::Enabled() const {
  std::vector<CDevice*> devices;
  for (int i = 0; i < kMaxDevices; ++i) {
    CDevice* device = channel_->GetDevice(i);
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
    : context_(context), channel_(channel), units_(channel), assembler_(units_) {}

bool CModbusSlaveChannel::ManualRts() {
  _tagCOMPARAMS params;
  channel_->GetCommParams(params);
  return params.dwFlowControl == kFlowRtsManual;
}

DWORD CModbusSlaveChannel::RequestTimeoutMs() {
  const ModbusUnsolSer_Channel_Prop* prop = ChannelPropOf(channel_);
  const DWORD set = prop != nullptr ? const_cast<ModbusUnsolSer_Channel_Prop*>(prop)->Get().requestTimeoutMs : 0;
  if (set != 0) return set;
  return kComputedTimeoutFactor * static_cast<DWORD>(kComputedTimeoutCharacters * FwGetCharTime(context_));
}

void CModbusSlaveChannel::ReceiveByte(BYTE byte, DWORD) {
  CancelHeldReply();
  elapsedMs_ = 0;
  const bool wasAssembling = assembler_.Assembling();
  const nx::modbus::RtuRequestAssembler::Result result = assembler_.Feed(byte);
  if (!wasAssembling && assembler_.Assembling()) requestTimeoutMs_ = RequestTimeoutMs();
  if (result != nx::modbus::RtuRequestAssembler::Result::Pending) {
    ProcessRequest(result == nx::modbus::RtuRequestAssembler::Result::Request);
  }
}

void CModbusSlaveChannel::ProcessRequest(bool crcGood) {
  const std::uint8_t unit = assembler_.Unit();
  const SlaveRequest request{.pdu = assembler_.Pdu(), .wideValue = assembler_.WideValue()};
  nx::modbus::ReplyPdu reply{};
  if (unit == nx::modbus::kBroadcastUnit) {
    if (!crcGood) return;
    for (CDevice* device : units_.Enabled()) {
      DeviceReference held(device);
      if (CModbusSlaveImage* image = SizedImage(device)) {
        AnswerRequest(request, *image, ModelOf(device) == Model::DanielsEnron, reply);
      }
    }
    return;
  }
  CDevice* device = units_.Find(unit);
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
  communicationsMs_ = 0;
  timedOut_ = false;
  if (ManualRts()) {
    heldReply_ = std::move(frame);
    heldDevice_ = device;
    replyState_ = ReplyState::Raising;
    rtsRaised_ = false;
    rtsCounterMs_ = static_cast<long>(channel_->GetRTSRaise());
    return;
  }
  FwSendData(context_, frame.data(), static_cast<DWORD>(frame.size()), false, device);
}

void CModbusSlaveChannel::CancelHeldReply() {
  if (replyState_ == ReplyState::None) return;
  FwSetRTS(context_, false);
  replyState_ = ReplyState::None;
  heldReply_.clear();
}

void CModbusSlaveChannel::RunHeldReply(DWORD elapsedMs) {
  if (replyState_ == ReplyState::Raising) {
    if (!rtsRaised_) {
      FwSetRTS(context_, true);
      rtsRaised_ = true;
    }
    rtsCounterMs_ -= static_cast<long>(elapsedMs);
    if (rtsCounterMs_ > 0) return;
    FwSendData(context_, heldReply_.data(), static_cast<DWORD>(heldReply_.size()), true, heldDevice_);
    heldReply_.clear();
    replyState_ = ReplyState::Dropping;
    rtsCounterMs_ = static_cast<long>(channel_->GetRTSDrop());
    return;
  }
  if (replyState_ == ReplyState::Dropping) {
    elapsedMs_ = 0;
    rtsCounterMs_ -= static_cast<long>(elapsedMs);
    if (rtsCounterMs_ > 0) return;
    FwSetRTS(context_, false);
    replyState_ = ReplyState::None;
  }
}

void CModbusSlaveChannel::KeepCommunicationsTimeout(DWORD elapsedMs) {
  ModbusUnsolSer_Channel_Prop* prop = ChannelPropOf(channel_);
  if (prop == nullptr) return;
  const DWORD limit = prop->Get().communicationsTimeoutS * 1000;
  if (limit != communicationsLimitMs_) {
    communicationsLimitMs_ = limit;
    communicationsMs_ = 0;
    timedOut_ = false;
  }
  if (limit == 0 || prop->Tags() == 0 || timedOut_) return;
  communicationsMs_ += elapsedMs;
  if (communicationsMs_ >= limit) timedOut_ = true;
}

void CModbusSlaveChannel::Tick(DWORD elapsedMs) {
  KeepCommunicationsTimeout(elapsedMs);
  ServeClients();
  RunHeldReply(elapsedMs);
  if (assembler_.Assembling() && replyState_ == ReplyState::None) {
    elapsedMs_ += elapsedMs;
    if (elapsedMs_ > requestTimeoutMs_) assembler_.Reset();
  }
}

void CModbusSlaveChannel::ServeClients() {
  for (int served = 0; served < kMaxClientRequestsPerTick; ++served) {
    CScanTag* record = FwGetNextRequest(context_, 0);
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
  if (timedOut_ || image == nullptr || !ReadTagValue(*record, *image)) {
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
  const bool written = !timedOut_ && image != nullptr && WriteTagValue(*record, *image);
  FwCompleteWrite(record, written, false, kOwnWriteHandles, false);
}

}  // namespace modbus_listen
