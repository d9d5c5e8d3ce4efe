/*
 * Shows the project's channels, devices and tag groups as a tree and turns clicks, keys and drags
 * on it into project edits. Edits go to the project editor; the tree itself changes when messages
 * report objects as added, changed or removed, and the external device window, if there is one, is
 * told after it. An item and its object point at each other through the item's data and the
 * object's param, and the two have to be kept in step. An item whose data is zero is a placeholder
 * that invites the user to add a first channel or device.
 */
#include "server/ui/main_window/device_view.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag_group.h"
#include "common/tables/table.h"
#include "platform/registry/registry.h"
#include "platform/ui/beep.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/dc.h"
#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/gdi.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/wait_cursor.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/clipboard_formats.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/records/record_services.h"
#include "server/model/tags/tag_group_table.h"
#include "server/project/editing/project_editor.h"
#include "server/project/external/external_device_view_ids.h"
#include "server/project/project.h"
#include "server/ui/drag/drag_data_source.h"
#include "server/ui/main_window/context_menu.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/object_message_handlers.h"
#include "server/ui/main_window/object_owner.h"
#include "server/ui/main_window/parent_frame.h"
#include "server/ui/main_window/tree_drop.h"
#include "server/ui/main_window/tree_drop_target.h"
#include "server/widgets/confirm_deletions.h"
#include "server/widgets/object_tree_item.h"

namespace nx::ui::main_window {
namespace {

constexpr COLORREF kMaskColour = RGB(255, 0, 255);
constexpr int kImageWidth = 16;
constexpr int kImageGrowth = 6;
constexpr WCHAR kTab = u'\t';
constexpr WCHAR kEnter = u'\r';
constexpr WCHAR kSpace = u' ';
// The delete questions for a channel; a device's and a tag group's follow.
constexpr UINT kTextConfirmDelete = 5130;
// The channel diagnostics entry of a channel's context menu.
constexpr UINT kTextDiagnostics = 5303;
// The edition that always has the external device window, and the registry value that asks
// for it in the others.
constexpr int kEditionExternalDeviceView = 9;
constexpr const WCHAR* kSharedKey = u"Software\\Valdora\\Common\\Plexaro";
constexpr const WCHAR* kExternalDeviceViewValue = u"CreateExternalDeviceView";
// The text colours of a placeholder that acts when clicked, and of one that does not.
constexpr COLORREF kPlaceholderActs = RGB(0, 0, 255);
constexpr COLORREF kPlaceholderIdle = RGB(100, 100, 100);

// The table of the objects shown below an object, or null.
CTable* ChildTable(CTableObj* object) {
  switch (object->GetType()) {
    case kTypeChannel:
      return static_cast<CChannel*>(object)->GetDeviceTable();
    case kTypeDevice:
      return static_cast<CDevice*>(object)->GetTagGroupTable();
    case kTypeTagGroup:
      return static_cast<CTagGroup*>(object)->GetTagGroupTable();
    default:
      return nullptr;
  }
}

bool IsShownType(short type) { return type == kTypeChannel || type == kTypeDevice || type == kTypeTagGroup; }

// The object itself, or the first owner of it that is not a tag group.
CTableObj* AboveGroups(CTableObj* object) {
  while (object != nullptr && object->GetType() == kTypeTagGroup) object = OwnerOf(object);
  return object;
}

bool MayChangeProject() { return (nx::model::Records().GetCurrentUserRights() & kRightModifyProject) != 0; }

bool DriversInstalled() {
  CDriverTable* drivers = nx::model::host::App().GetDriverTable();
  return drivers != nullptr && drivers->GetCount() > 0;
}

}  // namespace

CDeviceView::CDeviceView(CProject& project, nx::project::editing::CProjectEditor& editor, int editionCode)
    : m_project(project), m_editor(editor), m_editionCode(editionCode) {
  HandleProjectMessages();
  HandleCommand(kCommandDelete, [this] { DeleteSelected(); });
  HandleCommand(kCommandCopy, [this] { CopySelected(); });
  HandleCommand(kCommandCut, [this] { CutSelected(); });
  HandleCommand(kCommandPaste, [this] { Paste(); });
}

CDeviceView::~CDeviceView() {
  // The window goes while this class's WindowProc is still in force, so that WM_DESTROY can
  // release the external device window there.
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CDeviceView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CTreeView::Create(className, text, style | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, rect,
                         parent, id)) {
    return FALSE;
  }
  m_images.Create(nx::project::external::kExternalDeviceImages, kImageWidth, kImageGrowth, kMaskColour);
  GetTreeCtrl().SetImageList(&m_images, TVSIL_NORMAL);
  InsertPlaceholder(TVI_ROOT);
  m_dropTarget = std::make_unique<CTreeDropTarget>(
      GetTreeCtrl(), [this](CTableObj* target, std::span<CTableObj* const> dragged, DROPEFFECT effect) {
        return DropOnTree(m_editor, target, dragged, effect);
      });
  m_dropTarget->Register(this);
  if (WantsExternalDeviceWindow()) {
    m_external = std::make_unique<nx::project::external::CExternalDeviceDlg>(m_project, m_externalLink, this);
  }
  return TRUE;
}

