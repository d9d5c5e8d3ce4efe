#include "server/model/devices/device_table_ui.h"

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
host::ServiceSlot<DeviceTableUi> g_slot{"the device table user interface", g_neutral};

}  // namespace

DeviceTableUi* InstallDeviceTableUi(DeviceTableUi* ui) { return g_slot.Install(ui); }

DeviceTableUi& DeviceUi() { return g_slot.Get(); }

}  // namespace nx::model
