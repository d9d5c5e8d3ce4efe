/*
 * Picks the map for a master's request and switches the server to mailbox mode.
 */
#include "drivers/modbus/drv_modbus_tcp/slave/slave_data.h"

namespace nx::modbus_slave {

UnitMap& SlaveData::MapForMaster(std::uint8_t unit) {
  if (UnitMap* map = m_maps.Find(unit)) return *map;
  if (m_unitInUse && m_unitInUse(unit)) return m_maps.Allocate(unit);
  return m_maps.Allocate(0);
}

int SlaveData::AddMailboxDevice(std::u16string_view key) {
  // Set before the key is looked at, so even a refused key switches the mode.
  m_mailboxMode.store(true);
  return m_mailboxes.Add(key);
}

}  // namespace nx::modbus_slave
