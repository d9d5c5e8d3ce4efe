// Whole frames as a target or a client receives them: the encapsulation header, the common
// packet format, the CIP reply head and the Connection Manager's requests and replies inside.
// A frame that decodes encodes back to the same bytes, and so does its packet.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/protocols/enip/cip_reply.h"
#include "drivers/protocols/enip/connection_manager.h"
#include "drivers/protocols/enip/cpf.h"
#include "drivers/protocols/enip/encapsulation.h"

namespace {

using nx::enip::CpfError;

void Message(std::span<const std::uint8_t> cip) {
  nx::enip::CipReply reply;
  if (nx::enip::DecodeCipReply(cip, reply)) {
    nx::enip::ForwardOpenReply open;
    nx::enip::ConnectionTriple triple;
    nx::enip::DecodeForwardOpenReply(reply.data, open);
    nx::enip::DecodeForwardCloseReply(reply.data, triple);
  }
  nx::enip::ConnectionRequest request;
  nx::enip::DecodeConnectionRequest(cip, request);
  if (cip.size() > 6) {
    nx::enip::UnconnectedSendRequest send;
    nx::enip::DecodeUnconnectedSend(cip.subspan(6), send);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> frame(data, size);
  nx::enip::EncapFrame encap;
  if (nx::enip::DecodeEncapFrame(frame, encap) != nx::enip::EncapError::Ok) return 0;
  std::vector<std::uint8_t> again;
  if (nx::enip::EncodeEncapFrame(again, encap.header, encap.body) != nx::enip::EncapError::Ok) __builtin_trap();
  if (again != std::vector<std::uint8_t>(frame.begin(), frame.end())) __builtin_trap();
  nx::enip::RegisterSessionData session;
  nx::enip::DecodeRegisterSessionData(encap.body, session);

  nx::enip::CpfPacket packet;
  if (nx::enip::DecodeCpf(encap.body, packet) != CpfError::Ok) return 0;
  if (packet.interfaceHandle == 0) {
    std::vector<std::uint8_t> body;
    nx::enip::AppendCpf(body, packet.timeout, packet.items);
    if (body != std::vector<std::uint8_t>(encap.body.begin(), encap.body.end())) __builtin_trap();
  }
  std::span<const std::uint8_t> cip;
  if (nx::enip::UnconnectedMessage(packet, cip) == CpfError::Ok) Message(cip);
  nx::enip::ConnectedMessage connected;
  if (nx::enip::ConnectedMessageOf(packet, connected) == CpfError::Ok) Message(connected.cip);
  return 0;
}
