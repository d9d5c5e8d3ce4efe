// What the SNMP agents run as test peers share: their address as text, a free port to start
// one on, and the check that one is up.
#pragma once

#include <cstdint>
#include <string>

namespace nx::snmp_peers {

// "127.0.0.1" for 0x7F000001.
std::string DottedAddress(std::uint32_t address);
// A UDP port free on the address now (the agent binds it right after); 0 when none was found.
std::uint16_t FreeUdpPort(std::uint32_t address);
// The agent at `address`:`port` answers an SNMPv1 GET of sysUpTime.0 with the community
// within 200 ms.
bool AnswersGet(std::uint32_t address, std::uint16_t port, const std::string& community = "public");

}  // namespace nx::snmp_peers
