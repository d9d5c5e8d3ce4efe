// What the main window asks of each of its four panes: the program's notifications, the kind
// of the selected tree item, the selected custom remote machine, and a drop of an item onto
// another (the DX server pane makes a DX connection of it).
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/frame/view.h"

namespace nx::dxclient {

class COpcServerEntry;
class CTreeNodeData;

// The pair a drop between browse panes hands to the main window (WM_USER+4).
struct DropPair {
  CTreeNodeData* dragged;
  CTreeNodeData* target;
};

class CClientPane {
 public:
  virtual ~CClientPane() = default;
  virtual CView& PaneView() = 0;
  virtual void OnPaneNotify(WPARAM code, LPARAM argument);
  // The kind code of the tree item selected in the pane; -1 without a selection.
  virtual int GetSelectionKind() { return -1; }
  // The name of the custom remote machine selected in the pane; empty when none is.
  virtual CString GetSelectedCustomMachine() { return CString(); }
  // The server of the selected tree item when it is a server node; null otherwise.
  virtual COpcServerEntry* GetSelectedServer() { return nullptr; }
  // A dragged address-space item dropped onto another.
  virtual void OnDropPair(const DropPair&) {}
};

}  // namespace nx::dxclient
