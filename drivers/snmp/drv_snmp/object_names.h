// The per-port object names of the built-in device templates: objects read once per switch
// port, and the medium attachment unit (MAU) objects read once per port's first MAU. Tag
// generation chooses a generated address's instance suffix by them.
#pragma once

#include <string_view>

namespace nx::snmp {

// Exact, case-sensitive membership of the port objects (instance ".<port>").
bool IsPortIndexedObject(std::u16string_view name);
// Exact, case-sensitive membership of the MAU objects (instance ".<port>.1").
bool IsMauIndexedObject(std::u16string_view name);

}  // namespace nx::snmp
