#include "drivers/modbus/drv_modbus_tcp/slave/driver_slave.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/kit/settings/registry_switch.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/modbus/drv_modbus_tcp/device_context.h"
#include "drivers/modbus/drv_modbus_tcp/device_id.h"
#include "drivers/modbus/drv_modbus_tcp/device_target.h"
#include "drivers/modbus/drv_modbus_tcp/global_settings.h"
#include "drivers/modbus/drv_modbus_tcp/models.h"
#include "drivers/modbus/drv_modbus_tcp/slave/local_slave_tags.h"
#include "drivers/modbus/drv_modbus_tcp/slave/mailbox_tags.h"
#include "drivers/modbus/drv_modbus_tcp/slave/slave_server.h"
#include "drivers/modbus/drv_modbus_tcp/strings.h"
#include "drivers/modbus/drv_modbus_tcp/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/clock.h"

namespace nx::modbus_tcp {
namespace {

// The driver serves masters unless the registry turns its server off.
constexpr DWORD kEnableSlaveDefault = 1;

class LoggedReports final : public modbus_slave::MailboxReports {
 public:
  void UndefinedDevice(std::uint32_t address, std::uint8_t unit) override {
    FwLogMessage(strings::kUndefinedMailbox, kit::FormatIpv4(address).c_str(), static_cast<int>(unit));
  }
  void UnsupportedRequest(std::uint32_t address) override {
    FwLogMessage(strings::kUnsupportedMailboxRequest, kit::FormatIpv4(address).c_str());
  }
  void ImageAllocationFailed(std::uint32_t address) override {
    FwLogMessage(strings::kMailboxAllocation, kit::FormatIpv4(address).c_str());
  }
};

std::optional<DeviceId> IdOf(CDevice* device) {
  const WCHAR* text = device != nullptr ? device->GetStringId() : nullptr;
  return ParseDeviceId(text != nullptr ? text : u"");
}

// Whether a local slave device of any of the driver's channels serves the unit.
bool IsUnitInUse(std::uint8_t unit) {
  for (int c = 0; CChannel* channel = FwGetChannel(c); ++c) {
    for (int d = 0; CDevice* device = channel->GetDevice(d); ++d) {
      const std::optional<DeviceId> id = IdOf(device);
      if (id && id->unit == unit && KindOfDevice(ModelOf(device), *id, ThisComputer()) == DeviceKind::LocalSlave) {
        return true;
      }
    }
  }
  return false;
}

struct DriverSlave {
  LoggedReports reports;
  modbus_slave::SlaveData data{GetTickCount(), IsUnitInUse, reports};
  modbus_slave::SlaveServer server{
      [this](std::span<const std::uint8_t> request, std::uint32_t peer, std::uint8_t unit, modbus::ReplyPdu& reply) {
        return modbus_slave::HandleRequest(data, request, peer, unit, GetTickCount(), reply);
      }};
};

// Guards the slave's life and its server's start and stop: a worker's restart may meet the
// driver's start or stop. A worker's tick takes it under the channel table; the server's
// own locks and its threads' ends come after it.
sync::OrderedMutex g_lifecycle{sync::LockLevel::kDriverRegistry};
// Guards the slave's pointer for the notes of a unit's use, which come from a tag's parse
// (under the scan tag table) and from the configuration's ID checks at any time. Set and
// cleared under g_lifecycle; the slave is made and destroyed outside it.
sync::OrderedMutex g_slaveLock{sync::LockLevel::kDriverTagRegistry};
std::unique_ptr<DriverSlave> g_slave;

// Under g_lifecycle.
bool StartServer(const ServerSettings& settings) {
  const net::Protocol protocol = settings.protocol == ServerProtocol::Udp ? net::Protocol::Udp : net::Protocol::Tcp;
  return settings.port <= 0xFFFF && g_slave->server.Start(protocol, static_cast<std::uint16_t>(settings.port));
}

// The entry of a mailbox device's image; -1 while its ID names no address.
int MailboxEntryOf(modbus_slave::SlaveData& data, CDevice* device) {
  const std::optional<DeviceTarget> target = ResolveDeviceTarget(device);
  // A device without an address still has a tag, which turns the server to mailbox mode.
  return data.AddMailboxDevice(target ? TargetText(*target) : std::u16string());
}

}  // namespace

void StartDriverSlave() {
  std::lock_guard lock(g_lifecycle);
  auto made = std::make_unique<DriverSlave>();
  std::unique_ptr<DriverSlave> old;
  {
    std::lock_guard slave(g_slaveLock);
    old = std::exchange(g_slave, std::move(made));
  }
  old.reset();  // its server stops before the new one takes the port
  if (!nx::kit::RegistrySwitch(u"EnableSlave", kEnableSlaveDefault)) return;
  if (!StartServer(DriverGlobals().Get())) FwLogMessage(strings::kSlaveStartFailed);
}

void StopDriverSlave() {
  std::lock_guard lock(g_lifecycle);
  std::unique_ptr<DriverSlave> stopped;
  {
    std::lock_guard slave(g_slaveLock);
    stopped = std::move(g_slave);
  }
  stopped.reset();  // stops the server and joins its threads
}

void RestartSlaveServer() {
  std::lock_guard lock(g_lifecycle);
  if (!g_slave) return;
  // Stopping joins every thread of the server, so it cannot fail.
  g_slave->server.Stop();
  FwLogMessage(strings::kServerStopping);
  const ServerSettings settings = DriverGlobals().Get();
  if (StartServer(settings)) {
    FwLogMessage(strings::kServerStarting, settings.protocol == ServerProtocol::Udp ? u"UDP" : u"TCP",
                 static_cast<int>(settings.port));
  } else {
    FwLogMessage(strings::kSlaveStartFailed);
  }
}

// Also called from the server's threads when a device's ID changes, whether or not the driver
// runs.
void NoteUnitAccess(std::uint8_t unit) {
  std::lock_guard lock(g_slaveLock);
  if (g_slave) g_slave->data.Maps().SetAccessTime(unit, GetTickCount());
}

void NoteParsedTag(CScanTag& record) {
  if (!g_slave) return;
  TagFields& fields = FieldsOf(record);
  if (fields.kind == DeviceKind::LocalSlave) {
    if (const std::optional<DeviceId> id = IdOf(record.device)) NoteUnitAccess(id->unit);
  } else if (fields.kind == DeviceKind::Mailbox) {
    fields.mailboxEntry = MailboxEntryOf(g_slave->data, record.device);
  }
}

void ServeLocalSlaveTag(CScanTag& record) {
  const std::optional<DeviceId> id = IdOf(record.device);
  if (!g_slave || !id) {
    FailLocalRequest(record);
    return;
  }
  ServeFromUnit(g_slave->data.Maps(), id->unit, record);
}

void ServeMailboxTag(CScanTag& record) {
  if (!g_slave) {
    FailLocalRequest(record);
    return;
  }
  // A device whose host did not resolve when its tag was parsed gets another chance.
  TagFields& fields = FieldsOf(record);
  if (fields.mailboxEntry < 0) fields.mailboxEntry = MailboxEntryOf(g_slave->data, record.device);
  ServeFromImage(g_slave->data.Mailboxes(), fields.mailboxEntry, record);
}

}  // namespace nx::modbus_tcp
