/*
 * Shows the project's objects as a tree and hands back the dotted path of the tag picked. Opening
 * the dialog walks the project once: InsertObject adds an item and InsertAll goes over the tables
 * beneath it, the two calling each other down to the tags. Each item carries its object's pointer
 * as item data, and the selection handlers, OK and the double click read it back through
 * SelectedTag. The tree is not refreshed afterwards, so the objects must outlive the dialog.
 */
#include "server/ui/tag_sheets/tag_browse_dialog.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "platform/ui//gdi.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/window_messages.h"
#include "server/computed/computed_tag.h"
#include "server/computed/computed_tag_group.h"
#include "server/model/devices/device_table.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"
#include "server/project/project.h"
#include "server/ui/tag_sheets/tag_sheet_ids.h"

namespace nx::ui::tags {
namespace {

// Record types and the images of the browse tree.
enum : short {
  kChannelRecord = 0,
  kDeviceRecord = 1,
  kTagGroupRecord = 2,
  kTagRecord = 3,
  kAdvancedGroupRecord = 8,
  kAdvancedTagRecord = 9,
};
enum : int {
  kChannelImage = 0,
  kDeviceImage = 1,
  kGroupImage = 2,
  kOpenGroupImage = 3,
  kReadOnlyTagImage = 4,
  kReadWriteTagImage = 5,
  kFirstAdvancedTagImage = 6,
};
constexpr int kImageWidth = 16;
constexpr int kImageGrowth = 4;
constexpr COLORREF kTransparent = RGB(255, 0, 255);

struct Images {
  int normal;
  int selected;
};

// Gives the images for an unselected and a selected item. Only the groups, plain and advanced,
// which fall to the default case, differ between the two: they open when selected.
Images ImagesOf(CTableObj& object) {
  switch (object.GetType()) {
    case kChannelRecord:
      return {kChannelImage, kChannelImage};
    case kDeviceRecord:
      return {kDeviceImage, kDeviceImage};
    case kTagRecord: {
      const int image = static_cast<CTag&>(object).IsReadWrite() ? kReadWriteTagImage : kReadOnlyTagImage;
      return {image, image};
    }
    case kAdvancedTagRecord: {
      // The kind counts on from the first advanced image: kind 2 gives image 6 + 2 = 8, so the
      // bitmap strip must follow the order of the kinds.
      const int image = kFirstAdvancedTagImage + static_cast<CAdvancedTag&>(object).GetKind();
      return {image, image};
    }
    default:
      return {kGroupImage, kOpenGroupImage};
  }
}

bool IsTag(CTableObj* object) {
  return object != nullptr && (object->GetType() == kTagRecord || object->GetType() == kAdvancedTagRecord);
}

}  // namespace

CTagBrowseDlg::CTagBrowseDlg(CProject& project, CWnd* parent) : CDialog(kBrowseTemplate, parent), m_project(project) {
  HandleNotify(TVN_SELCHANGEDW, kBrowseTree, [this](NMHDR*, LRESULT*) { OnSelectionChanged(); });
  HandleNotify(NM_DBLCLK, kBrowseTree, [this](NMHDR*, LRESULT*) { OnDoubleClick(); });
}

CTreeCtrl& CTagBrowseDlg::Tree() { return *GetDlgItemAs<CTreeCtrl>(kBrowseTree); }

BOOL CTagBrowseDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CTreeCtrl& tree = Tree();
  tree.ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
  m_images.Create(kBrowseImages, kImageWidth, kImageGrowth, kTransparent);
  tree.SetImageList(&m_images, TVSIL_NORMAL);
  InsertObject(&m_project.GetAdvancedTagRoot(), TVI_ROOT);
  // Painting is held back while the channels go in with all they contain; it must be switched on
  // again or the tree stays blank.
  tree.SetRedraw(FALSE);
  InsertAll(m_project.GetChannelTable(), TVI_ROOT);
  tree.SetRedraw(TRUE);
  // Sets OK's first state, as no selection change need have arrived yet.
  OnSelectionChanged();
  return TRUE;
}

void CTagBrowseDlg::InsertAll(CTable& table, HTREEITEM parent) {
  for (int i = 0; i < table.GetCount(); ++i) InsertObject(table.GetAt(i), parent);
}

// Recurses to the depth of the project. The record type decides each static_cast, so a type must
// be paired with its own class here; tags have no case and end the descent.
void CTagBrowseDlg::InsertObject(CTableObj* object, HTREEITEM parent) {
  const Images images = ImagesOf(*object);
  CTreeCtrl& tree = Tree();
  const HTREEITEM item = tree.InsertItem(object->GetName(), images.normal, images.selected, parent, TVI_LAST);
  tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(object));
  switch (object->GetType()) {
    case kChannelRecord:
      InsertAll(*static_cast<CChannel*>(object)->GetDeviceTable(), item);
      break;
    case kDeviceRecord:
      // Groups go in before tags, and as items are appended, they also appear above them.
      InsertAll(*static_cast<CDevice*>(object)->GetTagGroupTable(), item);
      InsertAll(*static_cast<CDevice*>(object)->GetTagTable(), item);
      break;
    case kTagGroupRecord:
      InsertAll(*static_cast<CTagGroup*>(object)->GetTagGroupTable(), item);
      InsertAll(*static_cast<CTagGroup*>(object)->GetTagTable(), item);
      break;
    case kAdvancedGroupRecord:
      InsertAll(static_cast<CAdvancedTagGroup*>(object)->GetGroups(), item);
      InsertAll(static_cast<CAdvancedTagGroup*>(object)->GetTags(), item);
      break;
    default:
      break;
  }
}

CTableObj* CTagBrowseDlg::SelectedTag() {
  const HTREEITEM item = Tree().GetSelectedItem();
  auto* object = item != nullptr ? reinterpret_cast<CTableObj*>(Tree().GetItemData(item)) : nullptr;
  return IsTag(object) ? object : nullptr;
}

void CTagBrowseDlg::OnSelectionChanged() {
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(SelectedTag() != nullptr ? TRUE : FALSE);
}

void CTagBrowseDlg::OnOK() {
  CTableObj* tag = SelectedTag();
  if (tag == nullptr) return;
  // The path is taken before the base class closes the dialog, while the tree still has its
  // selection.
  tag->GetQualifiedName(m_path);
  CDialog::OnOK();
}

void CTagBrowseDlg::OnDoubleClick() {
  // Posted rather than called, so that the tree finishes handling the double click before the
  // dialog closes.
  if (SelectedTag() != nullptr) PostMessage(WM_COMMAND, IDOK, 0);
}

}  // namespace nx::ui::tags
