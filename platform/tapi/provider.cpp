/*
 * Keeps the line list, device configurations, applications and open lines in one process-wide
 * object, with a mutex around every access to these tables. EnsureLines fills the list once unless
 * SetLines came first; AddApp and AddLine then register what later calls look up by handle.
 * Lookups give out copies or shared pointers, so an entry can be removed while another thread
 * still uses its object.
 */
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
    std::lock_guard lock(m_mutex);
    m_lines = std::move(lines);
    m_linesSet = true;
    // Device IDs are positions in the list, so a configuration kept from the old list could land
    // on a different modem.
    m_configs.clear();
    for (const auto& [handle, app] : m_apps) apps.push_back(app);
  }
  // Posted after the lock is released, through shared pointers that keep each queue alive even if
  // its application is removed meanwhile.
  for (const auto& app : apps) app->Post({0, LINE_LINEDEVSTATE, 0, LINEDEVSTATE_REINIT, 0, 0});
}

void Provider::EnsureLines() {
  {
    std::lock_guard lock(m_mutex);
    // An empty list from SetLines counts as set and keeps the registry out.
    if (m_linesSet) return;
  }
  std::vector<ModemLine> lines = ReadModemLinesFromRegistry();
  std::lock_guard lock(m_mutex);
  // The registry is read without the lock, so SetLines may have run meanwhile; its list wins.
  if (m_linesSet) return;
  m_lines = std::move(lines);
  m_linesSet = true;
}

DWORD Provider::LineCount() {
  std::lock_guard lock(m_mutex);
  return static_cast<DWORD>(m_lines.size());
}

std::optional<ModemLine> Provider::LineConfig(DWORD deviceID) {
  std::lock_guard lock(m_mutex);
  if (deviceID >= m_lines.size()) return std::nullopt;
  return m_lines[deviceID];
}

ModemDeviceConfig Provider::DeviceConfig(DWORD deviceID) {
  std::lock_guard lock(m_mutex);
  const auto found = m_configs.find(deviceID);
  return found != m_configs.end() ? found->second : ModemDeviceConfig{};
}

void Provider::SetDeviceConfig(DWORD deviceID, const ModemDeviceConfig& config) {
  std::shared_ptr<LineDevice> device;
  {
    std::lock_guard lock(m_mutex);
    m_configs[deviceID] = config;
    for (const auto& [handle, open] : m_open) {
      // AddLine admits one open line per device, so at most one entry matches.
      if (open.deviceID == deviceID) device = open.device;
    }
  }
  if (device != nullptr) device->Configure(config);
}

HLINEAPP Provider::AddApp(std::shared_ptr<AppQueue> app) {
  const HLINEAPP handle = NextHandle();
  std::lock_guard lock(m_mutex);
  m_apps[handle] = std::move(app);
  return handle;
}

std::shared_ptr<AppQueue> Provider::App(HLINEAPP app) {
  std::lock_guard lock(m_mutex);
  const auto found = m_apps.find(app);
  return found != m_apps.end() ? found->second : nullptr;
}

std::vector<std::shared_ptr<LineDevice>> Provider::RemoveApp(HLINEAPP app) {
  std::lock_guard lock(m_mutex);
  std::vector<std::shared_ptr<LineDevice>> lines;
  const auto found = m_apps.find(app);
  if (found == m_apps.end()) return lines;
  for (auto it = m_open.begin(); it != m_open.end();) {
    // Ownership is decided by the queue object, since an OpenLine entry stores no application
    // handle.
    if (it->second.device->App() == found->second) {
      lines.push_back(it->second.device);
      it = m_open.erase(it);
    } else {
      ++it;
    }
  }
  m_apps.erase(found);
  return lines;
}

LONG Provider::AddLine(HLINE line, DWORD deviceID, std::shared_ptr<LineDevice> device) {
  std::lock_guard lock(m_mutex);
  for (const auto& [handle, open] : m_open) {
    if (open.deviceID == deviceID) return LINEERR_ALLOCATED;
  }
  m_open[line] = OpenLine{deviceID, std::move(device)};
  return 0;
}

std::shared_ptr<LineDevice> Provider::Line(HLINE line) {
  std::lock_guard lock(m_mutex);
  const auto found = m_open.find(line);
  return found != m_open.end() ? found->second.device : nullptr;
}

std::shared_ptr<LineDevice> Provider::RemoveLine(HLINE line) {
  std::lock_guard lock(m_mutex);
  const auto found = m_open.find(line);
  if (found == m_open.end()) return nullptr;
  std::shared_ptr<LineDevice> device = std::move(found->second.device);
  m_open.erase(found);
  return device;
}

std::shared_ptr<LineDevice> Provider::LineOfCall(HCALL call) {
  std::vector<std::shared_ptr<LineDevice>> devices;
  {
    std::lock_guard lock(m_mutex);
    // The devices are copied so that OwnsCall runs without the provider's mutex.
    for (const auto& [handle, open] : m_open) devices.push_back(open.device);
  }
  for (const auto& device : devices) {
    if (device->OwnsCall(call)) return device;
  }
  return nullptr;
}

std::shared_ptr<LineDevice> Provider::LineOfPort(const serial::SerialPort* port) {
  std::lock_guard lock(m_mutex);
  for (const auto& [handle, open] : m_open) {
    if (open.device->HasPort(port)) return open.device;
  }
  return nullptr;
}

}  // namespace nx::tapi