// The edition with code 9 gets the window without a look at the registry. Elsewhere a nonzero
// value under the shared machine key asks for it; a key or value that cannot be read means no.
bool CDeviceView::WantsExternalDeviceWindow() const {
  if (m_editionCode == kEditionExternalDeviceView) return true;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSharedKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD value = 0;
  DWORD size = sizeof value;
  const bool wanted = RegQueryValueEx(key, kExternalDeviceViewValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                                      &size) == ERROR_SUCCESS &&
                      value != 0;
  RegCloseKey(key);
  return wanted;
}

void CDeviceView::ExternalLink::NewChannel() { m_view.NewChannel(); }

void CDeviceView::ExternalLink::NewDevice(CChannel* channel) {
  // NewDevice takes its channel from the tree's selection, so the channel must be selected first.
  m_view.SelectObject(channel);
  m_view.NewDevice();
}

void CDeviceView::ExternalLink::SelectObject(CTableObj* object) {
  m_view.SelectObject(object);
  if (auto* frame = dynamic_cast<CFrameWnd*>(ParentFrameOf(m_view))) frame->SetActiveView(&m_view);
}

void CDeviceView::Redraw(bool on) {
  SetRedraw(on ? TRUE : FALSE);
  // Turning redraw on again does not by itself repaint what changed meanwhile; the invalidation
  // does.
  if (on) Invalidate();
}

void CDeviceView::Refresh() {
  if (m_external) m_external->Refresh();
  CTreeCtrl& tree = GetTreeCtrl();
  // With the selection dropped first, the control does not move it from item to item as they are
  // deleted, with a notice for each move.
  tree.SelectItem(nullptr);
  tree.DeleteAllItems();
  CChannelTable& channels = m_project.GetChannelTable();
  if (channels.GetCount() == 0) {
    InsertPlaceholder(TVI_ROOT);
    return;
  }
  Redraw(false);
  for (int i = 0; i < channels.GetCount(); ++i) InsertObjectTree(channels.GetAt(i), false);
  Redraw(true);
}

void CDeviceView::Clear() {
  if (m_external) m_external->DeleteAllItems();
  CTreeCtrl& tree = GetTreeCtrl();
  if (tree.GetRootItem() == nullptr) return;
  tree.SelectItem(nullptr);
  tree.DeleteAllItems();
  InsertPlaceholder(TVI_ROOT);
}

// While a batch runs, redraw stays off and OnObjectAdded inserts without selecting. Each call that
// turns it on needs one that turns it off, or the tree stays unpainted.
void CDeviceView::SetBatchUpdate(bool on) {
  m_batch = on;
  Redraw(!on);
  if (m_external) m_external->SetBatchUpdate(on);
}

// Finds an object's item through the handle kept in its param, without searching the tree. The
// handle counts only if the item's data points back at the object; otherwise the object is taken
// as not shown.
HTREEITEM CDeviceView::FindItem(CTableObj* object) const {
  if (object == nullptr || !IsShownType(object->GetType())) return nullptr;
  auto item = reinterpret_cast<HTREEITEM>(object->GetParam());
  return item != nullptr && GetTreeCtrl().GetItemData(item) == reinterpret_cast<DWORD_PTR>(object) ? item : nullptr;
}

