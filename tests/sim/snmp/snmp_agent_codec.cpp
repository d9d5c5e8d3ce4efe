/*
 * Reads the version, community and ID from a request and builds a whole new message around them,
 * from the innermost element outwards, because each BER header states the length of its content.
 * The settings are atomics read while answering, so a test can change them between requests.
 * Shifting the sequence goes through the same reader and builder as answering.
 */
#include "tests/sim/snmp/snmp_agent_codec.h"

#include <algorithm>

#include "drivers/protocols/snmp_ber/ber.h"
#include "drivers/protocols/snmp_ber/snmp_message.h"
#include "platform/bytes/byte_reader.h"

namespace nx::sim {
// The GetResponse, built with the BER primitives (the message codec's Encode would draw from
// the process's request-ID counter, which the discovery under test counts on).
Bytes SnmpAgentCodec::Response(const Bytes& version, const Bytes& community, std::uint32_t requestId) const {
  const std::uint32_t sysDescr[] = {1, 3, 6, 1, 2, 1, 1, 1, 0};
  const std::size_t octets = valueOctets.load();
  const Bytes text = octets == 0 ? Bytes{'f', 'a', 'k', 'e', ' ', 'a', 'g', 'e', 'n', 't'} : Bytes(octets, 'x');
  Bytes name;
  ber::AppendObjectIdContent(name, sysDescr);
  Bytes binding;
  ber::AppendElement(binding, ber::kObjectId, name);
  ber::AppendElement(binding, ber::kOctetString, text);
  Bytes list;
  // A setting of 0 still gives one binding.
  for (std::size_t i = 0; i < std::max<std::size_t>(bindingCopies.load(), 1); ++i) {
    ber::AppendElement(list, ber::kSequence, binding);
  }
  Bytes pdu;
  // The order is fixed by the protocol: request ID, error status, error index, then the bindings.
  // Both zeros report no error.
  ber::AppendUnsigned(pdu, ber::kInteger, requestId);
  ber::AppendUnsigned(pdu, ber::kInteger, 0);
  ber::AppendUnsigned(pdu, ber::kInteger, 0);
  Bytes bindings;
  ber::AppendElement(bindings, ber::kSequence, list);
  pdu.insert(pdu.end(), bindings.begin(), bindings.end());
  Bytes message;
  // The version is written as the content octets it came in, which lets Answer pass a two-octet
  // form.
  ber::AppendElement(message, ber::kInteger, version);
  ber::AppendElement(message, ber::kOctetString, community);
  ber::AppendElement(message, 0xA2, pdu);
  Bytes whole;
  ber::AppendElement(whole, ber::kSequence, message);
  return whole;
}

SnmpRequestSeen ReadSnmpRequest(std::span<const std::uint8_t> request) {
  // The PDU type is not looked at, so this reads a finished answer for ShiftSequence as well as a
  // request.
  nx::snmp::CSnmpMessage message(request.data(), request.size());
  SnmpRequestSeen seen;
  if (!message.Decode()) return seen;
  seen.decoded = true;
  seen.version = message.Version();
  seen.community = message.Community();
  seen.requestId = message.RequestId();
  return seen;
}

std::size_t SnmpAgentCodec::RequestLength(std::span<const std::uint8_t> input) const {
  return SnmpMessageLength(input);
}

std::size_t SnmpMessageLength(std::span<const std::uint8_t> input) {
  bytes::ByteReader in(input);
  std::uint8_t tag = 0;
  std::size_t length = 0;
  if (!ber::ReadHeader(in, tag, length)) return 0;
  // The stated length leaves out the header, so its octets are added: a two-octet header stating
  // 42 makes 44, and 43 octets of input still give 0.
  const std::size_t total = in.position() + length;
  return input.size() >= total ? total : 0;
}

Frames SnmpAgentCodec::Answer(std::span<const std::uint8_t> request) {
  const SnmpRequestSeen seen = ReadSnmpRequest(request);
  // Read once, so that a change made meanwhile cannot mix two kinds of reply in one answer.
  const Reply how = reply.load();
  // SNMPv1 carries version 0 on the wire.
  if (!seen.decoded || how == Reply::Silent || (v1Only.load() && seen.version != 0)) return {};
  // Version 1 becomes 00 01: the same number with a needless leading octet.
  const Bytes version = how == Reply::TwoOctetVersion ? Bytes{0x00, static_cast<std::uint8_t>(seen.version)}
                                                      : Bytes{static_cast<std::uint8_t>(seen.version)};
  Bytes answer = Response(version, seen.community, how == Reply::WrongId ? seen.requestId + 1 : seen.requestId);
  // Changed after encoding, so just the tag is wrong and the lengths still fit.
  if (how == Reply::NotASequence) answer[0] = 0x31;
  return {answer};
}

bool SnmpAgentCodec::ShiftSequence(Bytes& frame, int delta) const {
  const SnmpRequestSeen seen = ReadSnmpRequest(frame);
  if (!seen.decoded) return false;
  // Built anew because the ID may need more octets: 127 fits in one, 128 takes two, and the
  // enclosing lengths grow with it. Text size and binding copies follow the settings at this
  // moment.
  frame = Response({static_cast<std::uint8_t>(seen.version)}, seen.community,
                   seen.requestId + static_cast<std::uint32_t>(delta));
  return true;
}

}  // namespace nx::sim
