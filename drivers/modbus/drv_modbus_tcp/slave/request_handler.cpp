/*
 * Turns one request PDU into a reply PDU along one of two routes, chosen per request by the mode
 * SlaveData is in. Memory-map requests go to the unit maps. Mailbox requests are first screened by
 * function, then decoded by modbus::Serve against a MailboxView, whose remembered failure decides
 * afterwards whether the reply stands, is replaced or also ends the connection.
 */
#include "drivers/modbus/drv_modbus_tcp/slave/request_handler.h"

#include "drivers/modbus/drv_modbus_tcp/slave/unit_map_serve.h"

namespace nx::modbus_slave {
namespace {

constexpr modbus::ServerLimits kMailboxLimits{
    .maxReadRegisters = 125,
    .maxWriteRegisters = 124,
    .countException = modbus::exception::kIllegalDataAddress,
    .zeroCountException = modbus::exception::kIllegalDataAddress,
};

// The requester's mailbox image as the request decoder sees it: holding registers only (the
// other functions never reach it). Remembers why a read or write failed.
class MailboxView final : public modbus::DataMap {
 public:
  MailboxView(MailboxTable& table, std::uint32_t peer, std::uint8_t unit)
      : m_table(table), m_peer(peer), m_unit(unit) {}

  // The sum is taken in 32 bits, so a start near 65535 cannot wrap round to a small number; a
  // range ending exactly at the limit passes.
  bool Contains(Table, std::uint32_t start, std::uint32_t count) const override {
    return start + count <= kMaxImageRegisters;
  }
  std::uint8_t ReadBits(Table, std::uint16_t, std::span<std::uint8_t>) override {
    return modbus::exception::kIllegalFunction;
  }
  std::uint8_t ReadRegisters(Table, std::uint16_t start, std::span<std::uint16_t> registers) override {
    // Keeps the table's code as well as returning it, so that HandleMailboxRequest can still tell
    // the cause once Serve has written its reply.
    return m_failure = m_table.Read(m_peer, m_unit, start, registers);
  }
  std::uint8_t WriteCoils(std::uint16_t, std::span<const std::uint8_t>) override {
    return modbus::exception::kIllegalFunction;
  }
  std::uint8_t WriteHoldingRegisters(std::uint16_t start, std::span<const std::uint16_t> registers) override {
    return m_failure = m_table.Write(m_peer, m_unit, start, registers);
  }

  std::uint8_t Failure() const { return m_failure; }

 private:
  MailboxTable& m_table;
  const std::uint32_t m_peer;
  const std::uint8_t m_unit;
  // Stays 0 when Serve never gets as far as the table.
  std::uint8_t m_failure = 0;
};

// Bytes 3 and 4 hold the register count: 10 00 05 00 00 writes 0 registers from address 5. The
// size test comes first because a shorter request has no such bytes.
bool IsMultipleWriteOfNothing(std::span<const std::uint8_t> request) {
  return request.size() >= 5 && request[0] == modbus::fc::kWriteMultipleRegisters && request[3] == 0 && request[4] == 0;
}

Answer HandleMailboxRequest(SlaveData& data, std::span<const std::uint8_t> request, std::uint32_t peer,
                            std::uint8_t unit, modbus::ReplyPdu& reply) {
  // Relies on HandleRequest having turned away an empty request.
  const std::uint8_t function = request[0];
  switch (function) {
    case modbus::fc::kReadHoldingRegisters:
    case modbus::fc::kWriteSingleRegister:
    case modbus::fc::kWriteMultipleRegisters:
    case modbus::fc::kDiagnostics:
      break;
    default:
      return {modbus::WriteExceptionReply(function, modbus::exception::kIllegalFunction, reply)};
  }
  // Has to come before Serve, where kMailboxLimits would give a zero count an illegal data address
  // instead of this exception and report.
  if (IsMultipleWriteOfNothing(request)) {
    data.Reports().UnsupportedRequest(peer);
    return {modbus::WriteExceptionReply(function, modbus::exception::kServerDeviceFailure, reply)};
  }
  MailboxView view(data.Mailboxes(), peer, unit);
  const std::size_t length = modbus::Serve(request, view, reply, kMailboxLimits);
  switch (view.Failure()) {
    // Overwrites the reply Serve left, so the master sees exception 4 before its connection is
    // closed.
    case kNotAMailboxDevice:
      data.Reports().UndefinedDevice(peer, unit);
      return {modbus::WriteExceptionReply(function, modbus::exception::kServerDeviceFailure, reply), true};
    // Only reported: Serve's reply stands and the connection stays open.
    case modbus::exception::kServerDeviceFailure:
      data.Reports().ImageAllocationFailed(peer);
      break;
    default:
      break;
  }
  return {length};
}

}  // namespace

Answer HandleRequest(SlaveData& data, std::span<const std::uint8_t> request, std::uint32_t peer, std::uint8_t unit,
                     DWORD now, modbus::ReplyPdu& reply) {
  if (request.empty()) return {};
  if (data.InMailboxMode()) return HandleMailboxRequest(data, request, peer, unit, reply);
  const std::size_t length = ServeFromUnitMap(data.Maps(), data.MapForMaster(unit), request, reply);
  // Recorded under the requested unit even when unit 0's map served it, and also after an
  // exception reply.
  data.Maps().SetAccessTime(unit, now);
  return {length};
}

}  // namespace nx::modbus_slave