// Inserts an object and, by recursion, what is shown below it. The result is null if its owner has
// no item or the insertion fails.
HTREEITEM CDeviceView::InsertObjectTree(CTableObj* object, bool select) {
  CTreeCtrl& tree = GetTreeCtrl();
  CTableObj* owner = OwnerOf(object);
  HTREEITEM parent = owner != nullptr ? FindItem(owner) : TVI_ROOT;
  if (parent == nullptr) return nullptr;  // its owner is not shown
  // Items stand in their table's order: after the item of the record before it.
  HTREEITEM after = TVI_FIRST;
  if (CTable* table = object->GetTable()) {
    for (int i = 0; i < table->GetCount() && table->GetAt(i) != object; ++i) {
      // Records without an item are passed over. With A, B and C in the table and B not shown, C
      // goes after A; with neither shown it keeps TVI_FIRST.
      if (HTREEITEM shown = FindItem(table->GetAt(i))) after = shown;
    }
  }
  TVINSERTSTRUCTW insert = nx::widgets::ObjectTreeItem(parent, after, object);
  HTREEITEM item = tree.InsertItem(&insert);
  if (item == nullptr) return nullptr;
  // The param must be set before the children are inserted, since each of them finds its parent
  // item through it.
  object->SetParam(reinterpret_cast<ULONG_PTR>(item));
  if (select) tree.SelectItem(item);
  CTable* children = ChildTable(object);
  const int count = children != nullptr ? children->GetCount() : 0;
  for (int i = 0; i < count; ++i) InsertObjectTree(children->GetAt(i), false);
  // A channel without devices gets the placeholder for its first device and is expanded, as a
  // collapsed channel would hide it.
  if (object->GetType() == kTypeChannel && count == 0) {
    InsertPlaceholder(item);
    tree.Expand(item, TVE_EXPAND);
  }
  return item;
}

// The data stays zero, which is what marks an item as a placeholder. Text and images are asked for
// at display time, because they depend on the item's level and the user's rights; SupplyDisplay
// answers.
HTREEITEM CDeviceView::InsertPlaceholder(HTREEITEM parent) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_FIRST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = LPSTR_TEXTCALLBACKW;
  insert.item.iImage = I_IMAGECALLBACK;
  insert.item.iSelectedImage = I_IMAGECALLBACK;
  return GetTreeCtrl().InsertItem(&insert);
}

void CDeviceView::RemovePlaceholder(HTREEITEM parent) {
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM first = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent);
  if (first != nullptr && tree.GetItemData(first) == 0) tree.DeleteItem(first);
}

// Null means either no selection or a placeholder; callers that must tell the two apart look at
// the item itself.
CTableObj* CDeviceView::GetSelectedItemData() const {
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM item = tree.GetSelectedItem();
  return item != nullptr ? reinterpret_cast<CTableObj*>(tree.GetItemData(item)) : nullptr;
}

// Works from each shown level: from a nested tag group the climb passes the groups up to the
// device, then goes one step further to its channel.
CChannel* CDeviceView::GetSelectedChannel() const {
  CTableObj* object = AboveGroups(GetSelectedItemData());
  if (object != nullptr && object->GetType() == kTypeDevice) object = OwnerOf(object);
  return object != nullptr && object->GetType() == kTypeChannel ? static_cast<CChannel*>(object) : nullptr;
}

CDevice* CDeviceView::GetSelectedDevice() const {
  CTableObj* object = AboveGroups(GetSelectedItemData());
  return object != nullptr && object->GetType() == kTypeDevice ? static_cast<CDevice*>(object) : nullptr;
}

