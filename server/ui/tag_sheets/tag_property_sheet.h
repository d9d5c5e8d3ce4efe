// CTagPropertySheet: edits the tags of one tag table. The general and scaling pages show the
// current tag; from the general page the user moves to the next or previous tag, makes a new
// tag, duplicates the current one with the next address, deletes it or picks another from a
// list, and each move first applies what is pending. Every apply that changes a tag is one
// undo step of the project; a new tag belongs to the sheet until the table takes it.
//
// The sheet clears the table's modified mark when it opens, so that the caller learns from
// the table afterwards whether anything changed.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/property_sheet.h"
#include "server/ui/tag_sheets/tag_general_page.h"
#include "server/ui/tag_sheets/tag_scaling_page.h"

class CTag;
class CTagTable;
namespace nx::project::editing {
class CProjectEditor;
}

namespace nx::ui::tags {

using nx::project::editing::CProjectEditor;

class CTagPropertySheet : public CPropertySheet {
 public:
  // The table's edit index chooses the first tag (-1: a new one). `name`, when given,
  // receives the current tag's name on OK. In single-tag mode the moving buttons are hidden.
  CTagPropertySheet(CTagTable* table, CWnd* parent, CString* name, bool singleTag, CProjectEditor& editor);
  ~CTagPropertySheet() override;

  CTagTable* GetTable() const { return m_table; }
  CTag* GetTag() const { return m_tag; }
  // The current tag's index in the table; -1 for a new tag.
  int GetIndex() const { return m_index; }
  // The raw data type the general page shows now.
  DATATYPE RawDataType() const { return m_generalPage.DataType(); }

  // Applies what the pages hold to the current tag: the Apply button, and every move and OK
  // first. True when nothing was pending or the apply succeeded; on a failure the page that
  // refused has said why.
  bool ApplyChanges();
  // Applies, then makes the tag at the index current (-1: a new tag).
  void GoToTag(int index);
  // Applies, then adds a copy of the current tag with the next address and makes it current.
  void DuplicateTag();
  // Deletes the current tag (pending edits are dropped); its neighbour becomes current.
  void DeleteTag();
  // Lets the user pick a tag of the table from a list and makes it current.
  void ChooseTag();

 private:
  // Makes the tag at the index current without applying (-1: a new tag).
  void SelectTag(int index);
  // Shows the current tag on the pages; with `refresh` also the buttons and the active page.
  void LoadTag(bool refresh);
  // Whether the pages hold changes that Apply would write.
  bool HasPendingChanges();
  // Replaces the current tag, deleting a new one that no table took.
  void SetCurrentTag(CTag* tag, int index);
  // The index of the tag in the table, found by its name; -1 when it is not there.
  int IndexOf(CTag* tag) const;
  // Applying once the pages have been exchanged: writes, records the undo step and inserts
  // a new tag. False when the table refuses a new tag.
  bool WriteTag();
  void OnOk();
  void OnHelp();

  CTagTable* m_table;
  CString* m_name;
  CProjectEditor& m_editor;
  CTag* m_tag = nullptr;
  int m_index = -1;
  int m_respect = 1;  // given to new tags
  CTagGeneralPage m_generalPage;
  CTagScalingPage m_scalingPage;
};

}  // namespace nx::ui::tags
