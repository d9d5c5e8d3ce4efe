// The module's three exports. The look-up itself is the system resolver's (getaddrinfo,
// /etc/hosts and DNS); it takes as long as the system's own time-outs allow, whatever
// time-out the caller passes.
#include <cstdint>
#include <new>
#include <vector>

#include "common/contract/resolver_api.h"
#include "platform/net/host_names.h"
#include "platform/net/socket_errors.h"
#include "platform/text/utf.h"
#include "wrappers/resolver/host_query.h"

#define NX_RESOLVER_EXPORT extern "C" __attribute__((visibility("default")))

NX_RESOLVER_EXPORT ULONG_PTR fn_CreateHostQuery() {
  try {
    return nx::resolver::Queries().Open();
  } catch (...) {
    return 0;
  }
}

NX_RESOLVER_EXPORT int fn_ResolveHostByName(ULONG_PTR query, DWORD, GUID, const WCHAR* hostName, DWORD, DWORD,
                                            IHostQueryResult** result) {
  if (result == nullptr) return WSAEFAULT;
  *result = nullptr;
  if (hostName == nullptr || !nx::resolver::Queries().IsOpen(query)) return WSAEINVAL;
  try {
    std::vector<std::uint32_t> addresses;
    const int status = nx::net::ResolveIPv4(nx::text::Utf16ToUtf8(hostName), addresses);
    if (status != 0) return status;
    *result = new nx::resolver::HostAnswer(addresses);
    return 0;
  } catch (const std::bad_alloc&) {
    return WSA_NOT_ENOUGH_MEMORY;
  } catch (...) {
    return WSANO_RECOVERY;
  }
}

NX_RESOLVER_EXPORT void fn_CloseHostQuery(int count, const ULONG_PTR* queries, int) {
  if (queries == nullptr) return;
  for (int i = 0; i < count; ++i) nx::resolver::Queries().Close(queries[i]);
}