void CDeviceView::BuildContextMenu(CMenu& popup, HMENU mainMenu, POINT screenPoint) const {
  CTreeCtrl& tree = GetTreeCtrl();
  POINT point = screenPoint;
  tree.ScreenToClient(&point);
  UINT where = 0;
  HTREEITEM item = tree.HitTest(point, &where);
  if (item == nullptr || (where & TVHT_ONITEM) == 0) {
    AppendCommands(popup, mainMenu, {kCommandNewChannel});
    if (IsClipboardFormatAvailable(g_cfChannel)) AppendCommands(popup, mainMenu, {0, kCommandPaste});
    return;
  }
  CTableObj* object = GetSelectedItemData();
  // A placeholder, or an item that is not the selected one, gets no entries: the commands act on
  // the selection, so a menu for another item would mislead.
  if (item != tree.GetSelectedItem() || object == nullptr) return;
  if (object->GetType() == kTypeChannel) {
    AppendCommands(popup, mainMenu, {kCommandNewDevice});
  } else {
    AppendCommands(popup, mainMenu, {kCommandNewTagGroup, kCommandNewTag, 0, kCommandImportCsv, kCommandExportCsv});
  }
  AppendCommands(popup, mainMenu, {0, kCommandCut, kCommandCopy});
  // Objects at the top level are channels, so an item with a parent is a device or tag group and
  // takes tags and tag groups, while a channel takes channels and devices.
  const bool pasteBelow = tree.GetParentItem(item) != nullptr
                              ? IsClipboardFormatAvailable(g_cfTag) || IsClipboardFormatAvailable(g_cfTagGroup)
                              : IsClipboardFormatAvailable(g_cfChannel) || IsClipboardFormatAvailable(g_cfDevice);
  if (pasteBelow) AppendCommands(popup, mainMenu, {kCommandPaste});
  AppendCommands(popup, mainMenu, {kCommandDelete, 0});
  if (object->GetType() == kTypeChannel && static_cast<CChannel*>(object)->AreDiagnosticsEnabled()) {
    popup.AppendMenu(MF_STRING, kCommandDiagnostics, nx::model::host::ServerText(kTextDiagnostics));
  }
  AppendCommands(popup, mainMenu, {kCommandProperties});
}

void CDeviceView::SelectObject(CTableObj* object) { GetTreeCtrl().SelectItem(FindItem(object)); }

// Wraps one addition in an undo record. A nonzero result commits the record and 0 cancels it, so
// an addition that did not happen leaves no undo step.
template <typename Add>
void CDeviceView::AddInUndoRecord(Add add) {
  m_editor.BeginUndoAdd();
  CString name;
  if (add(name) != 0) {
    m_editor.CommitUndo();
  } else {
    m_editor.CancelUndo();
  }
}

void CDeviceView::NewChannel() {
  AddInUndoRecord([this](CString& name) { return m_editor.AddChannel(nullptr, name, this); });
}

void CDeviceView::NewDevice() {
  CChannel* channel = GetSelectedChannel();
  if (channel == nullptr) return;
  AddInUndoRecord([this, channel](CString& name) { return m_editor.AddDevice(channel, name, this); });
}

void CDeviceView::NewTagGroup() {
  CTableObj* object = GetSelectedItemData();
  if (object == nullptr || (object->GetType() != kTypeDevice && object->GetType() != kTypeTagGroup)) return;
  AddInUndoRecord([this, object](CString& name) { return m_editor.AddTagGroup(object, name, this); });
}

