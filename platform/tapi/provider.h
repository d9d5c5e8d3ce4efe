// The line provider's process-wide state: the configured line devices with their device
// configurations, the initialised applications and the open lines.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "platform/tapi/app_queue.h"
#include "platform/tapi/device_config.h"
#include "platform/tapi/line_device.h"
#include "platform/tapi/modem_lines.h"

namespace nx::tapi {

class Provider {
 public:
  static Provider& Get();

  void SetLines(std::vector<ModemLine> lines);
  // Takes the lines from the registry when none were set.
  void EnsureLines();
  DWORD LineCount();
  std::optional<ModemLine> LineConfig(DWORD deviceID);
  ModemDeviceConfig DeviceConfig(DWORD deviceID);
  // Stores the configuration and hands it to the device's open line.
  void SetDeviceConfig(DWORD deviceID, const ModemDeviceConfig& config);

  HLINEAPP AddApp(std::shared_ptr<AppQueue> app);
  std::shared_ptr<AppQueue> App(HLINEAPP app);
  // Forgets the application and gives back the lines it had open, for closing.
  std::vector<std::shared_ptr<LineDevice>> RemoveApp(HLINEAPP app);

  // LINEERR_ALLOCATED when the device is open already.
  LONG AddLine(HLINE line, DWORD deviceID, std::shared_ptr<LineDevice> device);
  std::shared_ptr<LineDevice> Line(HLINE line);
  std::shared_ptr<LineDevice> RemoveLine(HLINE line);
  std::shared_ptr<LineDevice> LineOfCall(HCALL call);
  std::shared_ptr<LineDevice> LineOfPort(const serial::SerialPort* port);

 private:
  struct OpenLine {
    DWORD deviceID;
    std::shared_ptr<LineDevice> device;
  };

  nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kPlatformService};
  bool m_linesSet = false;
  std::vector<ModemLine> m_lines;
  std::map<DWORD, ModemDeviceConfig> m_configs;
  std::map<HLINEAPP, std::shared_ptr<AppQueue>> m_apps;
  std::map<HLINE, OpenLine> m_open;
};

// The dialogs, through the installed answerers (modem_lines.h).
std::optional<std::vector<BYTE>> RunConfigDialog(DWORD deviceID, const std::vector<BYTE>& config);
bool RunTranslateDialog(DWORD deviceID, const std::u16string& address);

}  // namespace nx::tapi
