// Decodes one request PDU from a remote master and answers it: from the unit memory maps in
// memory-map mode, from the requester's mailbox image in mailbox mode. Every length and count
// is checked before data is touched; a bad request gets an exception reply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/modbus/drv_modbus_tcp/slave/slave_data.h"
#include "drivers/protocols/modbus/server.h"

namespace nx::modbus_slave {

struct Answer {
  std::size_t length = 0;        // of the reply PDU; 0: nothing to send
  bool closeConnection = false;  // the requester is no mailbox device: close after the reply
};

// `peer` is the requester's IPv4 address in host byte order, `unit` the request's unit
// identifier. In memory-map mode the unit's last-access time becomes `now`.
Answer HandleRequest(SlaveData& data, std::span<const std::uint8_t> request, std::uint32_t peer, std::uint8_t unit,
                     DWORD now, modbus::ReplyPdu& reply);

}  // namespace nx::modbus_slave
