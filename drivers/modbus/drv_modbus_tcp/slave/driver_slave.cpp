#include "drivers/modbus/drv_modbus_tcp/slave/driver_slave.h"

#include <memory>
#include <optional>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/modbus/drv_modbus_tcp/device_context.h"
#include "drivers/modbus/drv_modbus_tcp/device_id.h"
#include "drivers/modbus/drv_modbus_tcp/global_settings.h"
#include "drivers/modbus/drv_modbus_tcp/models.h"
#include "drivers/modbus/drv_modbus_tcp/slave/local_slave_tags.h"
#include "drivers/modbus/drv_modbus_tcp/slave/slave_server.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/win/clock.h"

namespace nx::modbus_tcp {
namespace {

// The driver serves masters unless the registry turns its server off.
constexpr DWORD kEnableSlaveDefault = 1;

constexpr UINT kMsgSlaveStartFailed = 1502;
constexpr UINT kMsgUndefinedMailbox = 1504;
constexpr UINT kMsgUnsupportedMailboxRequest = 1505;
constexpr UINT kMsgMailboxAllocation = 1506;

std::u16string Widen(const std::string& text) { return {text.begin(), text.end()}; }

std::u16string DottedText(std::uint32_t address) {
  return Widen(std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xFF) + "." +
               std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF));
}

class LoggedReports final : public modbus_slave::MailboxReports {
 public:
  void UndefinedDevice(std::uint32_t address, std::uint8_t unit) override {
    FwLogMessage(kMsgUndefinedMailbox, DottedText(address).c_str(), static_cast<int>(unit));
  }
  void UnsupportedRequest(std::uint32_t address) override {
    FwLogMessage(kMsgUnsupportedMailboxRequest, DottedText(address).c_str());
  }
  void ImageAllocationFailed(std::uint32_t address) override {
    FwLogMessage(kMsgMailboxAllocation, DottedText(address).c_str());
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
  modbus_slave::SlaveServer server{[this](std::span<const std::uint8_t> request, std::uint32_t peer,
                                          std::uint8_t unit, modbus::ReplyPdu& reply) {
    return modbus_slave::HandleRequest(data, request, peer, unit, GetTickCount(), reply);
  }};
};

std::unique_ptr<DriverSlave> g_slave;

}  // namespace

void StartDriverSlave() {
  g_slave = std::make_unique<DriverSlave>();
  if (static_cast<int>(FwReadRegistryDword(u"EnableSlave", kEnableSlaveDefault)) <= 0) return;
  const ServerSettings settings = DriverGlobals().Get();
  const net::Protocol protocol = settings.protocol == ServerProtocol::Udp ? net::Protocol::Udp : net::Protocol::Tcp;
  if (settings.port > 0xFFFF || !g_slave->server.Start(protocol, static_cast<std::uint16_t>(settings.port))) {
    FwLogMessage(kMsgSlaveStartFailed);
  }
}

void StopDriverSlave() {
  if (g_slave) g_slave->server.Stop();
  g_slave.reset();
}

void NoteParsedTag(DeviceKind kind, CDevice* device) {
  const std::optional<DeviceId> id = IdOf(device);
  if (!g_slave || !id) return;
  if (kind == DeviceKind::LocalSlave) {
    g_slave->data.Maps().SetAccessTime(id->unit, GetTickCount());
  } else if (kind == DeviceKind::Mailbox && id->numeric) {
    // The image's key: the device's dotted address, a period and the unit.
    g_slave->data.AddMailboxDevice(id->host + u"." + Widen(std::to_string(id->unit)));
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

}  // namespace nx::modbus_tcp
