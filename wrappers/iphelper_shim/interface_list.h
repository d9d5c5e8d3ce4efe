// The computer's network interfaces and their IPv4 addresses, read from the system.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

namespace iphelper {

struct InterfaceAddress {
  DWORD address = 0;    // network byte order
  DWORD mask = 0;       // network byte order
  DWORD broadcast = 0;  // network byte order; 0 without one
  DWORD index = 0;
};

struct InterfaceInfo {
  std::string name;
  DWORD index = 0;
  bool loopback = false;
  bool up = false;
  bool running = false;
  std::vector<BYTE> linkAddress;
};

// Every IPv4 address, in the system's order; empty when the system cannot tell.
std::vector<InterfaceAddress> ListAddresses();

// The interface with that index; false when there is none.
bool FindInterface(DWORD index, InterfaceInfo& info);

}  // namespace iphelper
