// What a controller connection of a running channel reports through the framework: its event
// log messages with the device's name, the device's error state, and copies of its frames in
// the channel's diagnostics. A gateway connection serves every device behind the gateway; the
// messages name the device that used it last.
#pragma once

#include <atomic>

#include "drivers/ab_pccc/cipnet/socket_host.h"

class CChannel;
class CDevice;

namespace nx::cipnet {

class DeviceSocketHost final : public SocketHost {
 public:
  DeviceSocketHost(CChannel* channel, CDevice* device) : m_channel(channel), m_device(device) {}

  void SetDevice(CDevice* device) { m_device.store(device); }
  CDevice* Device() const { return m_device.load(); }

  void Log(const LogEntry& entry) override;
  void LogUpload(const UploadLogEntry& entry) override;
  void SetDeviceError(bool error) override;
  void OnTxFrame(std::span<const std::uint8_t> frame) override;
  void OnRxFrame(std::span<const std::uint8_t> frame) override;

 private:
  CChannel* const m_channel;
  std::atomic<CDevice*> m_device;
};

}  // namespace nx::cipnet
