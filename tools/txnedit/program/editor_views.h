// The two panes of the editor's main window, as far as they go yet: the tree shows the
// device profile with its tags and the global profile with its function blocks, the step
// list its four columns. The tree's selection (by type code) and the list's selected rows are
// what the frame's command rules look at.
#pragma once

#include <array>

#include "platform/ui/frame/ctrl_views.h"
#include "tools/txnedit/editor/editor_document.h"

namespace nx::txnedit {

class CItemView : public CTreeView {
 public:
  CItemView(CGADocument& document, TxnEditorGlobals& globals) : m_document(document), m_globals(globals) {}

  // Shows the two profiles again, the device profile selected.
  void Refresh();
  // The type code of the selected object, 0 for none.
  short SelectedType() const;

 private:
  CGADocument& m_document;
  TxnEditorGlobals& m_globals;
};

class CTransactionView : public CListView {
 public:
  // Makes the four columns.
  void OnInitialUpdate() override;
  bool IsVerbose() const { return m_verbose; }
  void SetVerbose(bool verbose) { m_verbose = verbose; }
  std::array<int, 4> GetColumnWidths() const;
  void SetColumnWidths(const std::array<int, 4>& widths);

 private:
  bool m_verbose = true;
};

}  // namespace nx::txnedit
