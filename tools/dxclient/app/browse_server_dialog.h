// CBrowseServerDialog: the user picks an OPC server on the local computer or on the network;
// after OK its item URL is there for the caller (the source server dialog fills a server URL
// with it).
#pragma once

#include "platform/ui/tree_ctrl.h"
#include "tools/dxclient/app/small_dialogs.h"
#include "tools/dxclient/app/tree_node_data.h"

namespace nx::dxclient {

class CBrowseServerDialog : public CClientDialog {
 public:
  static constexpr UINT kTemplate = 209;
  static constexpr UINT kTree = 1023;
  static constexpr UINT kHelp = 9;
  static constexpr DWORD kHelpTopic = 1003;
  // Every OPC server of a machine appears; without it only those that are no OPC DX server.
  static constexpr unsigned kAllServers = 2;
  static constexpr UINT kTextUnnamedNetwork = 5004;
  static constexpr UINT kTextWholeNetwork = 5006;

  CBrowseServerDialog(CClientApp& app, unsigned options, CWnd* parent = nullptr);
  ~CBrowseServerDialog() override;

  const CString& GetChosenUrl() const { return m_chosenUrl; }
  CTreeCtrl& Tree() { return m_tree; }
  const CImageList& NodeImages() const { return m_images; }

  BOOL OnInitDialog() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnExpanding(HTREEITEM item);
  void FillServers(HTREEITEM item, CTreeNodeData& node);
  void FillNetwork(HTREEITEM item, const NETRESOURCEW* below);
  void OnSelectionChanged();

  unsigned m_options;
  CTreeCtrl m_tree;
  CImageList m_images;
  CTreeNodeDataList m_nodes;
  CString m_chosenUrl;
};

}  // namespace nx::dxclient
