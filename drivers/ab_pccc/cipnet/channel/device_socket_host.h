// What a controller connection of a running channel reports through the framework: its event
// log messages with the device's name, the device's error state, and copies of its frames in
// the channel's diagnostics, and the project its last upload brought (a failed upload demotes
// the device to symbolic addressing). A gateway connection serves every device behind the
// gateway; the messages name the device that used it last.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "drivers/ab_pccc/cipnet/transport/socket_host.h"
#include "platform/sync/ordered_mutex.h"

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
  void UploadEnded(std::unique_ptr<UploadState> project) override;

  // The project of the last upload that ended (null when it failed: the device is addressed
  // by name), and the count of uploads ended, which a symbol reference carries.
  struct UploadedProject {
    std::shared_ptr<const UploadState> project;
    std::uint32_t version = 0;
  };
  UploadedProject Uploaded() const;

  // Runs once, on the socket thread, when the next upload ends: with its project before it is
  // kept (null when the upload failed). An empty watch cancels the one set.
  using UploadWatch = std::function<void(UploadState* project)>;
  void WatchNextUpload(UploadWatch watch);

 private:
  CChannel* const m_channel;
  std::atomic<CDevice*> m_device;
  mutable sync::OrderedMutex m_uploadLock{sync::LockLevel::kDriverUploadedProject};
  UploadedProject m_uploaded;
  UploadWatch m_watch;  // under the upload lock
};

}  // namespace nx::cipnet
