/*
 * Answers the connection calls by name alone and keeps no record of connections, so a cancel
 * succeeds for this computer even without an earlier add.
 */
#include "platform/pdh/machine_connection.h"

#include <string_view>

#include "platform/text/compare.h"
#include "platform/win/computer_name.h"

namespace {

bool IsThisMachine(LPCWSTR path) {
  if (path == nullptr) return false;
  std::u16string_view name(path);
  if (!name.starts_with(u"\\\\")) return false;
  // The rest is compared whole, so "\\localhost\share" does not match.
  name.remove_prefix(2);
  if (nx::text::CompareNoCase(name, u"localhost") == 0) return true;
  const std::u16string host = nx::win::ComputerName();
  // Without the empty check, a bare "\\" would match an unknown host name.
  return !host.empty() && nx::text::CompareNoCase(name, host) == 0;
}

}  // namespace

DWORD WNetAddConnection2W(NETRESOURCEW* resource, LPCWSTR, LPCWSTR, DWORD) {
  return resource != nullptr && IsThisMachine(resource->lpRemoteName) ? 0 : ERROR_BAD_NET_NAME;
}

DWORD WNetCancelConnection2W(LPCWSTR name, DWORD, BOOL) { return IsThisMachine(name) ? 0 : ERROR_NOT_CONNECTED; }
