// The list control that shows the records of a table in a report view: one item per record
// (its data word is the record), texts and images asked of the derived list when shown,
// sorting by the derived list's order on a column chosen by a click on its header, and the
// selected item tracked as the user and the code change it. The columns' widths and the
// sort order persist in the application's profile under the derived list's section.
#pragma once

#include <string_view>

#include "platform/mfc/cstring.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_ctrl.h"
#include "platform/win/types.h"

class CTable;
class CTableObj;

class CRecordListCtrl : public CListCtrl {
 public:
  // A table of more records than this is filled under the wait cursor.
  static constexpr int kQuickFillRecords = 250;

  CRecordListCtrl();
  ~CRecordListCtrl() override;

  // Takes over the dialog's list control: full-row selection, the columns as the profile
  // keeps them, then OnAttached. False when there is no such control.
  virtual bool Attach(UINT id, CWnd* parent);

  // Lists every record of the table in its sorted place and selects the table's selected
  // record (else the first item).
  bool Fill(CTable* table);
  // Inserts the record's item at `index` (-1: the end), dropping an item that showed it
  // before; outside a fill the list is then sorted and the record's item selected and
  // focused. False when the item cannot be inserted.
  bool SetRecord(CTableObj* record, int index = -1);
  // Removes the selected item and selects the one now in its place, or the new last one.
  // False when nothing is selected.
  bool DeleteSelected();
  // Selects and focuses the item (-1: none), taking the selection from the one before.
  void SelectItem(int index);
  // The item showing the record, or -1.
  int FindItemByData(const CTableObj* record) const;
  // Sorts by the derived list's order, the same record staying selected.
  void Sort();

  int GetSelectedItem() const { return m_selectedItem; }
  // The record of the selected item, or null.
  CTableObj* GetSelectedRecord() const;
  int GetSortColumn() const { return m_sortColumn; }
  bool IsSortDescending() const { return m_sortDescending; }

  // Copies an item text into the buffer of a display-info request (`length` units), cut
  // to fit with its terminating zero.
  static void CopyItemText(std::u16string_view text, LPWSTR buffer, int length);

  // The item texts as the list shows them. A derived list that overrides the protected
  // GetItemText brings this one back the same way.
  using CListCtrl::GetItemText;

 protected:
  // The text of a column for a record, at most `length` units with the terminating zero.
  virtual void GetItemText(int column, CTableObj* record, LPWSTR buffer, int length) = 0;
  // The image of a record's item (asked only when the list uses images).
  virtual int GetItemImage(CTableObj* record) = 0;
  virtual void GetColumnTitle(int column, CString& title) = 0;
  virtual int GetColumnCount() = 0;
  // The profile section of the columns' layout.
  virtual void GetProfileSection(CString& section) = 0;
  // The order of two records (negative: `first` comes first) by the sort column.
  virtual int CompareItems(CTableObj* first, CTableObj* second) = 0;
  // After the columns are made: the derived list's images and settings.
  virtual void OnAttached() = 0;
  // The width of a column the profile has none for: the client width shared evenly.
  virtual int GetDefaultColumnWidth(int column);

  // Loads the columns and sort order from the profile, or saves them (when the window goes).
  void LoadSaveColumns(bool load);

  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDestroy() override;

  CImageList m_imageList;
  // Nonzero: items ask for their images (GetItemImage); else every item shows image 0.
  int m_usesImages = 0;
  // Whether item state changes other than the selection reach the parent.
  bool m_passOtherChanges = true;
  // The state bit that counts as selected.
  UINT m_selectionMask = LVIS_SELECTED;

 private:
  static int CompareRecords(LPARAM first, LPARAM second, LPARAM sortColumn);
  void AnswerDisplayInfo(NMLVDISPINFOW& info);
  void OnColumnClick(int column);
  // Whether the change is the list's own business only.
  bool KeepItemChange(const NMLISTVIEW& change);
  void OnItemDeleted(int index);
  CTableObj* RecordAt(int index) const;

  int m_selectedItem = -1;
  int m_sortColumn = 0;
  bool m_sortDescending = false;
  bool m_filling = false;
};
