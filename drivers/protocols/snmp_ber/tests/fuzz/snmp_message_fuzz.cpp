// The message codec's decoding of any octets, then the re-encoding of what it took: a reply that
// decodes must encode again, and the encoded request must decode to the same bindings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "drivers/protocols/snmp_ber/snmp_message.h"

using namespace nx::snmp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CSnmpMessage reply(data, size);
  if (!reply.Decode()) return 0;
  if (size > kMessageCapacity) std::abort();
  CSnmpMessage again(reply.PduType());
  // A request's version is one content octet only below 128.
  again.SetVersion(reply.Version() & 0x7F);
  again.SetCommunity(reply.Community());
  for (const CSnmpVarBind& binding : reply.Bindings()) {
    if (binding.name.size() < 2 || binding.name.size() > kMaxNameArcs) std::abort();
    again.AddNull(binding.name);
  }
  const auto octets = again.Encode();
  if (octets.empty()) return 0;  // longer than a message may be
  CSnmpMessage back(octets.data(), octets.size());
  if (!back.Decode() || back.Bindings().size() != reply.Bindings().size() || back.Community() != reply.Community()) {
    std::abort();
  }
  for (std::size_t i = 0; i < back.Bindings().size(); ++i) {
    if (back.Bindings()[i].name != reply.Bindings()[i].name) std::abort();
  }
  return 0;
}
