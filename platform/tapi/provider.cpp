#include "platform/tapi/provider.h"

#include <utility>

#include "platform/tapi/handles.h"

namespace nx::tapi {

Provider& Provider::Get() {
  static Provider provider;
  return provider;
}

void Provider::SetLines(std::vector<ModemLine> lines) {
  std::vector<std::shared_ptr<AppQueue>> apps;
  {
    std::lock_guard lock(mutex_);
    lines_ = std::move(lines);
    linesSet_ = true;
    configs_.clear();
    for (const auto& [handle, app] : apps_) apps.push_back(app);
  }
  for (const auto& app : apps) app->Post({0, LINE_LINEDEVSTATE, 0, LINEDEVSTATE_REINIT, 0, 0});
}

void Provider::EnsureLines() {
  {
    std::lock_guard lock(mutex_);
    if (linesSet_) return;
  }
  std::vector<ModemLine> lines = ReadModemLinesFromRegistry();
  std::lock_guard lock(mutex_);
  if (linesSet_) return;
  lines_ = std::move(lines);
  linesSet_ = true;
}

DWORD Provider::LineCount() {
  std::lock_guard lock(mutex_);
  return static_cast<DWORD>(lines_.size());
}

std::optional<ModemLine> Provider::LineConfig(DWORD deviceID) {
  std::lock_guard lock(mutex_);
  if (deviceID >= lines_.size()) return std::nullopt;
  return lines_[deviceID];
}

ModemDeviceConfig Provider::DeviceConfig(DWORD deviceID) {
  std::lock_guard lock(mutex_);
  const auto found = configs_.find(deviceID);
  return found != configs_.end() ? found->second : ModemDeviceConfig{};
}

void Provider::SetDeviceConfig(DWORD deviceID, const ModemDeviceConfig& config) {
  std::shared_ptr<LineDevice> device;
  {
    std::lock_guard lock(mutex_);
    configs_[deviceID] = config;
    for (const auto& [handle, open] : open_) {
      if (open.deviceID == deviceID) device = open.device;
    }
  }
  if (device != nullptr) device->Configure(config);
}

HLINEAPP Provider::AddApp(std::shared_ptr<AppQueue> app) {
  const HLINEAPP handle = NextHandle();
  std::lock_guard lock(mutex_);
  apps_[handle] = std::move(app);
  return handle;
}

std::shared_ptr<AppQueue> Provider::App(HLINEAPP app) {
  std::lock_guard lock(mutex_);
  const auto found = apps_.find(app);
  return found != apps_.end() ? found->second : nullptr;
}

std::vector<std::shared_ptr<LineDevice>> Provider::RemoveApp(HLINEAPP app) {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<LineDevice>> lines;
  const auto found = apps_.find(app);
  if (found == apps_.end()) return lines;
  for (auto it = open_.begin(); it != open_.end();) {
    if (it->second.device->App() == found->second) {
      lines.push_back(it->second.device);
      it = open_.erase(it);
    } else {
      ++it;
    }
  }
  apps_.erase(found);
  return lines;
}

LONG Provider::AddLine(HLINE line, DWORD deviceID, std::shared_ptr<LineDevice> device) {
  std::lock_guard lock(mutex_);
  for (const auto& [handle, open] : open_) {
    if (open.deviceID == deviceID) return LINEERR_ALLOCATED;
  }
  open_[line] = OpenLine{deviceID, std::move(device)};
  return 0;
}

std::shared_ptr<LineDevice> Provider::Line(HLINE line) {
  std::lock_guard lock(mutex_);
  const auto found = open_.find(line);
  return found != open_.end() ? found->second.device : nullptr;
}

std::shared_ptr<LineDevice> Provider::RemoveLine(HLINE line) {
  std::lock_guard lock(mutex_);
  const auto found = open_.find(line);
  if (found == open_.end()) return nullptr;
  std::shared_ptr<LineDevice> device = std::move(found->second.device);
  open_.erase(found);
  return device;
}

std::shared_ptr<LineDevice> Provider::LineOfCall(HCALL call) {
  std::vector<std::shared_ptr<LineDevice>> devices;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [handle, open] : open_) devices.push_back(open.device);
  }
  for (const auto& device : devices) {
    if (device->OwnsCall(call)) return device;
  }
  return nullptr;
}

std::shared_ptr<LineDevice> Provider::LineOfPort(const serial::SerialPort* port) {
  std::lock_guard lock(mutex_);
  for (const auto& [handle, open] : open_) {
    if (open.device->HasPort(port)) return open.device;
  }
  return nullptr;
}

}  // namespace nx::tapi
