/*
 * Moves tag values between records and mailbox images. A read takes only the start and count from
 * its request PDU and copies the image's bytes out, while a write runs its PDU through the Modbus
 * server code against an ImageWindow over the registers concerned. The whole write, from fetching
 * the current value to checking the reply, happens inside the callback of UpdateImage and so under
 * the image's guard. An entry of -1 needs no test here, as the table refuses it.
 */
#include "drivers/modbus/drv_modbus_tcp/slave/mailbox_tags.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "drivers/kit/modbus_tcp/modbus_tcp_request.h"
#include "drivers/modbus/drv_modbus_tcp/decode.h"
#include "drivers/modbus/drv_modbus_tcp/request_pdu.h"
#include "drivers/modbus/drv_modbus_tcp/slave/local_slave_tags.h"
#include "drivers/modbus/drv_modbus_tcp/tag_fields.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "drivers/protocols/modbus/server.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus_tcp {
namespace {

using modbus::Table;

// The registers of an image that one tag write covers, as the request decoder sees them:
// holding registers only.
class ImageWindow final : public modbus::DataMap {
 public:
  // `start` is the image register that the first two bytes of `wire` hold. The bytes are borrowed,
  // so the window must not outlive the callback.
  ImageWindow(std::uint32_t start, std::span<std::uint8_t> wire) : m_start(start), m_wire(wire) {}

  // A window from 40 with 4 bytes covers registers 40 and 41: two registers from 40 end at 42 and
  // fit, two from 41 end at 43 and do not.
  bool Contains(Table table, std::uint32_t start, std::uint32_t count) const override {
    return table == Table::HoldingRegisters && start >= m_start && start + count <= m_start + m_wire.size() / 2;
  }
  std::uint8_t ReadBits(Table, std::uint16_t, std::span<std::uint8_t>) override {
    return modbus::exception::kIllegalFunction;
  }
  // Neither register method checks the range or takes a guard: the range must have passed
  // Contains, and UpdateImage holds the guard.
  std::uint8_t ReadRegisters(Table, std::uint16_t start, std::span<std::uint16_t> registers) override {
    for (std::size_t i = 0; i < registers.size(); ++i) {
      const std::size_t at = At(start, i);
      registers[i] = static_cast<std::uint16_t>(m_wire[at] << 8 | m_wire[at + 1]);
    }
    return 0;
  }
  std::uint8_t WriteCoils(std::uint16_t, std::span<const std::uint8_t>) override {
    return modbus::exception::kIllegalFunction;
  }
  std::uint8_t WriteHoldingRegisters(std::uint16_t start, std::span<const std::uint16_t> registers) override {
    for (std::size_t i = 0; i < registers.size(); ++i) {
      const std::size_t at = At(start, i);
      m_wire[at] = static_cast<std::uint8_t>(registers[i] >> 8);
      m_wire[at + 1] = static_cast<std::uint8_t>(registers[i]);
    }
    return 0;
  }

 private:
  // Byte offset within the window, not the image: with a window from 40, register 41 is at byte 2.
  // A start below the window would wrap around.
  std::size_t At(std::uint16_t start, std::size_t index) const { return 2 * (start - m_start + index); }

  const std::uint32_t m_start;
  const std::span<std::uint8_t> m_wire;
};

void Read(modbus_slave::MailboxTable& table, int entry, CScanTag& record) {
  const std::optional<modbus::Request> request = BuildReadRequest(record);
  const std::span<const std::uint8_t> pdu = request ? request->Pdu() : std::span<const std::uint8_t>();
  // A request that could not be built leaves an empty span, so this one test covers it as well as
  // a short PDU.
  if (pdu.size() < 5) {
    FwReadFailed(&record, false, false);
    return;
  }
  const auto start = static_cast<std::uint32_t>(pdu[1] << 8 | pdu[2]);
  std::vector<std::uint8_t> wire(2 * static_cast<std::size_t>(pdu[3] << 8 | pdu[4]));
  // The bytes are copied out under the guard and decoded after it is released, so decoding does
  // not hold up a master.
  if (!table.ReadImage(entry, start, wire) || !StoreReadData(record, wire, static_cast<BYTE*>(FwGetTagData(&record)))) {
    FwReadFailed(&record, false, false);
    return;
  }
  FwReadSucceeded(&record, true);
}

// The write of the record served from the image's registers it covers; a bit of a register
// written without a mask write takes the register's value first.
bool WriteInto(std::uint32_t start, std::span<std::uint8_t> wire, CScanTag& record) {
  std::optional<std::uint16_t> current;
  if (modbus::NeedsReadBeforeWrite(record)) {
    // Two bytes are certain to be there, because Write asks for at least one register.
    current = modbus::GetU16(std::span<const std::uint8_t, 2>(wire.first(2)), OrderOf(record));
  }
  const std::optional<modbus::Request> write = BuildWriteRequest(record, current);
  if (!write) return false;
  ImageWindow window(start, wire);
  modbus::ReplyPdu reply{};
  // Nothing goes on the wire: the request changes the image through the window, and the reply
  // serves only to tell whether it was accepted.
  const std::size_t length = modbus::Serve(write->Pdu(), window, reply);
  return modbus::CheckPdu(*write, std::span<const std::uint8_t>(reply).first(length)).cause == modbus::Cause::Ok;
}

void Write(modbus_slave::MailboxTable& table, int entry, CScanTag& record) {
  const TagFields& fields = FieldsOf(record);
  // Bytes are rounded up to whole registers: 4 bytes take 2 and 5 take 3. A size of 0 still takes
  // 1.
  const auto registers = static_cast<std::uint32_t>(std::max(1, (record.dataSize + 1) / 2));
  // The callback runs before UpdateImage returns, so capturing the locals by reference is sound.
  const bool written = table.UpdateImage(entry, fields.tcp.address, registers, [&](std::span<std::uint8_t> wire) {
    return WriteInto(fields.tcp.address, wire, record);
  });
  // False stands for an unknown entry, an image that cannot grow, a request that cannot be built
  // or a refused reply; all end as the same failed write.
  if (!written) {
    FailLocalRequest(record);
    return;
  }
  // Follows the success test, so a failed write does not reach this assignment.
  if (fields.writeOnly) record.value = record.writeValue;
  FwCompleteWrite(&record, true, false, kOwnWriteHandles, true);
}

}  // namespace

void ServeFromImage(modbus_slave::MailboxTable& table, int entry, CScanTag& record) {
  if (record.flags.writeRequest) {
    Write(table, entry, record);
  } else {
    Read(table, entry, record);
  }
}

}  // namespace nx::modbus_tcp
