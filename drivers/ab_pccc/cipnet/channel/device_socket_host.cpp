/*
 * Passes a controller connection's messages, error state and frames on to the framework, and keeps
 * the outcome of the last project upload. Log calls use whichever device is current at that
 * moment, while frame copies go to the fixed channel. An ending upload hands its project to the
 * waiting watch first, then publishes it with a new version under the upload lock.
 */
#include "drivers/ab_pccc/cipnet/channel/device_socket_host.h"

#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/ab_pccc/cipnet/settings/device_prop.h"
#include "drivers/kit/transport/channel_link_owner.h"
#include "drivers/vallib_3/services.h"
#include "platform/win/clock.h"

namespace nx::cipnet {

void DeviceSocketHost::Log(const LogEntry& entry) {
  if (entry.id == kMessageBindFailed) {
    kit::LogBindFailed(m_channel, entry.id);
    return;
  }
  CString name;
  // With no device the name stays empty and the message is still logged.
  if (CDevice* device = Device()) device->GetQualifiedName(name);
  const WCHAR* device = static_cast<const WCHAR*>(name);
  // Every other message names the device, then its numbers (those it has no place for are
  // not read).
  FwLogMessage(entry.id, device, static_cast<unsigned>(entry.first), static_cast<unsigned>(entry.second));
}

void DeviceSocketHost::LogUpload(const UploadLogEntry& entry) {
  const auto first = static_cast<unsigned>(entry.first);
  const auto second = static_cast<unsigned>(entry.second);
  // The device's name takes precedence over a subject when an entry has both.
  if (entry.namesDevice) {
    Log(LogEntry{entry.id, entry.first, entry.second});
  } else if (entry.subject) {
    FwLogMessage(entry.id, entry.subject->c_str(), first, second);
  } else {
    FwLogMessage(entry.id, first, second);
  }
}

// A failed upload sends the device back to symbolic addressing until its resume is due.
void DeviceSocketHost::UploadEnded(std::unique_ptr<UploadState> project) {
  if (project == nullptr) {
    CDevice* device = Device();
    auto* prop = device != nullptr ? dynamic_cast<CLogixDeviceProp*>(device->GetCustomProp()) : nullptr;
    if (prop != nullptr) prop->Fallback().Demote(GetTickCount());
  }
  UploadWatch watch;
  {
    std::lock_guard lock(m_uploadLock);
    // Emptying the slot first lets the watch run outside the lock, so it can call Uploaded (still
    // the previous project) or set a watch for the following upload.
    watch = std::exchange(m_watch, nullptr);
  }
  if (watch) watch(project.get());
  std::lock_guard lock(m_uploadLock);
  m_uploaded.project = std::move(project);
  // Failures count too: a success then a failure takes version 0 to 2, leaving a null project.
  ++m_uploaded.version;
}

DeviceSocketHost::UploadedProject DeviceSocketHost::Uploaded() const {
  std::lock_guard lock(m_uploadLock);
  // The copy pairs project with version, and its shared ownership outlives a later upload.
  return m_uploaded;
}

void DeviceSocketHost::WatchNextUpload(UploadWatch watch) {
  std::lock_guard lock(m_uploadLock);
  m_watch = std::move(watch);
}

void DeviceSocketHost::SetDeviceError(bool error) { FwUpdateDeviceErrorState(Device(), error, true); }

void DeviceSocketHost::OnTxFrame(std::span<const std::uint8_t> frame) { kit::CopySentFrame(m_channel, frame); }

void DeviceSocketHost::OnRxFrame(std::span<const std::uint8_t> frame) { kit::CopyReceivedFrame(m_channel, frame); }

}  // namespace nx::cipnet
