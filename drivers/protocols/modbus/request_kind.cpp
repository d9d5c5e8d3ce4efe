#include "drivers/protocols/modbus/request_kind.h"

namespace nx::modbus {

std::size_t RequestPduLength(RequestKind kind, std::span<const std::uint8_t> pdu) {
  std::size_t length = 0;
  switch (kind) {
    case RequestKind::Read:
    case RequestKind::WriteCoil:
    case RequestKind::WriteRegister:
      length = 5;
      break;
    case RequestKind::MaskWrite:
      length = 7;
      break;
    case RequestKind::WriteMultiple:
      length = pdu.size() > 5 ? 6 + std::size_t{pdu[5]} : 6;
      break;
  }
  return pdu.size() >= length ? length : 0;
}

}  // namespace nx::modbus