// Asks first if confirmation is turned on. Each type has its own question, found by adding the
// type number to the first text's id.
void CDeviceView::DeleteSelected() {
  CTableObj* object = GetSelectedItemData();
  if (object == nullptr) return;
  if (nx::widgets::ConfirmDeletions()) {
    if (!IsShownType(object->GetType())) return;
    CString question;
    question.Format(nx::model::host::ServerText(kTextConfirmDelete + static_cast<UINT>(object->GetType())),
                    static_cast<const WCHAR*>(object->GetName()));
    if (MessageBox(question, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  CWaitCursor wait;
  m_editor.BeginUndoDelete();
  m_editor.DeleteObject(object, true);
  m_editor.CommitUndo();
}

void CDeviceView::OnObjectAdded(CTableObj* object) {
  if (!IsShownType(object->GetType())) return;
  // Placeholders go before the object is inserted: the root's when a channel arrives, a channel's
  // when a device does.
  if (object->GetType() == kTypeChannel) RemovePlaceholder(TVI_ROOT);
  if (object->GetType() == kTypeDevice) {
    if (HTREEITEM channel = FindItem(OwnerOf(object))) RemovePlaceholder(channel);
  }
  // Redraw is already off in a batch. The calls below would turn it on again with each object, and
  // selecting each one would notify the listener every time.
  if (m_batch) {
    InsertObjectTree(object, false);
    return;
  }
  Redraw(false);
  InsertObjectTree(object, true);
  Redraw(true);
}

// Replaces the item and its subtree with new ones, so that a changed name, place in the table or
// set of children shows. The object ends up selected, whatever was selected before.
void CDeviceView::OnObjectChanged(CTableObj* object) {
  HTREEITEM item = FindItem(object);
  if (item == nullptr) return;
  CTreeCtrl& tree = GetTreeCtrl();
  Redraw(false);
  tree.SelectItem(nullptr);
  tree.DeleteItem(item);
  InsertObjectTree(object, true);
  Redraw(true);
}

void CDeviceView::OnObjectRemoved(CTableObj* object) {
  HTREEITEM item = FindItem(object);
  if (item == nullptr) return;
  CTreeCtrl& tree = GetTreeCtrl();
  // The parent has to be read while the item still exists.
  HTREEITEM parent = tree.GetParentItem(item);
  tree.DeleteItem(item);
  // Otherwise the object would keep the handle of an item that has been deleted.
  object->SetParam(0);
  // Nothing is left below the parent. A channel that lost its last device shows its placeholder
  // again; a device or tag group that lost its last group is just collapsed.
  if (parent != nullptr && tree.GetChildItem(parent) == nullptr) {
    if (object->GetType() == kTypeDevice) {
      InsertPlaceholder(parent);
      tree.Expand(parent, TVE_EXPAND);
    } else {
      tree.Expand(parent, TVE_COLLAPSE);
    }
  }
  if (tree.GetRootItem() == nullptr) InsertPlaceholder(TVI_ROOT);
}

// A device shows as active only when it is enabled and its channel is started, so stopping a
// channel turns the images of its devices idle.
int CDeviceView::ImageOf(CTableObj* object) const {
  switch (object->GetType()) {
    case kTypeChannel:
      return static_cast<CChannel*>(object)->IsStarted() ? Image::kImageChannel : Image::kImageStoppedChannel;
    case kTypeDevice: {
      auto* device = static_cast<CDevice*>(object);
      auto* channel = static_cast<CChannel*>(OwnerOf(object));
      return device->IsEnabled() && channel != nullptr && channel->IsStarted() ? Image::kImageDevice
                                                                               : Image::kImageIdleDevice;
    }
    default:
      return Image::kImageGroup;
  }
}

void CDeviceView::SupplyDisplay(TVITEMW& item) const {
  auto* object = reinterpret_cast<CTableObj*>(item.lParam);
  CString& text = const_cast<CString&>(m_text);
  int image = 0;
  int selected = 0;
  if (object == nullptr) {
    // A placeholder without a parent item stands for the first channel, one below a channel for
    // its first device.
    const bool root = GetTreeCtrl().GetParentItem(item.hItem) == nullptr;
    text = nx::model::host::ServerText(root ? nx::project::external::kTextAddFirstChannel
                                            : nx::project::external::kTextAddFirstDevice);
    const bool may = MayChangeProject();
    image = selected = root ? (may ? Image::kImageAddChannel : Image::kImageStoppedChannel)
                            : (may ? Image::kImageAddDevice : Image::kImageIdleDevice);
  } else {
    text = object->GetName();
    image = ImageOf(object);
    selected = object->GetType() == kTypeTagGroup ? Image::kImageOpenGroup : image;
  }
  if ((item.mask & TVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
    // One place is kept for the terminating zero: with room for 260 characters, a text of 300 is
    // cut to 259 and the zero goes to index 259.
    const int length = std::min(text.GetLength(), item.cchTextMax - 1);
    std::copy_n(static_cast<const WCHAR*>(text), length, item.pszText);
    item.pszText[length] = 0;
  }
  if ((item.mask & TVIF_IMAGE) != 0) item.iImage = image;
  if ((item.mask & TVIF_SELECTEDIMAGE) != 0) item.iSelectedImage = selected;
}

void CDeviceView::RunPlaceholder(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM channel = tree.GetParentItem(item);
  if (channel == nullptr) {
    NewChannel();
    return;
  }
  // NewDevice reads the channel from the selection, which is still on the placeholder until this
  // line.
  tree.SelectItem(channel);
  NewDevice();
}

void CDeviceView::OnClick() {
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM item = tree.GetSelectedItem();
  if (item == nullptr || tree.GetItemData(item) != 0) return;
  if (!MayChangeProject() || !DriversInstalled()) {
    MessageBeep(0xFFFFFFFF);
    return;
  }
  RunPlaceholder(item);
}

void CDeviceView::OnDoubleClick() {
  if (GetSelectedItemData() == nullptr) return;
  if (CWnd* frame = ParentFrameOf(*this)) frame->SendMessage(WM_COMMAND, kCommandProperties, 0);
}

// Notes in the object's selected flag whether its item is expanded; here the flag does not follow
// the tree's selection.
void CDeviceView::OnExpanded(const NMTREEVIEWW& notice) {
  auto* object = reinterpret_cast<CTableObj*>(notice.itemNew.lParam);
  if (object == nullptr) return;
  // TVE_COLLAPSERESET comes as an extra bit beside TVE_COLLAPSE, so it is masked off to reach the
  // plain action: 0x8001 is handled as 1, a collapse.
  switch (notice.action & ~TVE_COLLAPSERESET) {
    case TVE_EXPAND:
      object->SetSelected(true);
      break;
    case TVE_COLLAPSE:
      object->SetSelected(false);
      break;
    case TVE_TOGGLE:
      object->SetSelected(!object->IsSelected());
      break;
    default:
      if ((notice.action & TVE_COLLAPSERESET) != 0) object->SetSelected(false);
      break;
  }
}

void CDeviceView::OnBeginDrag(const NMTREEVIEWW& notice) {
  auto* object = reinterpret_cast<CTableObj*>(notice.itemNew.lParam);
  CTreeCtrl& tree = GetTreeCtrl();
  // Items without a parent are channels or the root placeholder and cannot be dragged; neither can
  // the placeholder below a channel, which has no object.
  if (!MayChangeProject() || object == nullptr || tree.GetParentItem(notice.itemNew.hItem) == nullptr) return;
  nx::drag::CDragDataSource source(object);
  source.DoDragDrop();
  tree.SelectDropTarget(nullptr);
}

// True means the key is used up, and WindowProc then keeps it from the tree control. Tab, space
// and Enter are taken even if there is nothing to act on; other keys go on to the tree.
bool CDeviceView::OnChar(WPARAM key) {
  CWnd* frame = ParentFrameOf(*this);
  if (key == kTab) {
    if (frame != nullptr) frame->PostMessage(kActivateNextPaneMessage, 0, reinterpret_cast<LPARAM>(this));
    return true;
  }
  if (key == kSpace) {
    if (frame != nullptr) PostContextMenu(*frame);
    return true;
  }
  if (key != kEnter) return false;
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM item = tree.GetSelectedItem();
  if (item == nullptr) return true;
  if (tree.GetItemData(item) != 0) {
    if (frame != nullptr) frame->PostMessage(WM_COMMAND, kCommandProperties, 0);
  } else if (!MayChangeProject()) {
    MessageBeep(0xFFFFFFFF);
  } else {
    RunPlaceholder(item);
  }
  return true;
}

// Gives the centre of the selected label in screen coordinates, or false if nothing is selected or
// the item is not visible, since GetItemRect fails then.
bool CDeviceView::SelectedItemPoint(POINT& screenPoint) const {
  CTreeCtrl& tree = GetTreeCtrl();
  CRect label;
  HTREEITEM item = tree.GetSelectedItem();
  if (item == nullptr || !tree.GetItemRect(item, &label, TRUE)) return false;
  screenPoint = label.CenterPoint();
  tree.ClientToScreen(&screenPoint);
  return true;
}

// Asks for the context menu by posting the message a right click leads to. The point is the centre
// of the selected label, so that the hit test in BuildContextMenu finds the selected item.
void CDeviceView::PostContextMenu(CWnd& frame) {
  POINT centre{};
  if (!SelectedItemPoint(centre)) return;
  CTreeCtrl& tree = GetTreeCtrl();
  // The position travels as two 16-bit halves: a coordinate of -10, on a screen left of the main
  // one, goes as 0xFFF6 and must be read back as signed.
  frame.PostMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.m_hWnd),
                    MAKELPARAM(static_cast<WORD>(centre.x), static_cast<WORD>(centre.y)));
}

BOOL CDeviceView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CTreeView::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    case TVN_GETDISPINFOW:
      SupplyDisplay(reinterpret_cast<NMTVDISPINFOW*>(header)->item);
      return TRUE;
    case NM_CLICK:
      OnClick();
      return TRUE;
    // The selection has to move before the context menu is built, because BuildContextMenu offers
    // an object's commands only for the selected item. Without a drop highlight the selection is
    // cleared.
    case NM_RCLICK:
      // The item under the pointer (the tree shows it as the drop target meanwhile), or none.
      GetTreeCtrl().SelectItem(GetTreeCtrl().GetDropHilightItem());
      return TRUE;
    case NM_DBLCLK:
      OnDoubleClick();
      return TRUE;
    case TVN_SELCHANGEDW:
      if (m_selectionListener) m_selectionListener(GetSelectedItemData());
      return TRUE;
    case TVN_BEGINDRAGW:
      OnBeginDrag(*reinterpret_cast<NMTREEVIEWW*>(header));
      return TRUE;
    case TVN_ITEMEXPANDEDW:
      OnExpanded(*reinterpret_cast<NMTREEVIEWW*>(header));
      return TRUE;
    default:
      return CTreeView::OnChildNotify(message, wParam, lParam, result);
  }
}

