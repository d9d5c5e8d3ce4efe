// Everything the driver's Modbus server answers from: the unit memory maps, the mailbox images,
// and the mode that chooses between them (memory-map mode from the start, mailbox mode for the
// rest of the run once a mailbox device has a tag).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

#include "drivers/modbus/drv_modbus_tcp/slave/mailbox_table.h"
#include "drivers/modbus/drv_modbus_tcp/slave/unit_maps.h"

namespace nx::modbus_slave {

// The reports of mailbox requests that cannot be served; addresses in host byte order.
class MailboxReports {
 public:
  virtual ~MailboxReports() = default;
  virtual void UndefinedDevice(std::uint32_t address, std::uint8_t unit) = 0;
  virtual void UnsupportedRequest(std::uint32_t address) = 0;
  virtual void ImageAllocationFailed(std::uint32_t address) = 0;
};

// True when a local slave device of the driver serves that unit.
using UnitInUse = std::function<bool(std::uint8_t unit)>;

class SlaveData {
 public:
  SlaveData(DWORD startTick, UnitInUse unitInUse, MailboxReports& reports)
      : m_maps(startTick), m_unitInUse(std::move(unitInUse)), m_reports(reports) {}

  UnitMaps& Maps() { return m_maps; }
  MailboxTable& Mailboxes() { return m_mailboxes; }
  MailboxReports& Reports() { return m_reports; }

  // The map a master's request for `unit` is served from: the unit's own once it has one or a
  // local slave device uses the unit, otherwise unit 0's.
  UnitMap& MapForMaster(std::uint8_t unit);

  // Switches to mailbox mode and registers a mailbox device by its target text (see
  // MailboxTable::Add); the entry, or -1 when the text is no key.
  int AddMailboxDevice(std::u16string_view key);
  bool InMailboxMode() const { return m_mailboxMode.load(); }

 private:
  UnitMaps m_maps;
  MailboxTable m_mailboxes;
  UnitInUse m_unitInUse;
  MailboxReports& m_reports;
  std::atomic<bool> m_mailboxMode{false};
};

}  // namespace nx::modbus_slave
