// One echo of a ping device: up to its attempts on the kit's blocking request cycle (the
// calling thread's, whose stop ends the attempts), through the echo functions of the ICMP
// library the driver has loaded. A host counts as answering only when an echo returned a
// reply and the reply's status is IP_SUCCESS: no reply, and no attempt, are failures.
#pragma once

#include "drivers/kit/transport/blocking_request.h"
#include "platform/icmp/icmp.h"

namespace nx::ping {

inline constexpr const char kEchoData[] = "abcdefghijklmn";
inline constexpr WORD kEchoDataSize = 14;
inline constexpr DWORD kReplyAreaSize = 8220;
inline constexpr UCHAR kEchoTtl = 64;

struct IcmpFunctions {
  HANDLE (*createFile)() = nullptr;
  BOOL (*closeHandle)(HANDLE) = nullptr;
  DWORD (*sendEcho)(HANDLE, IPAddr, void*, WORD, IP_OPTION_INFORMATION*, void*, DWORD, DWORD) = nullptr;
};

struct EchoOutcome {
  bool answered = false;
  DWORD replies = 0;  // of the last attempt
  ULONG status = 0;   // of the first reply record; IP_REQ_TIMED_OUT when there is none
  ULONG roundTripMs = 0;
  USHORT dataSize = 0;
};

// `attempts`: the device's setting (none sends no echo); each echo waits `timeoutMs` itself.
EchoOutcome EchoHost(const IcmpFunctions& icmp, IPAddr address, int attempts, DWORD timeoutMs,
                     kit::BlockingRequest& request);

}  // namespace nx::ping
