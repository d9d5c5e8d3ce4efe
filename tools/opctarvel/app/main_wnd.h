// CTarvelMainWnd: the client's one top-level window, opened below the menu bar of the
// program's main window. The tree of server connections and groups on the left; on the right
// the selected group's items above, the focused item's properties and the event pane below.
// Its menu runs every command of the client; a timer redraws the item list when values came,
// moves the groups' messages into the event pane and lets go of a server that asked its
// clients to.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/frame/splitter_wnd.h"
#include "tools/opctarvel/app/item_list_view.h"
#include "tools/opctarvel/app/property_list_view.h"
#include "tools/opctarvel/app/server_tree_view.h"
#include "tools/opctarvel/core/client_session.h"

namespace nx::opctarvel {

class CTarvelMainWnd : public CFrameWnd {
 public:
  static constexpr UINT_PTR kTickTimer = 1;
  static constexpr UINT kTickMs = 100;

  // Makes the window, its menu and panes; the window is missing (m_hWnd null) when any part
  // of it could not be made.
  // `gone` is told when the window is being destroyed.
  CTarvelMainWnd(ClientSession& session, std::function<void()> gone);
  ~CTarvelMainWnd() override;

  // The commands, as the menu runs them; each tells the event pane what went wrong.
  ServerConnection* Connect(const std::u16string& progId);
  // Builds the server's groups and shows the first device's.
  void AutoBuild(ServerConnection& connection);
  void NewServer();
  void NewGroup();
  void NewItem();
  void Remove();
  void SetActive(bool active);
  void Read(OPCDATASOURCE source, bool async);
  void Write();
  void Refresh();
  void OpenLayout();
  void SaveLayout();
  void OpenLayoutFile(const std::u16string& path);
  void SaveLayoutFile(const std::u16string& path);
  // The timer's work.
  void Tick();

  CServerTreeView& Tree() { return m_tree; }
  CItemListView& ItemList() { return m_items; }
  CPropertyListView& Properties() { return m_properties; }
  CEventListView& Events() { return m_events; }
  void AddEvent(const CString& text) { m_events.AddEvent(text); }

 protected:
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;

 private:
  bool CreatePanes();
  void HandleCommands();
  void OnTreeSelection();
  void OnItemFocus();
  void Rebuild();
  // The selected connection or group, or null after telling the event pane.
  ServerConnection* ChosenConnection();
  ClientGroup* ChosenGroup();
  // A failed call on the group, told with the server's text of the error.
  void TellFailure(UINT text, const std::u16string& subject, HRESULT error);
  void TellItemFailures(const std::vector<ItemOutcome>& failed);

  ClientSession& m_session;
  std::function<void()> m_gone;
  CSplitterWnd m_outer;
  CSplitterWnd m_right;
  CServerTreeView m_tree;
  CItemListView m_items;
  CPropertyListView m_properties;
  CEventListView m_events;
};

}  // namespace nx::opctarvel
