// The tag browse dialog: the project's advanced tags and its channels, devices, tag groups
// and tags as a tree, for the user to pick a tag or an advanced tag; OK gives its dotted path
// and is enabled only while one is selected. A double click on one picks it.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"
#include "platform/ui/image_list.h"
#include "platform/ui/tree_ctrl.h"

class CProject;
class CTable;
class CTableObj;

namespace nx::ui::tags {

class CTagBrowseDlg : public CDialog {
 public:
  CTagBrowseDlg(CProject& project, CWnd* parent);

  // The dotted path of the chosen tag or advanced tag.
  const CString& GetPath() const { return m_path; }

  BOOL OnInitDialog() override;

 protected:
  // Takes the selected tag's path; nothing without one.
  void OnOK() override;

 private:
  CTreeCtrl& Tree();
  // Inserts the object after its siblings, then what it holds.
  void InsertObject(CTableObj* object, HTREEITEM parent);
  void InsertAll(CTable& table, HTREEITEM parent);
  void OnSelectionChanged();
  void OnDoubleClick();
  // The object of the selected item when it is a tag or an advanced tag, else null.
  CTableObj* SelectedTag();

  CProject& m_project;
  CImageList m_images;
  CString m_path;
};

}  // namespace nx::ui::tags
