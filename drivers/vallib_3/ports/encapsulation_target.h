// Where the Ethernet encapsulation client sends: the address, port and protocol of a device
// (or of the channel itself), the connect time-out, and the channel's network adapter.
#pragma once

#include "platform/win/types.h"

class CChannel;
class CDevice;

// No address: no target, or no adapter (any local address).
inline constexpr DWORD kNoAddress = 0xFFFFFFFFu;

// A dotted address text as a 32-bit address in host byte order: digits build the current
// byte (modulo 256), any other character moves on to the next byte, most significant
// first; whatever follows the fourth byte is ignored. "255.255.255.255" gives kNoAddress.
DWORD ParseDottedAddress(const WCHAR* text);

struct EncapsulationTarget {
  DWORD address = kNoAddress;  // host byte order
  int port = 0;
  int protocol = 0;  // 0 UDP, otherwise TCP
  int connectTimeoutSeconds = 0;
  DWORD adapter = kNoAddress;  // as the system's address table gives it (network byte order)

  // The same address, port, protocol and adapter (the time-out aside).
  bool SameEndpoint(const EncapsulationTarget& other) const;
  bool IsUdp() const { return protocol == 0; }
};

// The target a device names, with the channel's adapter.
EncapsulationTarget TargetOfDevice(CDevice& device, CChannel& channel);
// The target the channel's own encapsulation settings name.
EncapsulationTarget TargetOfChannel(CChannel& channel);
