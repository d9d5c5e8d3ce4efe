/*
 * Decodes each request and builds the reply by walking its bindings, with a callback choosing the
 * integer for each name. The fault methods reuse that builder on a finished answer: they decode
 * the frame, then encode it again with another ID, other values or fewer names. The value and the
 * served count are atomics, so a test can set the value while requests are being answered.
 */
#include "tests/sim/snmp/counting_snmp_agent.h"

#include <algorithm>
#include <functional>

#include "drivers/protocols/snmp_ber/snmp_message.h"
#include "tests/sim/snmp/snmp_agent_codec.h"

namespace nx::sim {
namespace {

using Arcs = std::vector<std::uint32_t>;

// A GetResponse like `message` (its version, community and names) with `requestId`, each name
// given the INTEGER `valueOf` says; the first `count` names only.
Bytes Response(const snmp::CSnmpMessage& message, std::uint32_t requestId, std::size_t count,
               const std::function<std::int32_t(const Arcs&)>& valueOf) {
  snmp::CSnmpMessage response(snmp::kGetResponse);
  response.SetVersion(message.Version());
  response.SetCommunity(message.Community());
  const std::vector<snmp::CSnmpVarBind>& bindings = message.Bindings();
  for (std::size_t i = 0; i < std::min(count, bindings.size()); ++i) {
    response.AddInteger(bindings[i].name, valueOf(bindings[i].name));
  }
  const std::span<const std::uint8_t> octets = response.Encode(requestId);
  return {octets.begin(), octets.end()};
}

bool Names(const Arcs& name, std::span<const std::uint32_t> wanted) {
  // Lengths are compared too, so a longer name that merely begins with the wanted one does not
  // match.
  return std::equal(name.begin(), name.end(), wanted.begin(), wanted.end());
}

}  // namespace

std::size_t CountingSnmpAgent::RequestLength(std::span<const std::uint8_t> input) const {
  return SnmpMessageLength(input);
}

Frames CountingSnmpAgent::Answer(std::span<const std::uint8_t> request) {
  snmp::CSnmpMessage message(request.data(), request.size());
  if (!message.Decode() || message.PduType() != snmp::kGetRequest) return {};
  // Counted only once the message has proved to be a GetRequest, so the first answer reads 1. One
  // count serves the whole answer: a counter named twice reads the same in both bindings.
  const std::int32_t served = ++m_served;
  const std::int32_t value = m_value.load();
  return {Response(message, message.RequestId(), message.Bindings().size(), [&](const Arcs& name) {
    if (Names(name, kValueName)) return value;
    return Names(name, kCounterName) ? served : 0;
  })};
}

bool CountingSnmpAgent::BreakCheck(Bytes& frame) const {
  // The short form of the outer length, as every answer here has it.
  if (frame.size() < 2 || frame[1] >= 0x7F) return false;
  ++frame[1];
  return true;
}

bool CountingSnmpAgent::ShiftSequence(Bytes& frame, int delta) const {
  snmp::CSnmpMessage message(frame.data(), frame.size());
  if (!message.Decode()) return false;
  // The addition is unsigned, so a negative delta steps back and wraps: ID 5 with -1 becomes 4, ID
  // 0 becomes 0xFFFFFFFF.
  frame = Response(message, message.RequestId() + static_cast<std::uint32_t>(delta), message.Bindings().size(),
                   [](const Arcs&) { return kPoisoned; });
  return true;
}

bool CountingSnmpAgent::ApplyOwnFault(int kind, int, std::span<const std::uint8_t>, Bytes& frame) const {
  snmp::CSnmpMessage message(frame.data(), frame.size());
  // An empty list is refused, as the count below would wrap; a single binding leaves an answer
  // with none.
  if (kind != kFewerBindings || !message.Decode() || message.Bindings().empty()) return false;
  const std::vector<snmp::CSnmpVarBind>& bindings = message.Bindings();
  frame = Response(message, message.RequestId(), bindings.size() - 1, [&](const Arcs& name) {
    // The search cannot miss, since Response asks only for names from this same list. A name
    // present twice gets the value of its first binding.
    const auto at = std::find_if(bindings.begin(), bindings.end(), [&](const auto& b) { return b.name == name; });
    return static_cast<std::int32_t>(at->integer);
  });
  return true;
}

}  // namespace nx::sim
