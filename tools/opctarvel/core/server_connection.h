// The client's connection to one OPC DA server, made as any outside client makes it: the
// server object created by its ProgID (CLSIDFromProgID, CoCreateInstance), its IOPCServer,
// IOPCBrowseServerAddressSpace and IOPCItemProperties, and a shutdown callback of the
// client's own on its IOPCShutdown connection point. It owns the groups the client added;
// releasing it removes every group and lets every interface go.
//
// Threads: every call runs on the client's thread; the shutdown callback only sets a flag.
// After the server asked its clients to let go, nothing of it is called again: releasing the
// connection then only drops the client's references.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/connection_points.h"
#include "platform/opc/opc_common.h"
#include "platform/opc/opc_da.h"
#include "tools/opctarvel/core/client_group.h"

namespace nx::opctarvel {

struct ItemProperty {
  DWORD id = 0;
  std::u16string description;
  std::u16string value;
};

class ServerConnection {
 public:
  // Connects to the server of the ProgID; null (with `error` set) when there is none or it
  // cannot be made.
  static std::unique_ptr<ServerConnection> Connect(const std::u16string& progId, HRESULT& error);
  // Releases the connection.
  ~ServerConnection();
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  const std::u16string& ProgId() const { return m_progId; }

  // Adds a group; null (with `error` set) when the server refuses it.
  ClientGroup* AddGroup(const GroupSettings& settings, HRESULT& error);
  // Removes the group from the server and forgets it.
  void RemoveGroup(const ClientGroup* group);
  const std::vector<std::unique_ptr<ClientGroup>>& Groups() const { return m_groups; }

  // The names of the branches below `branch` (its item ID; empty at the root).
  HRESULT Branches(const std::u16string& branch, std::vector<std::u16string>& names);
  // The names of the leaves of `branch`.
  HRESULT Leaves(const std::u16string& branch, std::vector<std::u16string>& names);
  // The item ID of the leaf `name` of `branch`, as the server names it.
  HRESULT LeafItemId(const std::u16string& branch, const std::u16string& name, std::u16string& itemId);
  // The item IDs of every leaf of `branch`, in the server's order, as the server names them.
  HRESULT LeafItemIds(const std::u16string& branch, std::vector<std::u16string>& itemIds);
  // The item's properties with their values as text.
  HRESULT Properties(const std::u16string& itemId, std::vector<ItemProperty>& properties);
  // The server's text of an error code, or the code in hexadecimal.
  std::u16string ErrorText(HRESULT error);

  // Whether the server asked its clients to let go, and why.
  bool ShutdownRequested(std::u16string* reason = nullptr) const;

  // Removes every group and lets every interface go; nothing is called afterwards.
  void Release();

 private:
  explicit ServerConnection(std::u16string progId) : m_progId(std::move(progId)) {}
  HRESULT ListBrowse(const std::u16string& branch, OPCBROWSETYPE type, std::vector<std::u16string>& names);
  // The item ID of a leaf at the current browse position; `itemId` is left as it was when
  // the server gives none.
  HRESULT ItemIdAtPosition(const std::u16string& name, std::u16string& itemId);

  std::u16string m_progId;
  com::ComPtr<IOPCServer> m_server;
  com::ComPtr<IOPCBrowseServerAddressSpace> m_browse;
  com::ComPtr<IOPCItemProperties> m_properties;
  com::ComPtr<IConnectionPoint> m_shutdownPoint;
  DWORD m_shutdownCookie = 0;
  std::shared_ptr<ShutdownNotice> m_shutdown = std::make_shared<ShutdownNotice>();
  std::vector<std::unique_ptr<ClientGroup>> m_groups;
  OPCHANDLE m_nextGroupHandle = 1;
};

}  // namespace nx::opctarvel
