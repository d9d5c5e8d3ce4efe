/*
 * Gives the agent classes their start-up helpers: address formatting, a port search and a
 * readiness check. An agent takes a port from FreeUdpPort, starts its process there and calls
 * AnswersGet repeatedly until it returns true. Each call uses a socket of its own and keeps no
 * state.
 */
#include "tests/peers/snmp_agent_probe.h"

#include <array>
#include <chrono>
#include <vector>

#include "platform/net/socket.h"

namespace nx::snmp_peers {
namespace {

// An SNMPv1 GET of sysUpTime.0 with the community (of fewer than 96 characters).
std::vector<std::uint8_t> GetUpTime(const std::string& community) {
  constexpr std::array<std::uint8_t, 27> kPdu{0xA0, 0x19, 0x02, 0x01, 0x01, 0x02, 0x01, 0x00, 0x02,
                                              0x01, 0x00, 0x30, 0x0E, 0x30, 0x0C, 0x06, 0x08, 0x2B,
                                              0x06, 0x01, 0x02, 0x01, 0x01, 0x03, 0x00, 0x05, 0x00};
  // SEQUENCE { INTEGER version 0, OCTET STRING community, the PDU }.
  const auto size = [](std::size_t bytes) { return static_cast<std::uint8_t>(bytes); };
  // The 5 counts three bytes of version and two for the community's tag and length. "public" gives
  // 5 + 6 + 27 = 38; 95 characters give 127, the largest length that fits BER's one-byte form.
  std::vector<std::uint8_t> message{0x30, size(5 + community.size() + kPdu.size()), 0x02, 0x01, 0x00, 0x04};
  message.push_back(size(community.size()));
  message.insert(message.end(), community.begin(), community.end());
  message.insert(message.end(), kPdu.begin(), kPdu.end());
  return message;
}

}  // namespace

std::string DottedAddress(std::uint32_t address) {
  // Shifts bind tighter than &, so each byte is moved down before it is masked: 0x0A4D0002 gives
  // 10.77.0.2.
  return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xFF) + "." +
         std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF);
}

std::uint16_t FreeUdpPort(std::uint32_t address) {
  net::Socket probe;
  net::Endpoint local;
  if (net::Socket::Create(net::Protocol::Udp, probe) != 0 || probe.Bind({address, 0}) != 0 ||
      probe.LocalEndpoint(local) != 0) {
    return 0;
  }
  return local.port;
}

bool AnswersGet(std::uint32_t address, std::uint16_t port, const std::string& community) {
  net::Socket socket;
  if (net::Socket::Create(net::Protocol::Udp, socket) != 0) return false;
  std::size_t sent = 0;
  const std::vector<std::uint8_t> request = GetUpTime(community);
  if (socket.SendTo({address, port}, request.data(), request.size(), sent) != 0) return false;
  std::array<std::uint8_t, 512> reply{};
  std::size_t received = 0;
  net::Endpoint from;
  // A first byte of 0x30, the tag of a SEQUENCE, is enough: neither the sender nor the error
  // status is checked, so an error reply also counts as an answer.
  return socket.ReceiveFrom(reply.data(), reply.size(), received, from, std::chrono::milliseconds(200), nullptr) == 0 &&
         received > 0 && reply[0] == 0x30;
}

}  // namespace nx::snmp_peers
