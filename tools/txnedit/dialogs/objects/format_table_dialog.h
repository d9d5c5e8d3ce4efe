// The dynamic ASCII format table (dialog 212) and one of its format characters (dialog 213).
// The table dialog works on a copy, which replaces the profile's table only on OK.
#pragma once

#include "platform/ui/filter_edit.h"
#include "platform/ui/numeric_edit.h"
#include "tools/txnedit/editor/character_combo.h"
#include "tools/txnedit/editor/editor_help.h"
#include "tools/txnedit/model/format_table.h"

namespace nx::txnedit {

class CTxnFormatTableDlg final : public CEditorDialog {
 public:
  static constexpr UINT kTemplate = 212;
  static constexpr UINT kItems = 1183;
  static constexpr UINT kNew = 1184;
  static constexpr UINT kEdit = 1185;
  static constexpr UINT kDelete = 1186;
  static constexpr UINT kDataCharacters = 1077;
  static constexpr UINT kPrecedes = 1179;
  static constexpr UINT kFollows = 1180;

  CTxnFormatTableDlg(txn::CTxnFormatTable& table, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  txn::CTxnFormatTable& Copy() { return m_copy; }

 private:
  void ShowItems();
  void UpdateButtons();
  int SelectedRow() const;
  void EditItem(txn::CTxnFormatItem* item);
  void DeleteItem();

  txn::CTxnFormatTable& m_table;
  txn::CTxnFormatTable m_copy;
  CNumericEdit m_count;
};

class CTxnFormatCharacterDlg final : public CEditorDialog {
 public:
  static constexpr UINT kTemplate = 213;
  static constexpr UINT kCharacter = 1181;
  static constexpr UINT kMultiplier = 1182;

  // `item` null: a new item for the table.
  CTxnFormatCharacterDlg(txn::CTxnFormatTable& table, txn::CTxnFormatItem* item, CWnd* parent = nullptr);
  ~CTxnFormatCharacterDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The multiplier of an entry of the list: 0..12 negative, 13..25 positive, exponents -6..6.
  static void MultiplierOf(int entry, LONG& sign, LONG& exponent);

 private:
  CTxnCharacterCombo m_character;
  txn::CTxnFormatTable& m_table;
  txn::CTxnFormatItem* m_item;
  bool m_owned;
};

}  // namespace nx::txnedit
