#include "server/model/devices/device_table_ui.h"

#include <atomic>

#include "platform/ui/message_box.h"

namespace nx::model {
namespace {

class NeutralDeviceTableUi final : public DeviceTableUi {
 public:
  int RunNewDeviceWizard(CDeviceTable*, CWnd*, CDevice*& device) override {
    device = nullptr;
    return IDCANCEL;
  }
  int RunDevicePropertySheet(CDeviceTable*, CDevice*, bool, CWnd*) override { return IDCANCEL; }
};

NeutralDeviceTableUi g_neutral;
std::atomic<DeviceTableUi*> g_installed{nullptr};

}  // namespace

DeviceTableUi* InstallDeviceTableUi(DeviceTableUi* ui) { return g_installed.exchange(ui); }

DeviceTableUi& DeviceUi() {
  DeviceTableUi* ui = g_installed.load();
  return ui != nullptr ? *ui : g_neutral;
}

}  // namespace nx::model
