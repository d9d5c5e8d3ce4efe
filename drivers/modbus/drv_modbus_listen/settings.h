// The settings of the slave driver: per channel the communications time-out and the request
// time-out (ModbusUnsolSer_Channel_Prop), per device the addressing and encoding options, the
// number of addresses per area and "bad until written" (CModbusSlaveDeviceProp), which also
// owns the device's memory image. Plain copies (ChannelSettings, SlaveDeviceSettings) are what
// the address checks and the engine work from.
#pragma once

#include <atomic>

#include "common/contract/custom_prop.h"
#include "drivers/kit/settings/schema_prop.h"
#include "drivers/modbus/drv_modbus_listen/image.h"
#include "platform/win/types.h"

class CChannel;
class CDevice;

namespace nx::modbus_listen {

enum class Model { Modbus = 0, DanielsEnron = 1 };
inline constexpr int kModelCount = 2;
inline constexpr const WCHAR* kModelNames[kModelCount] = {u"Modbus", u"Daniels/Enron"};

struct ChannelSettings {
  static constexpr DWORD kMaxCommunicationsTimeoutS = 64800;
  static constexpr DWORD kMaxRequestTimeoutMs = 30000;

  DWORD communicationsTimeoutS = 0;  // 0: off
  DWORD requestTimeoutMs = 0;        // 0: computed from the port's character time
};

struct SlaveDeviceSettings {
  static constexpr DWORD kMinAddresses = 9999;
  static constexpr DWORD kMaxAddresses = 65536;

  bool zeroBased = true;
  bool firstWordLow = true;
  bool firstDwordLow = true;
  DWORD allowedAddresses = kMinAddresses;
  bool badUntilWrite = false;
};

// The new-device defaults of the model: "Daniels/Enron" clears the three options.
SlaveDeviceSettings DefaultDeviceSettings(Model model);
DWORD ClampAllowedAddresses(DWORD addresses);

class ModbusUnsolSer_Channel_Prop final : public nx::kit::SchemaProp<ChannelSettings> {
 public:
  static constexpr WORD kVersion = 1;

  ModbusUnsolSer_Channel_Prop(CTableObj* owner, const ModbusUnsolSer_Channel_Prop* source);

  // The channel's tags: one more per parsed tag, one less per removed scan record.
  void AddTag() { ++m_tags; }
  void RemoveTag() {
    if (m_tags > 0) --m_tags;
  }
  DWORD Tags() const { return m_tags.load(); }

 private:
  std::atomic<DWORD> m_tags{0};
};

class CModbusSlaveDeviceProp final : public nx::kit::SchemaProp<SlaveDeviceSettings> {
 public:
  static constexpr WORD kVersion = 4;

  // The model's defaults; with `source`, its settings (the image is the new object's own).
  CModbusSlaveDeviceProp(CTableObj* owner, const CModbusSlaveDeviceProp* source);

  CModbusSlaveImage& Image() { return m_image; }

 private:
  CModbusSlaveImage m_image;
};

Model ModelOf(CDevice* device);
// The device's settings (the model's defaults when it has no settings object).
SlaveDeviceSettings SettingsOf(CDevice* device);
// The device's settings object; null when it has none.
CModbusSlaveDeviceProp* DevicePropOf(CDevice* device);
ModbusUnsolSer_Channel_Prop* ChannelPropOf(CChannel* channel);

}  // namespace nx::modbus_listen
