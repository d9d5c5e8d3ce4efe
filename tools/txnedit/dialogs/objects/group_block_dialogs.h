// The properties of a tag group (dialog 181) and of a tag block (dialog 182): the name, free
// in the table and in the other table of the same level. A new object joins its table on OK.
#pragma once

#include <memory>

#include "tools/txnedit/dialogs/objects/object_names.h"
#include "tools/txnedit/editor/editor_document.h"
#include "tools/txnedit/editor/editor_help.h"

namespace nx::txnedit {

class CTxnGroupBlockDlg : public CEditorDialog {
 public:
  static constexpr UINT kGroupTemplate = 181;
  static constexpr UINT kGroupName = 1092;
  static constexpr UINT kBlockTemplate = 182;
  static constexpr UINT kBlockName = 1002;

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  // `object` null: a new one of the template's kind.
  CTxnGroupBlockDlg(UINT templateId, CGADocument& document, CTableObj* object, CTable& table, CTable& siblings,
                    CWnd* parent);

 private:
  bool IsGroup() const { return GetTemplateId() == kGroupTemplate; }
  UINT NameId() const { return IsGroup() ? kGroupName : kBlockName; }

  CGADocument& m_document;
  CTableObj* m_object;
  std::unique_ptr<CTableObj> m_new;  // until it joins its table
  CTable& m_table;
  CTable& m_siblings;
  CNameEdit m_name;
};

class CTxnTagGroupDlg final : public CTxnGroupBlockDlg {
 public:
  CTxnTagGroupDlg(CGADocument& document, CTableObj* group, CTable& table, CTable& blocks, CWnd* parent = nullptr)
      : CTxnGroupBlockDlg(kGroupTemplate, document, group, table, blocks, parent) {}
};

class CTxnTagBlockDlg final : public CTxnGroupBlockDlg {
 public:
  CTxnTagBlockDlg(CGADocument& document, CTableObj* block, CTable& table, CTable& groups, CWnd* parent = nullptr)
      : CTxnGroupBlockDlg(kBlockTemplate, document, block, table, groups, parent) {}
};

}  // namespace nx::txnedit
