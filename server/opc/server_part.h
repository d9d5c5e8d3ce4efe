// The base of the server object's interface parts (item properties, browsing, item I/O): a
// part has no references of its own; QueryInterface, AddRef and Release are the server's.
#pragma once

#include "platform/com/unknown.h"

namespace nx::opc {

class COpcServer;

HRESULT ServerQueryInterface(COpcServer& server, REFIID iid, void** object);
ULONG ServerAddRef(COpcServer& server);
ULONG ServerRelease(COpcServer& server);

template <typename Interface>
class COpcServerPart : public Interface {
 public:
  explicit COpcServerPart(COpcServer& server) : m_server(server) {}

  HRESULT QueryInterface(REFIID iid, void** object) final { return ServerQueryInterface(m_server, iid, object); }
  ULONG AddRef() final { return ServerAddRef(m_server); }
  ULONG Release() final { return ServerRelease(m_server); }

 protected:
  COpcServer& m_server;
};

}  // namespace nx::opc
