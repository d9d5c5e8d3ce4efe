// The computer's network interfaces and their IPv4 addresses, read from the system.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

namespace nx::net {

struct InterfaceFlags {
  bool loopback = false;
  bool up = false;
  bool running = false;
};

// One IPv4 address of an interface. Addresses are in network byte order.
struct IPv4Interface {
  std::string name;
  DWORD index = 0;
  DWORD address = 0;
  DWORD mask = 0;
  DWORD broadcast = 0;  // 0 without one
  InterfaceFlags flags;
};

// One interface with its link-layer (hardware) address; empty where it has none.
struct LinkInterface {
  std::string name;
  DWORD index = 0;
  InterfaceFlags flags;
  std::vector<BYTE> linkAddress;
};

// Every IPv4 address, in the system's order; empty when the system cannot tell.
std::vector<IPv4Interface> ListIPv4Interfaces();

// The interface with that index; false when there is none.
bool FindInterface(DWORD index, LinkInterface& info);

}  // namespace nx::net
