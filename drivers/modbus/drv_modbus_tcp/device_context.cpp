#include "drivers/modbus/drv_modbus_tcp/device_context.h"

#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/modbus/drv_modbus_tcp/channel_prop.h"
#include "drivers/modbus/drv_modbus_tcp/device_prop.h"
#include "platform/net/host_names.h"

namespace nx::modbus_tcp {
namespace {

std::u16string Widen(const std::string& text) { return {text.begin(), text.end()}; }

LocalHost FindThisComputer() {
  LocalHost local{u"127.0.0.1", u""};
  std::string name;
  if (net::LocalHostName(name) != 0) return local;
  local.name = Widen(name);
  std::vector<std::uint32_t> addresses;
  if (net::ResolveIPv4(name, addresses) == 0 && !addresses.empty()) local.address = kit::FormatIpv4(addresses.front());
  return local;
}

}  // namespace

// A channel or device of this driver only ever holds the settings object this driver made
// for it.
ChannelSettings ChannelSettingsOf(CChannel* channel) {
  if (channel != nullptr) {
    if (auto* prop = static_cast<CModbusEthernetChannelProp*>(channel->GetCustomProp())) return prop->Get();
  }
  ChannelSettings settings;
  settings.Normalise();
  return settings;
}

Model ModelNamed(const WCHAR* name) {
  const int index = name != nullptr ? ModelIndex(name) : -1;
  return index < 0 ? Model::Modbus : static_cast<Model>(index);
}

Model ModelOf(CDevice* device) { return ModelNamed(device != nullptr ? device->GetModel() : nullptr); }

DeviceSettings DeviceSettingsOf(CDevice* device) {
  if (device != nullptr) {
    if (auto* prop = static_cast<CModbusEthernetDeviceProp*>(device->GetCustomProp())) return prop->Get();
  }
  DeviceSettings settings;
  settings.ApplyModelRules(ModelOf(device));
  return settings;
}

DeviceLink DeviceLinkOf(CDevice* device, Model model) {
  if (device != nullptr) {
    if (auto* prop = static_cast<CModbusEthernetDeviceProp*>(device->GetCustomProp())) return prop->Link(model);
  }
  return DeviceSettings{}.LinkFor(model);
}

const LocalHost& ThisComputer() {
  static const LocalHost local = FindThisComputer();
  return local;
}

}  // namespace nx::modbus_tcp
