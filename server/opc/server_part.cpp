/*
 * Forwards the parts' IUnknown calls from a place where COpcServer is a complete type; the header
 * only declares it.
 */
#include "server/opc/server_part.h"

#include "server/opc/opc_server.h"

namespace nx::opc {

HRESULT ServerQueryInterface(COpcServer& server, REFIID iid, void** object) {
  return server.QueryInterface(iid, object);
}
ULONG ServerAddRef(COpcServer& server) { return server.AddRef(); }
ULONG ServerRelease(COpcServer& server) { return server.Release(); }

}  // namespace nx::opc
