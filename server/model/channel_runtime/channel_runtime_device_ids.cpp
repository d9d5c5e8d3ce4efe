// CChannel: whether a device ID suits a device and its model on this channel. The driver
// judges the ID itself; the channel then holds each model to the number of devices it allows
// on one channel.
#include <algorithm>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "server/model/channel_runtime/channel_runtime_devices.h"
#include "server/model/channel_runtime/channel_runtime_texts.h"
#include "server/model/devices/device_table_texts.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/driver_host/server_strings.h"

namespace model = nx::model;

namespace {

// Drivers whose devices on one channel need not differ by ID.
constexpr DWORD kSharedIdFlags = kDriverFlagEncapsulation | kDriverFlagUnsolicitedListener;

// The facts of one check, shared by the rules below. It holds references, so it must not outlive
// the call to CheckDeviceId that builds it. The Check methods return 1 to accept and 0 to refuse.
struct IdCheck {
  CChannel& channel;
  CDriver& driver;
  CDevice* device;
  CModelInfo& model;
  bool showMessages;

  // The rules call this without testing for silent mode; showMessages affects only the message,
  // not the result.
  void Show(UINT messageId, const WCHAR* first = nullptr, const WCHAR* second = nullptr) const {
    if (showMessages) MessageBoxById(messageId, first, second);
  }

  // Refused by the driver: its text, else ours.
  void ExplainRefusal(const CString& driverText, bool numeric) const {
    if (!showMessages) return;
    // The most specific reason wins: the driver's own text, then a driver that is not loaded, then
    // the permitted range for a numeric ID, and last the general text.
    if (!driverText.IsEmpty())
      MessageBoxByType(driverText, nx::model::host::EventTypeOfMessage(model::kMsgDeviceIdInvalid));
    else if (!driver.IsLoaded())
      MessageBoxById(nx::model::host::kMsgAddressCheckNoDriver, driver.GetDriverName());
    else if (numeric)
      MessageBoxById(model::kMsgDeviceIdOutOfRange, model.GetName(), model.GetMinID(), model.GetMaxID());
    else
      MessageBoxById(model::kMsgDeviceIdInvalid, model.GetName());
  }

  // A model the driver does not know gives 0, which the caller's test for 1 treats as a model that
  // may share the channel.
  int MaxDevicesOf(CDevice* other) const {
    CModelInfo* record = driver.FindModel(other->GetModel());
    return record != nullptr ? record->GetMaxDevices() : 0;
  }

  // The channel's devices, the device under validation among them or not.
  int CheckPlaceOnChannel(const std::vector<CDevice*>& devices) const {
    const int maxDevices = model.GetMaxDevices();
    const CString channelName(channel.GetName());
    bool met = false;
    for (std::size_t index = 0; index < devices.size(); ++index) {
      CDevice* other = devices[index];
      // A device already in the table does not conflict with itself. Having met it also means that
      // accepting it adds nothing to the count.
      if (other == device) {
        met = true;
        continue;
      }
      const CString otherModel(other->GetModel());
      // A model limited to one device tolerates no other on the channel, so the first other device
      // decides. Its model only selects the message.
      if (maxDevices == 1) {
        if (otherModel.CompareNoCase(model.GetName()) == 0)
          Show(model::kMsgModelAloneOnChannel, model.GetName());
        else
          Show(model::kMsgModelsCannotShare, model.GetName(), otherModel);
        return 0;
      }
      const bool last = index + 1 == devices.size();
      // The limit is judged at the last entry, as only then is it certain that the device is not
      // in the table. It counts devices of every model. With a limit of 4 and four devices
      // present, a new one is refused, while one of those four passes; with three present, a new
      // one passes too. A limit of 0 sets no bound.
      if (maxDevices > 1 && static_cast<int>(devices.size()) >= maxDevices && last && !met) {
        Show(model::kMsgTooManyDevices, channelName);
        return 0;
      }
      // The reverse case: this model could share, but the other device's model must be alone.
      if (MaxDevicesOf(other) == 1) {
        Show(model::kMsgModelsCannotShare, model.GetName(), otherModel);
        return 0;
      }
    }
    return 1;
  }

  // Models whose devices share one ID are limited by their count alone.
  int CheckSharedId(const std::vector<CDevice*>& devices) const {
    const int maxDevices = model.GetMaxDevices();
    // A device already in the table passes even when the table is full. With a limit of 2 and two
    // devices, either of them is accepted and a third is refused.
    const bool known = std::find(devices.begin(), devices.end(), device) != devices.end();
    if (static_cast<int>(devices.size()) < maxDevices || known) return 1;
    Show(model::kMsgTooManyDevices, static_cast<const WCHAR*>(CString(channel.GetName())));
    return 0;
  }
};

// Both overloads of IsDeviceIDValid end here. The model must be known to the driver, then the
// driver must accept the ID, and only then do the channel's rules count devices. Without a driver
// or a model record the answer is 0.
int CheckDeviceId(CChannel& channel, CDevice* device, const WCHAR* modelName, CString& id, bool showMessages,
                  bool numeric) {
  CDriver* driver = channel.GetDriver();
  CModelInfo* model = driver != nullptr ? driver->FindModel(modelName) : nullptr;
  if (model == nullptr) {
    if (showMessages) MessageBoxById(nx::model::host::kMsgAddressCheckNoDriver, channel.GetDriverName());
    return 0;
  }
  const IdCheck check{channel, *driver, device, *model, showMessages};
  CString driverText;
  if (driver->IsDeviceIDValid(&channel, device, model->GetName(), id, &driverText) == 0) {
    check.ExplainRefusal(driverText, numeric);
    return 0;
  }
  const std::vector<CDevice*> devices = model::DevicesOf(channel.GetDeviceTable());
  // An equal minimum and maximum leave just one possible ID, so devices of such a model
  // necessarily share it. The count alone is then checked, provided the model allows more than one
  // device and the driver has one of the sharing flags.
  if (numeric && model->GetMaxDevices() > 1 && (driver->GetFlags() & kSharedIdFlags) != 0 &&
      model->GetMinID() == model->GetMaxID()) {
    return check.CheckSharedId(devices);
  }
  return check.CheckPlaceOnChannel(devices);
}

}  // namespace

int CChannel::IsDeviceIDValid(CDevice* device, const WCHAR* model, int id, bool showMessages) {
  CString text;
  // The driver takes the ID as text, so 12 is passed as "12". The text is local and does not reach
  // the caller.
  text.Format(u"%d", id);
  return CheckDeviceId(*this, device, model, text, showMessages, true);
}

int CChannel::IsDeviceIDValid(CDevice* device, const WCHAR* model, CString& id, bool showMessages) {
  return CheckDeviceId(*this, device, model, id, showMessages, false);
}
