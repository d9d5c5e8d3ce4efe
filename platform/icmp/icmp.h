// ICMP echo in the shape of the system's echo helper: a handle, and an echo that waits for its
// reply. The echo goes over an ICMP datagram socket where net.ipv4.ping_group_range admits the
// process's group, else over a raw socket (which needs CAP_NET_RAW).
//
// IcmpSendEcho returns the number of replies in the reply buffer (0 or 1). The reply record's
// Status is IP_SUCCESS, IP_REQ_TIMED_OUT (no reply within the time-out) or
// IP_DEST_HOST_UNREACHABLE (no route, or the network said so); on 0 replies GetLastError gives
// the status or the reason the echo was not sent.
#pragma once

#include "platform/win/types.h"

using IPAddr = ULONG;  // network byte order

inline constexpr ULONG IP_SUCCESS = 0;
inline constexpr ULONG IP_BUF_TOO_SMALL = 11001;
inline constexpr ULONG IP_DEST_HOST_UNREACHABLE = 11003;
inline constexpr ULONG IP_REQ_TIMED_OUT = 11010;
inline constexpr ULONG IP_GENERAL_FAILURE = 11050;

struct IP_OPTION_INFORMATION {
  UCHAR Ttl;
  UCHAR Tos;
  UCHAR Flags;
  UCHAR OptionsSize;
  UCHAR* OptionsData;
};

struct ICMP_ECHO_REPLY {
  IPAddr Address;
  ULONG Status;
  ULONG RoundTripTime;  // milliseconds
  USHORT DataSize;
  USHORT Reserved;
  void* Data;
  IP_OPTION_INFORMATION Options;
};

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

// With C linkage: icmp.dll exports them by these names.
extern "C" {

// INVALID_HANDLE_VALUE when no socket can be had (GetLastError says why).
HANDLE IcmpCreateFile();
BOOL IcmpCloseHandle(HANDLE handle);
// The reply buffer holds the reply record and then the echoed data: at least
// sizeof(ICMP_ECHO_REPLY) + requestSize + 8 bytes. Options may be null (TTL 128, TOS 0).
DWORD IcmpSendEcho(HANDLE handle, IPAddr destination, void* requestData, WORD requestSize,
                   IP_OPTION_INFORMATION* options, void* replyBuffer, DWORD replySize, DWORD timeoutMs);

}  // extern "C"
