// Start-up and clean-up accounting, the calling thread's last error, byte order and the
// module entry. Nothing needs starting on this system; the count only makes the other
// exports answer as Windows Sockets does before a start-up and after the last clean-up.
#include <algorithm>
#include <cstring>

#include "platform/net/socket_errors.h"
#include "wrappers/socket_shim/shim_exports.h"
#include "wrappers/socket_shim/shim_state.h"
#include "wrappers/socket_shim/socket_access.h"

namespace {

constexpr WORD kHighestVersion = MAKEWORD(2, 2);

// Versions compare by major (low byte), then minor (high byte).
int VersionRank(WORD version) { return LOBYTE(version) * 256 + HIBYTE(version); }

void CopyText(char* field, std::size_t size, const char* text) {
  const std::size_t length = std::min(std::strlen(text), size - 1);
  std::memcpy(field, text, length);
  field[length] = 0;
}

}  // namespace

int WSASTARTUP(WORD version, winsock::WSADATA* data) {
  if (data == nullptr) return WSAEFAULT;
  if (VersionRank(version) < VersionRank(MAKEWORD(1, 1))) return WSAVERNOTSUPPORTED;
  *data = {};
  data->wVersion = VersionRank(version) < VersionRank(kHighestVersion) ? version : kHighestVersion;
  data->wHighVersion = kHighestVersion;
  CopyText(data->szDescription, sizeof data->szDescription, "BSD sockets");
  CopyText(data->szSystemStatus, sizeof data->szSystemStatus, "Running");
  nx::socket_shim::CountStartup();
  return 0;
}

int WSACLEANUP() { return nx::socket_shim::CountCleanup() ? 0 : nx::socket_shim::Fail(WSANOTINITIALISED); }

int WSAGETLASTERROR() { return nx::socket_shim::LastError(); }

ULONG HTONL(ULONG value) { return nx::socket_shim::HostToNetwork32(value); }

USHORT HTONS(USHORT value) { return nx::socket_shim::HostToNetwork16(value); }

BOOL DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
