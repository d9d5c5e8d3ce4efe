// The binary interface of the socket wrapper "socket_shim.edl": the twenty exports with
// C linkage under their upper-case names, and the Windows Sockets shapes they take (socket
// handles, IPv4 socket addresses, the count-and-array socket sets, time limits, host
// entries, start-up data). The driver framework loads the wrapper by name and binds the
// exports; it links no socket library.
//
// The shapes live in namespace winsock: the C library declares types of the same names
// (fd_set, timeval, hostent) with other layouts. Constants are named kWs... for the same
// reason (the C library defines AF_INET, FD_SETSIZE ... as macros).
#pragma once

#include "platform/win/types.h"

namespace winsock {

using SOCKET = UINT_PTR;
inline constexpr SOCKET kInvalidSocket = ~SOCKET{0};
inline constexpr int kSocketError = -1;

// Address family, socket types and protocols.
inline constexpr int kWsAfInet = 2;
inline constexpr int kWsSockStream = 1;
inline constexpr int kWsSockDgram = 2;
inline constexpr int kWsIpprotoTcp = 6;
inline constexpr int kWsIpprotoUdp = 17;

// Option levels and options of SETSOCKOPT.
inline constexpr int kWsSolSocket = 0xFFFF;
inline constexpr int kWsSoReuseAddr = 0x0004;
inline constexpr int kWsSoKeepAlive = 0x0008;
inline constexpr int kWsSoBroadcast = 0x0020;
inline constexpr int kWsSoLinger = 0x0080;
inline constexpr int kWsSoSndBuf = 0x1001;
inline constexpr int kWsSoRcvBuf = 0x1002;
inline constexpr int kWsTcpNoDelay = 0x0001;

// Commands of IOCTLSOCKET.
inline constexpr LONG kWsFionbio = static_cast<LONG>(0x8004667Eu);  // non-blocking on/off
inline constexpr LONG kWsFionread = 0x4004667F;                     // bytes waiting

// Flags of RECV and RECVFROM.
inline constexpr int kWsMsgPeek = 0x2;

// The largest backlog LISTEN takes.
inline constexpr int kWsSoMaxConn = 0x7FFFFFFF;

// An IPv4 address, in network byte order.
struct in_addr {
  ULONG s_addr;
};

struct sockaddr {
  USHORT sa_family;
  char sa_data[14];
};

// Family, port (network byte order), address, eight zero bytes: 16 bytes.
struct sockaddr_in {
  SHORT sin_family;
  USHORT sin_port;
  in_addr sin_addr;
  char sin_zero[8];
};
static_assert(sizeof(sockaddr_in) == 16 && sizeof(sockaddr) == 16);

// Linger setting of SETSOCKOPT: on/off and seconds.
struct linger {
  USHORT l_onoff;
  USHORT l_linger;
};

// A set of sockets: how many, then the sockets.
inline constexpr UINT kWsFdSetSize = 64;
struct fd_set {
  UINT fd_count;
  SOCKET fd_array[kWsFdSetSize];
};

// Adds a socket to a set unless it is there or the set is full.
inline void FdSetAdd(fd_set& set, SOCKET socket) {
  for (UINT i = 0; i < set.fd_count; ++i) {
    if (set.fd_array[i] == socket) return;
  }
  if (set.fd_count < kWsFdSetSize) set.fd_array[set.fd_count++] = socket;
}

inline bool FdSetHas(const fd_set& set, SOCKET socket) {
  for (UINT i = 0; i < set.fd_count && i < kWsFdSetSize; ++i) {
    if (set.fd_array[i] == socket) return true;
  }
  return false;
}

// A time limit of SELECT.
struct timeval {
  LONG tv_sec;
  LONG tv_usec;
};

// A host and its addresses, as GETHOSTBYNAME answers: the name, no aliases, family
// kWsAfInet, 4-byte addresses in network byte order; both lists end with a null. The entry
// belongs to the calling thread and stays valid until its next GETHOSTBYNAME.
struct hostent {
  char* h_name;
  char** h_aliases;
  SHORT h_addrtype;
  SHORT h_length;
  char** h_addr_list;
};

inline constexpr int kWsDescriptionLength = 256;
inline constexpr int kWsSystemStatusLength = 128;

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[kWsDescriptionLength + 1];
  char szSystemStatus[kWsSystemStatusLength + 1];
  USHORT iMaxSockets;
  USHORT iMaxUdpDg;
  char* lpVendorInfo;
};

// The exports, in the order the framework binds them.
using WsaStartupFunction = int (*)(WORD version, WSADATA* data);
using WsaCleanupFunction = int (*)();
using WsaGetLastErrorFunction = int (*)();
using BindFunction = int (*)(SOCKET socket, const sockaddr* address, int length);
using CloseSocketFunction = int (*)(SOCKET socket);
using ConnectFunction = int (*)(SOCKET socket, const sockaddr* address, int length);
using IoctlSocketFunction = int (*)(SOCKET socket, LONG command, ULONG* argument);
using SetSockOptFunction = int (*)(SOCKET socket, int level, int option, const char* value, int length);
using HtonlFunction = ULONG (*)(ULONG value);
using HtonsFunction = USHORT (*)(USHORT value);
using RecvFunction = int (*)(SOCKET socket, char* buffer, int length, int flags);
using SelectFunction = int (*)(int count, fd_set* readable, fd_set* writable, fd_set* failed, const timeval* limit);
using SendFunction = int (*)(SOCKET socket, const char* data, int length, int flags);
using SocketFunction = SOCKET (*)(int family, int type, int protocol);
using ListenFunction = int (*)(SOCKET socket, int backlog);
using AcceptFunction = SOCKET (*)(SOCKET socket, sockaddr* address, int* length);
using RecvFromFunction = int (*)(SOCKET socket, char* buffer, int length, int flags, sockaddr* from, int* fromLength);
using SendToFunction = int (*)(SOCKET socket, const char* data, int length, int flags, const sockaddr* to,
                               int toLength);
using GetHostNameFunction = int (*)(char* name, int length);
using GetHostByNameFunction = hostent* (*)(const char* name);

}  // namespace winsock

// The wrapper's file name, looked for in the folder of the driver module.
inline constexpr const char16_t* kSocketShimFileName = u"socket_shim.edl";
