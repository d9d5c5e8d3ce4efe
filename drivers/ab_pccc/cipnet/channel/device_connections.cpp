/*
 * Finds or builds the connection of a device: a text key from its model, name and ID, then
 * settings from its ID and properties, then a host and a socket stored under the key. One map
 * leads from device to key and another from key to connection, and For keeps the two in step.
 * HostFor goes through For, while UploadedFor only looks. No method here takes a lock, so the
 * caller must hold the one that guards the table.
 */
#include "drivers/ab_pccc/cipnet/channel/device_connections.h"

#include <algorithm>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/ab_pccc/cipnet/settings/device_id.h"
#include "drivers/ab_pccc/cipnet/settings/device_prop.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/transport/connection_options.h"

namespace nx::cipnet {
namespace {

std::u16string_view TextOf(const WCHAR* text) { return text != nullptr ? std::u16string_view(text) : u""; }

// A device without a model gives -1, which SocketSettingsOf turns into no settings.
int ModelOf(CDevice& device) { return device.GetModel() != nullptr ? ModelIndex(device.GetModel()) : -1; }

// An IPv4 address (first octet in the high byte) as dotted decimal text.
std::string DottedAddress(std::uint32_t address) {
  // Each shift brings one octet to the bottom and the mask removes those above it; the first octet
  // has none above and needs no mask.
  return std::to_string(address >> 24) + '.' + std::to_string((address >> 16) & 0xFF) + '.' +
         std::to_string((address >> 8) & 0xFF) + '.' + std::to_string(address & 0xFF);
}

}  // namespace

std::u16string ConnectionKey(int model, std::u16string_view deviceName, std::u16string_view deviceId) {
  if (IsGatewayModel(model)) {
    // IDs "gate.1.4" and "gate.1.5" both give "gate.1" and so share a connection. An ID without a
    // dot is used whole.
    const std::size_t dot = deviceId.rfind(u'.');
    return std::u16string(dot == std::u16string_view::npos ? deviceId : deviceId.substr(0, dot));
  }
  std::u16string key(deviceName);
  key += u':';
  key += deviceId;
  return key;
}

std::optional<SocketSettings> SocketSettingsOf(CDevice& device, CChannel* channel, const DriverServices& services) {
  const int model = ModelOf(device);
  if (model < 0) return std::nullopt;
  const DeviceRoute route = BuildPortSegment(model, TextOf(device.GetStringId()));
  if (!route.valid) return std::nullopt;
  // Null when the device has no custom properties or they are of another type; the port, watchdog
  // and protocol then come from the defaults.
  auto* prop = dynamic_cast<CLogixDeviceProp*>(device.GetCustomProp());
  const LogixDeviceSettings defaults;
  const ConnectionOptions options = ReadConnectionOptions(model, services);

  SocketSettings settings;
  settings.model = model;
  // Stays 0 without a channel, and 0 is passed on as no chosen adapter.
  DWORD adapter = 0;
  if (channel != nullptr) channel->GetNetworkAdapterInfo(&adapter);
  const int port =
      prop != nullptr ? prop->GetPort() : (IsLogixModel(model) ? defaults.logixPort : defaults.gatewayPort);
  settings.peer = {.remote = {route.address, static_cast<std::uint16_t>(port)},
                   .adapter = adapter == 0 ? kit::kNoAdapter : adapter};
  // Seconds become milliseconds, with at least one second: 0 gives 1000 and 5 gives 5000. The
  // delay below is held at 0 or more, because a negative value would turn into a huge DWORD.
  settings.connectTimeoutMs = static_cast<DWORD>(std::max(device.GetConnectTimeout(), 1)) * 1000;
  settings.interRequestDelayMs = static_cast<DWORD>(std::max(device.GetInterRequestDelayMS(), 0));
  settings.watchdogSeconds =
      prop != nullptr ? static_cast<std::uint32_t>(prop->GetInactivityWatchdog()) : defaults.watchdog;
  settings.hardClose = options.hardClose;
  settings.vendorBase = kVendorBase;
  // A device addressed physically reads its controller's project on every new session.
  settings.uploadsProject =
      IsLogixModel(model) && (prop != nullptr ? prop->GetProtocolType() : static_cast<int>(defaults.protocol)) != 0;
  if (IsEniPcccModel(model)) settings.eniAddress = DottedAddress(route.address);
  // The multiplier is worked out from watchdogSeconds, so this must come after that field is set.
  settings.frames = {.model = model,
                     .route = route.route,
                     .dhPlusInstance = route.gatewayChannel,
                     .controlNetConnectionPoint = options.controlNetConnectionPoint,
                     .timeoutMultiplier = static_cast<std::uint8_t>(
                         TimeoutMultiplierCode(settings.watchdogSeconds, ForwardOpenRpi(model)))};
  return settings;
}

DeviceSocketHost* DeviceConnections::HostFor(CDevice& device) {
  // For is called first for its effect: once it succeeds, the device has a key and the key a
  // connection, so neither at() below can throw.
  if (For(device) == nullptr) return nullptr;
  return m_connections.at(m_keys.at(&device)).host.get();
}

CVALSock* DeviceConnections::For(CDevice& device) {
  const std::u16string key = ConnectionKey(ModelOf(device), TextOf(device.GetName()), TextOf(device.GetStringId()));
  auto found = m_connections.find(key);
  if (found == m_connections.end()) {
    const std::optional<SocketSettings> settings = SocketSettingsOf(device, m_channel, m_services);
    // Returning here leaves both maps untouched, so a device whose new ID gives no route still has
    // its former key.
    if (!settings) return nullptr;
    Connection connection;
    connection.host = std::make_unique<DeviceSocketHost>(m_channel, &device);
    // The socket is given a reference to the host, so the host is made first. Moving the
    // Connection into the map moves only the pointers, and the host keeps its address.
    connection.socket = std::make_unique<CVALSock>(*connection.host, *settings);
    found = m_connections.emplace(key, std::move(connection)).first;
  }
  // Must run before the new key is stored, as it needs the old one. Erasing another entry of a
  // std::map leaves found valid.
  ForgetKeyOf(&device, key);
  m_keys[&device] = key;
  // Devices behind one gateway share a host, so it is pointed at the asking device on every call.
  found->second.host->SetDevice(&device);
  return found->second.socket.get();
}

DeviceSocketHost::UploadedProject DeviceConnections::UploadedFor(CDevice& device) const {
  const auto key = m_keys.find(&device);
  if (key == m_keys.end()) return {};
  const auto found = m_connections.find(key->second);
  return found != m_connections.end() ? found->second.host->Uploaded() : DeviceSocketHost::UploadedProject{};
}

void DeviceConnections::ForgetKeyOf(CDevice* device, const std::u16string& keep) {
  const auto last = m_keys.find(device);
  if (last == m_keys.end() || last->second == keep) return;
  // Copied because the erase below destroys the string in the map. The device's entry goes first,
  // so the search for other users does not count the device itself.
  const std::u16string old = last->second;
  m_keys.erase(last);
  const bool used = std::any_of(m_keys.begin(), m_keys.end(), [&](const auto& entry) { return entry.second == old; });
  if (used) return;
  const auto retired = m_connections.find(old);
  if (retired == m_connections.end()) return;
  // The host and socket live on in m_retired; the erase then removes only an emptied entry.
  m_retired.push_back(std::move(retired->second));
  m_connections.erase(retired);
}

}  // namespace nx::cipnet