void CDeviceView::OnPaint() {
  CPaintDC dc(this);
  CTreeView::WindowProc(WM_PAINT, 0, 0);
  const COLORREF background = GetSysColor(COLOR_WINDOW);
  COLORREF colour = MayChangeProject() && DriversInstalled() ? kPlaceholderActs : kPlaceholderIdle;
  // On a window background of the same colour the text would vanish, so it turns black.
  if (colour == background) colour = RGB(0, 0, 0);
  CTreeCtrl& tree = GetTreeCtrl();
  CRect client;
  GetClientRect(&client);
  // The items the tree shows whole, from the first one shown.
  for (HTREEITEM item = tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE); item != nullptr;
       item = tree.GetNextVisibleItem(item)) {
    CRect label;
    // Items run downwards, so the first one that reaches past the bottom ends the loop: with a
    // client bottom of 200, a label from 190 to 206 is not drawn.
    if (!tree.GetItemRect(item, &label, TRUE) || label.bottom > client.bottom) break;
    if (tree.GetItemData(item) != 0) continue;
    const bool highlighted = tree.GetItemState(item, TVIS_SELECTED | TVIS_DROPHILITED) != 0;
    dc.SetBkColor(highlighted ? GetSysColor(COLOR_HIGHLIGHT) : background);
    dc.SetTextColor(highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : colour);
    dc.TextOut(label.left + 2, label.top + 1, tree.GetItemText(item));
  }
}

