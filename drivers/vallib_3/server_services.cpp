// Services that reach the server: its channels, generated tags and host name resolution.
#include <new>

#include "common/contract/tag_database_container.h"
#include "drivers/vallib_3/channel_context.h"
#include "drivers/vallib_3/driver_module.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/format.h"

namespace {

// The identifier the server's resolver expects from drivers (four 32-bit words).
constexpr DWORD kResolverIdentifier[4] = {174080, 0, 192, 1174405120};

CString DottedAddress(DWORD networkOrder) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&networkOrder);
  return CString(nx::text::Format(u"%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]).c_str());
}

}  // namespace

CChannel* FwGetChannel(int index) {
  CDriverModule* module = GetDriverModule();
  return module != nullptr ? module->GetChannel(index) : nullptr;
}

CChannelContext* FwGetChannelContext(int index) {
  CDriverModule* module = GetDriverModule();
  return module != nullptr ? module->GetContext(index) : nullptr;
}

// Goes through the context's own module, not GetDriverModule; a null container is ignored like a
// null context.
void FwAddGeneratedTags(CChannelContext* context, CTagDatabaseContainer* container) {
  if (context == nullptr || container == nullptr) return;
  context->GetModule().HandOverGeneratedTags(*context, *container);
}

int FwCallHostResolver(const WCHAR* host, DWORD timeoutMs, std::vector<DWORD>& addresses) {
  CDriverModule* module = GetDriverModule();
  if (module == nullptr || host == nullptr) return -1;
  // Host text and result vector travel as pointer-wide integers, so no type check guards their
  // position: the argument order must match fnResolveHostByName.
  return module->ResolveHostByName(0, kResolverIdentifier[0], kResolverIdentifier[1], kResolverIdentifier[2],
                                   kResolverIdentifier[3], reinterpret_cast<ULONG_PTR>(host), 0, timeoutMs,
                                   reinterpret_cast<ULONG_PTR>(&addresses));
}

bool FwResolveHostAddresses(const WCHAR* host, DWORD timeoutMs, CStringArray& addresses) {
  addresses.RemoveAll();
  try {
    std::vector<DWORD> found;
    // The list was emptied above, so a failed lookup leaves no addresses of an earlier call.
    if (FwCallHostResolver(host, timeoutMs, found) != 0) return false;
    for (DWORD address : found) addresses.Add(DottedAddress(address));
    return addresses.GetSize() > 0;
  } catch (...) {
    // An exception, such as a failed allocation while adding the third address, would leave two
    // behind; emptying the list keeps false paired with no addresses, and nothing is thrown into
    // the driver.
    addresses.RemoveAll();
    return false;
  }
}
