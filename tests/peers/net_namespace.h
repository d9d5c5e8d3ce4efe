// A private network for tests whose peer must not sit on loopback: the test process moves
// into a network namespace of its own and gives its loopback interface an extra address.
#pragma once

#include <cstdint>
#include <string>

namespace nx::modbus_tcp::test {

// The address the peers listen on, and the dotted text of it.
inline constexpr const char* kPeerAddressText = "10.77.0.2";
// The same as a number, for the simulators' servers and the platform's sockets.
inline constexpr std::uint32_t kPeerAddress = 0x0A4D0002;
inline constexpr const char16_t* kPeerDeviceId = u"<10.77.0.2>.1";
// Not 502: the driver's own Modbus server listens there on every address.
inline constexpr int kPeerPort = 15020;

// Enters the namespace once per process; false, with the reason, where the machine refuses.
bool EnterPrivateNetwork(std::string& reason);

// Inside the namespace: a veth pair `name` and `name`p, both up, with `cidr` (for example
// "192.168.1.20/24") on `name`, so that the namespace has an adapter with a subnet and a
// broadcast address. False, with the reason, where it cannot be made.
bool AddVethPair(const std::string& name, const std::string& cidr, std::string& reason);

}  // namespace nx::modbus_tcp::test
