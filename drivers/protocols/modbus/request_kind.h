// The request kinds a Modbus TCP client socket frames: each names the shape of a request PDU,
// so that the client copies exactly the request's bytes behind the MBAP header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace nx::modbus {

enum class RequestKind : int {
  Read = 0,           // functions 1-4: function, start, count
  WriteMultiple = 1,  // functions 15, 16: function, address, count, byte count N, N bytes
  WriteCoil = 2,      // function 5: function, address, value
  MaskWrite = 3,      // function 22: function, address, AND mask, OR mask
  WriteRegister = 4,  // function 6: function, address, value
};

// The PDU bytes a request of `kind` takes from the start of `pdu`; 0 when `pdu` is shorter
// than its kind (and, for WriteMultiple, its byte count) says.
std::size_t RequestPduLength(RequestKind kind, std::span<const std::uint8_t> pdu);

}  // namespace nx::modbus
