// The wrapper's exports, declared once so that each definition is checked against the
// binary interface of winsock_api.h. Each takes the arguments of the Windows Sockets
// function it names, in the same order, and answers as that function does: failures give
// kSocketError (kInvalidSocket, null) and set the calling thread's WSAGETLASTERROR. Every
// socket operation fails with WSANOTINITIALISED until WSASTARTUP succeeded.
#pragma once

#include <type_traits>

#include "common/contract/winsock_api.h"

#define NX_SOCKET_SHIM_EXPORT extern "C" __attribute__((visibility("default")))

using winsock::SOCKET;

NX_SOCKET_SHIM_EXPORT int WSASTARTUP(WORD version, winsock::WSADATA* data);
NX_SOCKET_SHIM_EXPORT int WSACLEANUP();
NX_SOCKET_SHIM_EXPORT int WSAGETLASTERROR();
NX_SOCKET_SHIM_EXPORT int BIND(SOCKET socket, const winsock::sockaddr* address, int length);
NX_SOCKET_SHIM_EXPORT int CLOSESOCKET(SOCKET socket);
NX_SOCKET_SHIM_EXPORT int CONNECT(SOCKET socket, const winsock::sockaddr* address, int length);
NX_SOCKET_SHIM_EXPORT int IOCTLSOCKET(SOCKET socket, LONG command, ULONG* argument);
NX_SOCKET_SHIM_EXPORT int SETSOCKOPT(SOCKET socket, int level, int option, const char* value, int length);
NX_SOCKET_SHIM_EXPORT ULONG HTONL(ULONG value);
NX_SOCKET_SHIM_EXPORT USHORT HTONS(USHORT value);
NX_SOCKET_SHIM_EXPORT int RECV(SOCKET socket, char* buffer, int length, int flags);
NX_SOCKET_SHIM_EXPORT int SELECT(int count, winsock::fd_set* readable, winsock::fd_set* writable,
                                 winsock::fd_set* failed, const winsock::timeval* limit);
NX_SOCKET_SHIM_EXPORT int SEND(SOCKET socket, const char* data, int length, int flags);
NX_SOCKET_SHIM_EXPORT SOCKET SOCKETVW(int family, int type, int protocol);
NX_SOCKET_SHIM_EXPORT int LISTEN(SOCKET socket, int backlog);
NX_SOCKET_SHIM_EXPORT SOCKET ACCEPT(SOCKET socket, winsock::sockaddr* address, int* length);
NX_SOCKET_SHIM_EXPORT int RECVFROM(SOCKET socket, char* buffer, int length, int flags, winsock::sockaddr* from,
                                   int* fromLength);
NX_SOCKET_SHIM_EXPORT int SENDTO(SOCKET socket, const char* data, int length, int flags, const winsock::sockaddr* to,
                                 int toLength);
NX_SOCKET_SHIM_EXPORT int GETHOSTNAME(char* name, int length);
NX_SOCKET_SHIM_EXPORT winsock::hostent* GETHOSTBYNAME(const char* name);
NX_SOCKET_SHIM_EXPORT BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);

static_assert(std::is_same_v<decltype(&WSASTARTUP), winsock::WsaStartupFunction>);
static_assert(std::is_same_v<decltype(&WSACLEANUP), winsock::WsaCleanupFunction>);
static_assert(std::is_same_v<decltype(&WSAGETLASTERROR), winsock::WsaGetLastErrorFunction>);
static_assert(std::is_same_v<decltype(&BIND), winsock::BindFunction>);
static_assert(std::is_same_v<decltype(&CLOSESOCKET), winsock::CloseSocketFunction>);
static_assert(std::is_same_v<decltype(&CONNECT), winsock::ConnectFunction>);
static_assert(std::is_same_v<decltype(&IOCTLSOCKET), winsock::IoctlSocketFunction>);
static_assert(std::is_same_v<decltype(&SETSOCKOPT), winsock::SetSockOptFunction>);
static_assert(std::is_same_v<decltype(&HTONL), winsock::HtonlFunction>);
static_assert(std::is_same_v<decltype(&HTONS), winsock::HtonsFunction>);
static_assert(std::is_same_v<decltype(&RECV), winsock::RecvFunction>);
static_assert(std::is_same_v<decltype(&SELECT), winsock::SelectFunction>);
static_assert(std::is_same_v<decltype(&SEND), winsock::SendFunction>);
static_assert(std::is_same_v<decltype(&SOCKETVW), winsock::SocketFunction>);
static_assert(std::is_same_v<decltype(&LISTEN), winsock::ListenFunction>);
static_assert(std::is_same_v<decltype(&ACCEPT), winsock::AcceptFunction>);
static_assert(std::is_same_v<decltype(&RECVFROM), winsock::RecvFromFunction>);
static_assert(std::is_same_v<decltype(&SENDTO), winsock::SendToFunction>);
static_assert(std::is_same_v<decltype(&GETHOSTNAME), winsock::GetHostNameFunction>);
static_assert(std::is_same_v<decltype(&GETHOSTBYNAME), winsock::GetHostByNameFunction>);
