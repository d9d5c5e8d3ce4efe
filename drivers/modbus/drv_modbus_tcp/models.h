// The models of the Modbus Ethernet driver and the kinds of device they make: a remote device
// reached over a socket, a local slave served from the driver's own memory map, or a mailbox
// whose holding registers remote masters write into.
#pragma once

#include <array>
#include <string_view>

#include "drivers/modbus/drv_modbus_tcp/device_id.h"

namespace nx::modbus_tcp {

enum class Model : int {
  Modbus = 0,
  Mailbox = 1,
  Instromet = 2,
  RoxarRfm = 3,
  FluentaFgm = 4,
};

inline constexpr std::array<std::u16string_view, 5> kModelNames{u"Modbus", u"Mailbox", u"Instromet", u"Roxar RFM",
                                                                u"Fluenta FGM"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());

// The model record's fixed values.
inline constexpr int kMaxDevicesPerChannel = 8192;
inline constexpr int kMaxInterRequestDelayMs = 30000;

// The index of the model whose name equals `name` in any case; -1 when none does.
int ModelIndex(std::u16string_view name);

// The models with a fixed register map (Instromet, Roxar RFM, Fluenta FGM).
bool IsRegisterMapModel(Model model);

enum class DeviceKind : int {
  Remote = 0,
  LocalSlave = 1,
  Mailbox = 2,
};

// A "Modbus" device whose ID names this computer is a local slave; "Mailbox" devices are
// mailboxes; everything else is remote.
DeviceKind KindOfDevice(Model model, const DeviceId& id, const LocalHost& local);

}  // namespace nx::modbus_tcp
