// CTagView: the top-right pane of the main window, a report list of the tags of the device
// or tag group selected in the device tree (tag mode), or of the advanced tags of the group
// selected in the advanced tree (advanced mode). It is virtual: the list holds only a row count and
// asks for every cell it shows, and a row map holds one record index per row, so a device
// with tens of thousands of tags needs no list items; sorting moves indices. A device or
// group without tags shows one placeholder row whose click starts a new tag.
//
// The project's messages keep the rows in step with the table. Inside a bulk update (a
// driver's generated tags) added tags only append rows; the rows are sorted once when it
// ends, not once per tag.
//
// The view deletes, cuts, copies and pastes its selected rows through the project's editing,
// each command one undo record. Column widths and the sort are kept in the profile sections
// "Tag View" and "Advanced Tag View". User-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/frame/ctrl_views.h"
#include "platform/ui/image_list.h"
#include "server/ui/main_window/tag_row_map.h"

class CAdvancedTagTable;
class CMenu;
class CTable;
class CTableObj;
class CTag;
class CTagTable;

namespace nx::project::editing {
class CProjectEditor;
}

namespace nx::ui::main_window {

class CTagView : public CListView {
 public:
  // Images of the rows (bitmap 402).
  enum Image : int {
    kImageReadOnly = 0,
    kImageReadWrite = 1,
    kImageInvalid = 2,
    kImageMultiDrag = 3,
    kImageAddTag = 4,
    kImageFirstAdvancedKind = 5,  // then one image per advanced tag kind
  };
  static constexpr UINT kImages = 402;
  static constexpr UINT kTextAddTag = 5352;

  explicit CTagView(nx::project::editing::CProjectEditor& editor);
  ~CTagView() override;

  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

  // Lists the tags of a device or a tag group, or the advanced tags of an advanced tag group;
  // anything else (or null) shows nothing.
  void ShowContents(CTableObj* object);
  // Saves the columns of the current mode and builds those of the other.
  void SetAdvancedMode(bool advanced);
  bool IsAdvancedMode() const { return m_advanced; }
  // Begins (true) or ends (false) a bulk insertion: no drawing and no sorting in between.
  void SetBulkUpdate(bool on);
  // -1: deselects every row; a row: selects and focuses it, keeping other selected rows.
  void SelectRow(int row);
  int FindObjectRow(CTableObj* object) const;
  // The tag or advanced tag of a row; null outside the rows.
  CTableObj* GetObjectAt(int row) const;
  // The selected tag (with several, the focused one, else the first); null for none.
  CTableObj* GetFirstSelectedObject(int* row = nullptr) const;
  // Opens the new-tag sheet for the shown table.
  void NewTag();
  // A click on a column: the sort column reverses its order, another becomes the sort column.
  void OnColumnClick(int column);

  // Fills the context menu: New Tag (the new advanced tag commands in advanced mode) while a
  // table is shown, then the edit commands of the selection (Paste while the mode's tags are
  // on the clipboard). Texts are those of `mainMenu`.
  void BuildContextMenu(CMenu& popup, HMENU mainMenu) const;

  // The edit commands on the selected rows.
  void DeleteSelected();
  void Copy();
  void Cut();
  void Paste();
  // The qualified names of the selected tags as text, a line each (tag mode).
  void CopyItemIds();

  // The text of the cell tip with that ID (cell_tips.h); empty for ID 0 or a cell without text.
  std::u16string GetCellTipText(UINT_PTR id) const;

  int GetSortColumn() const { return m_sortColumn; }
  bool IsDescending() const { return m_descending; }
  bool ShowsPlaceholder() const { return m_placeholder; }
  CTagTable* GetShownTable() const { return m_table; }
  CAdvancedTagTable* GetShownAdvancedTable() const { return m_advancedTable; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDestroy() override;

 private:
  void HandleProjectMessages();
  void HandleEditCommands();
  void OnHeaderNotice(const NMHDR& notice);
  // The table whose records the rows show: the tag table or the advanced tag table.
  CTable* ShownTable() const;
  // The clipboard format of the mode's tags.
  UINT ClipboardFormat() const;
  std::vector<CTableObj*> SelectedObjects() const;
  // Deletes the selected rows' objects and selects the row after them.
  void DeleteSelectedObjects();
  // Asks before deleting when deletions are confirmed; false when the user declined them all.
  bool ConfirmDelete();
  std::vector<BYTE> WriteSelectionBlock() const;
  void BuildColumns();
  void SaveColumns();
  // Sorts the rows, keeping the selected records selected and the focused one focused.
  void SortRows();
  void SortMap();
  TagRowMap::Compare CompareRecords() const;
  void SetPlaceholder(bool on);
  void SetRowCount();
  void OnObjectAdded(CTableObj* object);
  void OnObjectRemoved(CTableObj* object);
  void OnObjectChanged(CTableObj* object);
  bool IsShownTag(CTableObj* object) const;
  void SupplyCell(LVITEMW& item) const;
  void OnClick();
  void OnDoubleClick();
  // Drags the selected tags (one selected: the start row's) when the press was in the first
  // column and the user may change the project.
  void OnBeginDrag(const NMLISTVIEW& notice);
  bool OnChar(WPARAM key);

  nx::project::editing::CProjectEditor& m_editor;
  CImageList m_images;
  bool m_advanced = false;
  CTagTable* m_table = nullptr;
  CAdvancedTagTable* m_advancedTable = nullptr;
  TagRowMap m_rows;
  bool m_bulk = false;
  // A paste is adding rows: they are sorted once when it ends.
  bool m_pasting = false;
  bool m_placeholder = false;
  int m_sortColumn = 0;
  bool m_descending = false;
};

}  // namespace nx::ui::main_window
