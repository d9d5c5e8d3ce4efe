// The project as the advanced tag dialogs and view see it: the editor's undo records, add
// and delete operations, and the tag browse dialog the configuration window installs.
#include "server/computed/computed_tag.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/computed_tag_table.h"
#include "server/computed/ui/advanced_tag_host.h"
#include "server/computed/ui/advanced_tag_sheet.h"
#include "server/project/editing/project_editor.h"

namespace nx::project::editing {

// Hands the dialogs the editor's own operations, so what they change goes into the same undo
// records as other edits. It keeps only a reference to the editor and must not be used after the
// editor is gone.
class CProjectEditor::AdvancedTagEditing final : public nx::computed::views::AdvancedTagHost {
 public:
  explicit AdvancedTagEditing(CProjectEditor& editor) : m_editor(editor) {}

  void BeginUndoAdd() override { m_editor.BeginUndoAdd(); }
  void BeginUndoEdit() override { m_editor.BeginUndoEdit(); }
  void BeginUndoDelete() override { m_editor.BeginUndoDelete(); }
  void BeginUndoCut() override { m_editor.BeginUndoCut(); }
  void BeginUndoPaste() override { m_editor.BeginUndoPaste(); }
  void BeginUndoDrop() override { m_editor.BeginUndoDrop(); }
  void BeginUndoMove() override { m_editor.BeginUndoMove(); }
  void RecordUndoObject(CTableObj* object) override { m_editor.RecordUndoObject(object); }
  void CommitUndo() override { m_editor.CommitUndo(); }
  void CancelUndo() override { m_editor.CancelUndo(); }
  int AddObject(CTableObj* parent, CTableObj* object, bool deleteOnFailure) override {
    return m_editor.AddObject(parent, object, deleteOnFailure);
  }
  void DeleteObject(CTableObj* object, bool destroy) override { m_editor.DeleteObject(object, destroy); }
  int AddAdvancedTagGroup(CAdvancedTagGroup* parent, CWnd*) override {
    // No dialog opens, and the window argument is ignored. A null parent and a refused group both
    // give 0.
    if (parent == nullptr) return 0;
    auto* group = new CAdvancedTagGroup();
    group->SetName(u"Group1");
    return parent->AddTagGroup(group) ? 1 : 0;  // a group the parent refuses is deleted there
  }
  bool CanModify() override { return true; }
  bool BrowseTag(CWnd* parent, CString& path) override {
    // With no browser installed, the answer is false and the path stays as it was.
    return m_editor.m_browseTag ? m_editor.m_browseTag(parent, path) : false;
  }

 private:
  CProjectEditor& m_editor;
};

nx::computed::views::AdvancedTagHost& CProjectEditor::AdvancedTags() {
  // Created at the first call and then kept, so the sheets all work with the same host.
  if (!m_advancedTags) m_advancedTags = std::make_shared<AdvancedTagEditing>(*this);
  return *m_advancedTags;
}

void CProjectEditor::SetTagBrowser(std::function<bool(CWnd*, CString&)> browse) { m_browseTag = std::move(browse); }

void CProjectEditor::EditAdvancedTag(CAdvancedTag* tag, CWnd* parent) {
  auto* table = static_cast<CAdvancedTagTable*>(tag->GetTable());
  if (table == nullptr) return;
  int index = -1;
  // Find goes by name, so its result is compared with the tag itself. If another object answers to
  // that name, the index would select the wrong tag, and no sheet opens.
  if (table->Find(tag->GetName(), &index) != tag) return;
  // The sheet is given the table but not the tag; this index is what singles the tag out.
  table->SetEditIndex(index);
  nx::computed::views::CAdvancedTagSheet sheet(tag->GetKind(), *table, AdvancedTags(), parent);
  sheet.DoModal();
  // DoModal returns only after the sheet has closed. Going back to -1 keeps a later sheet on this
  // table from starting with this tag still selected.
  table->SetEditIndex(-1);
}

void CProjectEditor::NewAdvancedTag(int kind, CAdvancedTagGroup* group, CWnd* parent) {
  if (group == nullptr) return;
  CAdvancedTagTable& table = group->GetTags();
  // No existing tag is selected, which is how the sheet for a new tag differs from the one in
  // EditAdvancedTag.
  table.SetEditIndex(-1);
  nx::computed::views::CAdvancedTagSheet sheet(kind, table, AdvancedTags(), parent);
  sheet.DoModal();
}

int CProjectEditor::AddAdvancedTagGroup(CAdvancedTagGroup* parent, CWnd* window) {
  return AdvancedTags().AddAdvancedTagGroup(parent, window);
}

}  // namespace nx::project::editing
