#include "drivers/modbus/drv_modbus_tcp/slave/slave_data.h"

namespace nx::modbus_slave {

UnitMap& SlaveData::MapForMaster(std::uint8_t unit) {
  if (UnitMap* map = maps_.Find(unit)) return *map;
  if (unitInUse_ && unitInUse_(unit)) return maps_.Allocate(unit);
  return maps_.Allocate(0);
}

int SlaveData::AddMailboxDevice(std::u16string_view key) {
  mailboxMode_.store(true);
  return mailboxes_.Add(key);
}

}  // namespace nx::modbus_slave
