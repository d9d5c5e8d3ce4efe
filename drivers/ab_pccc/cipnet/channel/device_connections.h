// The controller connections of one channel, by connection key: each device has its own,
// named by the device's name and ID, except the devices behind one DH+ or ControlNet gateway
// address, which share the gateway's (the ID without its last "."-separated part). A device
// whose name or ID changed gets the connection of its new key; the old one, once no device
// uses it, is retired: it sends nothing more and is shut down with the table.
//
// The table belongs to the channel's request chain and is used under its lock, also on a
// connection's own socket thread, which is why a connection is never destroyed before the
// table is: its thread may be the caller. The table's end stops every socket thread within its
// bounds.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/ab_pccc/cipnet/channel/device_socket_host.h"
#include "drivers/ab_pccc/cipnet/settings/driver_services.h"
#include "drivers/ab_pccc/cipnet/transport/logix_socket.h"

class CChannel;
class CDevice;

namespace nx::cipnet {

// The originator vendor ID of every connection is this plus the device's model index.
inline constexpr std::uint16_t kVendorBase = 0x1000;

std::u16string ConnectionKey(int model, std::u16string_view deviceName, std::u16string_view deviceId);

// The settings of a connection to the device on the channel: its address and route, the
// device's connect time-out, inter-request delay and watchdog, the channel's adapter and the
// driver's registry values. Nothing when the device's ID gives no route.
std::optional<SocketSettings> SocketSettingsOf(CDevice& device, CChannel* channel, const DriverServices& services);

class DeviceConnections {
 public:
  DeviceConnections(CChannel* channel, const DriverServices& services) : m_channel(channel), m_services(services) {}

  // The device's connection, made when it has none; null when the device's ID gives no route.
  CVALSock* For(CDevice& device);
  // The host of the device's connection (made as For does); null when For gives none.
  DeviceSocketHost* HostFor(CDevice& device);
  std::size_t Count() const { return m_connections.size(); }
  // The project the device's connection uploaded last (none before the connection is made).
  DeviceSocketHost::UploadedProject UploadedFor(CDevice& device) const;

 private:
  struct Connection {
    std::unique_ptr<DeviceSocketHost> host;
    std::unique_ptr<CVALSock> socket;
  };
  void ForgetKeyOf(CDevice* device, const std::u16string& keep);

  CChannel* const m_channel;
  const DriverServices m_services;
  std::map<std::u16string, Connection> m_connections;
  std::vector<Connection> m_retired;
  std::map<CDevice*, std::u16string> m_keys;  // the key each device used last
};

}  // namespace nx::cipnet
