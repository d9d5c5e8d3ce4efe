// The right pane of the editor: the steps of the transaction chosen in the tree, one row per
// step with its number, command, a summary of its settings and its description, and an icon
// for a step the validation found invalid. Steps are inserted at the current row, opened in
// their dialogs, deleted, cut, copied and pasted here.
#pragma once

#include <array>

#include "platform/ui/frame/ctrl_views.h"
#include "platform/ui/image_list.h"
#include "tools/txnedit/editor/editor_document.h"
#include "tools/txnedit/model/transaction.h"

namespace nx::txnedit {

class CTransactionView : public CListView {
 public:
  explicit CTransactionView(CGADocument& document);

  // Makes the four columns and the icons.
  void OnInitialUpdate() override;

  // Shows the transaction's steps (null: none).
  void SetTransaction(txn::CTxnTransaction* transaction);
  txn::CTxnTransaction* GetTransaction() const { return m_transaction; }

  // The focused row when several are selected (even when it is not among them), else the
  // first selected row; -1 for none.
  int GetFirstSelected() const;
  // Before the first selected row, else at the end.
  int GetInsertIndex() const;

  // Opens the step's dialog (null: a new step of the kind, inserted at `index`).
  void EditStep(txn::CTxnCommand* step, unsigned kind, int index);
  void EditSelectedStep();
  void DeleteSelectedSteps(bool confirm);
  void CopySelectedSteps();
  void CutSelectedSteps();
  void PasteSteps();

  bool IsVerbose() const { return m_verbose; }
  void SetVerbose(bool verbose);
  // Checks the shown transaction; in verbose mode says what newly broke.
  void Validate();

  std::array<int, 4> GetColumnWidths() const;
  void SetColumnWidths(const std::array<int, 4>& widths);

  // Hints 14 and 21 count the rows again; any other repaints.
  void OnHint(ViewHint hint);
  // The context menu at a screen point, owned by the window that rules the commands.
  void ShowContextMenu(CPoint point);
  void SetCommandWindow(CWnd* window) { m_commandWindow = window; }

 protected:
  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void HandleCommands();
  void SupplyRow(LVITEMW& item);
  void Recount();
  // Whether a pasted step of the kind may join the shown transaction; says why not.
  bool AcceptsPasted(unsigned kind);
  void BindPastedUpdateTag(txn::CTxnCommand& step);

  CGADocument& m_document;
  CWnd* m_commandWindow = nullptr;
  txn::CTxnTransaction* m_transaction = nullptr;
  bool m_verbose = true;
  CImageList m_icons;
  CString m_cell;  // the text last handed to the list
};

}  // namespace nx::txnedit
