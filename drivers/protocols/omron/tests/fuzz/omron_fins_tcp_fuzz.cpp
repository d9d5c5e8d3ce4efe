// Bytes from a FINS/TCP server read as one message: nothing read past it, a passing message's
// body inside it and of the length its header gives, and node numbers only from a node response.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/omron/fins_tcp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::omron;
  const std::span<const std::uint8_t> message(data, size);
  const FinsTcpRead read = ReadFinsTcp(message);
  const auto nodes = FinsTcpNodesOf(read);
  if (read.cause == FinsTcpCause::Short || read.cause == FinsTcpCause::NotFins ||
      read.cause == FinsTcpCause::WrongLength) {
    if (nodes || !read.body.empty()) std::abort();
    return 0;
  }
  if (read.body.data() != data + kFinsTcpHeaderBytes || read.body.size() != size - kFinsTcpHeaderBytes) std::abort();
  if (nodes && (read.cause != FinsTcpCause::Ok || read.command != kFinsTcpNodeResponse)) std::abort();
  // What a message reads as, written again, is the message.
  if (FinsTcpMessage(read.command, read.error, read.body) != FinsBytes(message.begin(), message.end())) std::abort();
  return 0;
}
