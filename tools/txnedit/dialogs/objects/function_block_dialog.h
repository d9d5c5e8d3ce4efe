// The properties of a function block of the global profile (dialog 253): its name and its
// description. A new block joins the table on OK.
#pragma once

#include <memory>

#include "tools/txnedit/dialogs/objects/object_names.h"
#include "tools/txnedit/editor/editor_document.h"
#include "tools/txnedit/editor/editor_help.h"
#include "tools/txnedit/model/global_profile.h"

namespace nx::txnedit {

class CTxnFunctionBlockDlg final : public CEditorDialog {
 public:
  static constexpr UINT kTemplate = 253;
  static constexpr UINT kName = 1396;
  static constexpr UINT kDescription = 1397;
  static constexpr int kMaxDescriptionChars = 64;

  // `block` null: a new one.
  CTxnFunctionBlockDlg(CGADocument& document, txn::CTxnFunctionBlock* block, txn::CTxnFunctionBlockTable& table,
                       CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CGADocument& m_document;
  std::unique_ptr<txn::CTxnFunctionBlock> m_new;
  txn::CTxnFunctionBlock* m_block;
  txn::CTxnFunctionBlockTable& m_table;
  CNameEdit m_name;
};

}  // namespace nx::txnedit