LRESULT CDeviceView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && OnChar(wParam)) return 0;
  if (message == WM_PAINT) {
    OnPaint();
    return 0;
  }
  // The external device window is released before the tree handles its own destruction.
  if (message == WM_DESTROY) m_external.reset();
  return CTreeView::WindowProc(message, wParam, lParam);
}

// Connects the project's messages to the tree. A selection concerns the tree alone, and
// SetBatchUpdate itself passes a batch on to the external device window.
void CDeviceView::HandleProjectMessages() {
  // Each change goes on to the external device window after the tree.
  HandleObjectMessages(*this, {.added =
                                   [this](CTableObj* object) {
                                     OnObjectAdded(object);
                                     if (m_external) m_external->OnObjectAdded(object);
                                   },
                               .changed =
                                   [this](CTableObj* object) {
                                     OnObjectChanged(object);
                                     if (m_external) m_external->OnObjectChanged(object);
                                   },
                               .removed =
                                   [this](CTableObj* object) {
                                     OnObjectRemoved(object);
                                     if (m_external) m_external->OnObjectDeleted(object);
                                   },
                               .select = [this](CTableObj* object) { SelectObject(object); },
                               .bulk = [this](bool on) { SetBatchUpdate(on); }});
}

}  // namespace nx::ui::main_window
