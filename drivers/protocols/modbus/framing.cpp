#include "drivers/protocols/modbus/framing.h"

namespace nx::modbus {

Verdict CheckReply(const Framing& framing, std::span<const std::uint8_t> adu, const AduHeader& sent,
                   const Request& request) {
  AduHeader received;
  std::span<const std::uint8_t> pdu;
  if (const Cause cause = framing.check(adu, received, pdu); cause != Cause::Ok) {
    return {.cause = cause};
  }
  if (framing.hasTransaction && received.transaction != sent.transaction) {
    return {.cause = Cause::WrongTransaction};
  }
  if (received.unit != sent.unit) return {.cause = Cause::WrongUnit};
  return CheckPdu(request, pdu);
}

}  // namespace nx::modbus
