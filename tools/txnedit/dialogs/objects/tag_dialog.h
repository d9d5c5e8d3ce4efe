// The properties of a tag (dialog 180): name, description, data type, data format with its
// options and client access; Previous and Next walk the tags of the table, New, Duplicate
// and Delete make and remove tags without leaving the dialog. Each of these saves the shown
// tag first; what a save did stays when the dialog is cancelled.
#pragma once

#include <memory>

#include "tools/txnedit/dialogs/objects/object_names.h"
#include "tools/txnedit/editor/editor_document.h"
#include "tools/txnedit/editor/editor_help.h"
#include "tools/txnedit/model/tag.h"

namespace nx::txnedit {

class CTxnTagDlg final : public CEditorDialog {
 public:
  static constexpr UINT kTemplate = 180;
  static constexpr UINT kName = 1001;
  static constexpr UINT kDescription = 1094;
  static constexpr UINT kDataType = 1032;
  static constexpr UINT kFormat = 1095;
  static constexpr UINT kFormatProperties = 1138;
  static constexpr UINT kDataLength = 1096;
  static constexpr UINT kClientAccess = 1097;
  static constexpr UINT kPrevious = 1125;
  static constexpr UINT kNext = 1126;
  static constexpr UINT kNew = 1127;
  static constexpr UINT kDuplicate = 1128;
  static constexpr UINT kDelete = 1129;

  // `tag` null: a new tag of the table.
  CTxnTagDlg(CGADocument& document, txn::CTxnTag* tag, txn::CTxnTagTable& table, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The tag shown.
  txn::CTxnTag* GetTag() const { return m_tag; }
  const txn::CTxnDataFormat& GetFormatCopy() const { return m_format; }

 private:
  void ShowTag(txn::CTxnTag* tag);
  void FillFormats();
  void OnDataType();
  void OnFormat();
  void ShowLength();
  void OnClientAccess();
  void UpdateButtons();
  bool Save();
  void ShowNeighbour(int step);
  void ShowNewTag();
  void Duplicate();
  void Delete();
  bool InTable() const { return m_new == nullptr; }

  CGADocument& m_document;
  txn::CTxnTagTable& m_table;
  std::unique_ptr<txn::CTxnTag> m_new;  // a tag not in the table yet
  txn::CTxnTag* m_tag = nullptr;
  txn::CTxnDataFormat m_format;
  CNameEdit m_name;
};

}  // namespace nx::txnedit
