// The key of an unsolicited transaction (dialog 179): the characters by which a received
// frame finds its transaction, as many as the device profile's key length.
#pragma once

#include <vector>

#include "tools/txnedit/editor/editor_document.h"
#include "tools/txnedit/editor/editor_help.h"
#include "tools/txnedit/model/transaction.h"

namespace nx::txnedit {

class CTxnUnsolicitedKeyDlg final : public CEditorDialog {
 public:
  static constexpr UINT kTemplate = 179;
  static constexpr UINT kCharacters = 1056;
  static constexpr UINT kKey = 1057;
  static constexpr UINT kAdd = 1059;
  static constexpr UINT kRemove = 1061;

  CTxnUnsolicitedKeyDlg(CGADocument& document, txn::CTxnTransaction& transaction, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  const std::vector<BYTE>& Key() const { return m_key; }

 private:
  void Add();
  void Remove();

  CGADocument& m_document;
  txn::CTxnTransaction& m_transaction;
  std::vector<BYTE> m_key;
  std::size_t m_keyLength;
};

}  // namespace nx::txnedit
