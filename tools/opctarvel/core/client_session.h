// Every server connection the client holds, in the order they were made, and the layout
// file's view of them: the layout of what is connected now, and the connections, groups and
// items of a layout made again (each refusal told as a message for the event pane).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/opctarvel/core/layout_file.h"
#include "tools/opctarvel/core/server_connection.h"

namespace nx::opctarvel {

class ClientSession {
 public:
  ~ClientSession() { ReleaseAll(); }

  // Connects to the ProgID's server; null (with `error` set) when it cannot.
  ServerConnection* Connect(const std::u16string& progId, HRESULT& error);
  void Disconnect(const ServerConnection* connection);
  const std::vector<std::unique_ptr<ServerConnection>>& Connections() const { return m_connections; }
  // Releases every connection (their groups and items first).
  void ReleaseAll();

  Layout CurrentLayout() const;
  // Releases what is connected and makes the layout's connections, groups and items; what
  // the servers refuse is left out and told in `messages`.
  void OpenLayout(const Layout& layout, std::vector<std::u16string>& messages);

 private:
  std::vector<std::unique_ptr<ServerConnection>> m_connections;
};

}  // namespace nx::opctarvel
