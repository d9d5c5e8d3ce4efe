// The left pane: a tree of the client's server connections and, below each, its groups. The
// selection says which connection and group the commands work on.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/frame/ctrl_views.h"
#include "tools/opctarvel/core/client_session.h"

namespace nx::opctarvel {

class CServerTreeView : public CTreeView {
 public:
  // `selected` is told of every change of the selection.
  explicit CServerTreeView(std::function<void()> selected) : m_selected(std::move(selected)) {}

  // Shows the session's connections and groups again, keeping the selected node when it is
  // still there.
  void Rebuild(const ClientSession& session);
  // Selects the connection's node, or the group's when one is given.
  void Select(const ServerConnection* connection, const ClientGroup* group = nullptr);
  ServerConnection* SelectedConnection() const;
  // The selected group; null when a connection (or nothing) is selected.
  ClientGroup* SelectedGroup() const;

 protected:
  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  struct Node {
    ServerConnection* connection;
    ClientGroup* group;
  };
  const Node* SelectedNode() const;

  std::function<void()> m_selected;
  std::vector<Node> m_nodes;  // the tree items' data: an index into it
};

}  // namespace nx::opctarvel
