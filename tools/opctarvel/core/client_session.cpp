/*
 * Keeps the open server connections and converts between them and a layout. Connect appends to the
 * list that Disconnect and ReleaseAll shrink and CurrentLayout reads; OpenLayout empties it, then
 * rebuilds servers, groups and items in layout order, turning refusals into messages and going on
 * with the rest. The session owns the connections, so a pointer from Connect dies with Disconnect,
 * ReleaseAll or OpenLayout.
 */
#include "tools/opctarvel/core/client_session.h"

#include <algorithm>

#include "tools/opctarvel/core/value_text.h"

namespace nx::opctarvel {

ServerConnection* ClientSession::Connect(const std::u16string& progId, HRESULT& error) {
  std::unique_ptr<ServerConnection> connection = ServerConnection::Connect(progId, error);
  if (connection == nullptr) return nullptr;
  // Growing the vector moves the owning pointers, not the connections, so pointers returned
  // earlier stay valid.
  m_connections.push_back(std::move(connection));
  return m_connections.back().get();
}

void ClientSession::Disconnect(const ServerConnection* connection) {
  const auto found = std::find_if(m_connections.begin(), m_connections.end(),
                                  [connection](const auto& own) { return own.get() == connection; });
  // Null or a connection already dropped matches no entry and is ignored.
  if (found == m_connections.end()) return;
  (*found)->Release();
  m_connections.erase(found);
}

void ClientSession::ReleaseAll() {
  for (const auto& connection : m_connections) connection->Release();
  m_connections.clear();
}

Layout ClientSession::CurrentLayout() const {
  Layout layout;
  for (const auto& connection : m_connections) {
    LayoutServer server{connection->ProgId(), {}};
    for (const auto& group : connection->Groups()) {
      LayoutGroup saved{group->Settings(), {}};
      const ItemTable& items = group->Items();
      for (std::size_t row = 0; row < items.Count(); ++row) {
        ItemRecord record;
        // Row copies the record under the table's lock, so callbacks may deliver meanwhile; only
        // the id and active flag are saved.
        if (items.Row(row, record)) saved.items.push_back({record.itemId, record.active});
      }
      server.groups.push_back(std::move(saved));
    }
    layout.servers.push_back(std::move(server));
  }
  return layout;
}

void ClientSession::OpenLayout(const Layout& layout, std::vector<std::u16string>& messages) {
  ReleaseAll();
  for (const LayoutServer& server : layout.servers) {
    HRESULT error = S_OK;
    ServerConnection* connection = Connect(server.progId, error);
    if (connection == nullptr) {
      messages.push_back(u"The server " + server.progId + u" cannot be connected: " + ErrorCodeText(error));
      continue;
    }
    for (const LayoutGroup& saved : server.groups) {
      ClientGroup* group = connection->AddGroup(saved.settings, error);
      if (group == nullptr) {
        messages.push_back(u"The group " + saved.settings.name + u" was refused: " + connection->ErrorText(error));
        continue;
      }
      std::vector<AddedItem> added;
      group->AddItems(saved.items, added);
      // Entry i answers saved.items[i], so the index finds the refused item's id.
      for (std::size_t i = 0; i < added.size(); ++i) {
        if (FAILED(added[i].error)) {
          messages.push_back(u"The item " + saved.items[i].itemId + u" was refused: " +
                             connection->ErrorText(added[i].error));
        }
      }
    }
  }
}

}  // namespace nx::opctarvel
