#include "server/project/external/external_device_dlg.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag_group.h"
#include "platform/sync/message_queue.h"
#include "platform/ui/beep.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/window_messages.h"
#include "server/model/channels/channel_table.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/clipboard_formats.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/records/record_services.h"
#include "server/model/tags/tag_group_table.h"
#include "server/project/external/external_device_view_ids.h"
#include "server/project/project.h"

namespace nx::project::external {

namespace {

constexpr COLORREF kMaskColour = RGB(255, 0, 255);
constexpr int kImageWidth = 16;
constexpr int kImageGrowth = 6;

// The objects shown below an object, in their tables' order.
template <typename Visit>
void ForEachChild(CTableObj* object, Visit visit) {
  CTable* table = nullptr;
  switch (object->GetType()) {
    case kRecordChannel:
      table = static_cast<CChannel*>(object)->GetDeviceTable();
      break;
    case kRecordDevice:
      table = static_cast<CDevice*>(object)->GetTagGroupTable();
      break;
    case kRecordTagGroup:
      table = static_cast<CTagGroup*>(object)->GetTagGroupTable();
      break;
    default:
      return;
  }
  if (table == nullptr) return;
  for (int i = 0; i < table->GetCount(); ++i) visit(table->GetAt(i));
}

bool IsShownKind(CTableObj* object) {
  const short type = object->GetType();
  return type == kRecordChannel || type == kRecordDevice || type == kRecordTagGroup;
}

}  // namespace

CExternalDeviceDlg::CExternalDeviceDlg(CProject& project, DeviceViewLink& view, CWnd* parent)
    : CDialog(kExternalDeviceTemplate, parent), m_project(project), m_view(view) {
  HandleNotify(TVN_GETDISPINFOW, kExternalDeviceTree, [this](NMHDR* header, LRESULT*) { SupplyText(header); });
  HandleNotify(NM_CLICK, kExternalDeviceTree, [this](NMHDR*, LRESULT*) { OnClick(); });
  HandleNotify(NM_DBLCLK, kExternalDeviceTree, [this](NMHDR*, LRESULT*) { OnDoubleClick(); });
  HandleNotify(NM_RCLICK, kExternalDeviceTree, [this](NMHDR*, LRESULT*) { ShowContextMenu(); });
  HandleNotify(TVN_SELCHANGEDW, kExternalDeviceTree, [this](NMHDR*, LRESULT*) { OnSelectionChanged(); });
  Create(kExternalDeviceTemplate, parent);
}

CExternalDeviceDlg::~CExternalDeviceDlg() {
  // The tree tells its deletions while it goes: before the members it reaches.
  if (m_tree.GetSafeHwnd() != nullptr) m_tree.DestroyWindow();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL CExternalDeviceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tree.SubclassDlgItem(kExternalDeviceTree, this);
  m_images.Create(kExternalDeviceImages, kImageWidth, kImageGrowth, kMaskColour);
  m_tree.SetImageList(&m_images, TVSIL_NORMAL);
  Refresh();
  return TRUE;
}

LRESULT CExternalDeviceDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE && m_tree.GetSafeHwnd() != nullptr) {
    RECT client{};
    GetClientRect(&client);
    m_tree.MoveWindow(&client);
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// ---- the items ----

CTableObj* CExternalDeviceDlg::ObjectOf(HTREEITEM item) const {
  return item != nullptr ? reinterpret_cast<CTableObj*>(m_tree.GetItemData(item)) : nullptr;
}

int CExternalDeviceDlg::ImageOf(CTableObj* object, bool selected) const {
  switch (object->GetType()) {
    case kRecordChannel:
      return static_cast<CChannel*>(object)->IsStarted() ? kImageChannel : kImageStoppedChannel;
    case kRecordDevice: {
      auto* device = static_cast<CDevice*>(object);
      CChannel* channel = device->GetChannel();
      return device->IsEnabled() && channel != nullptr && channel->IsStarted() ? kImageDevice : kImageIdleDevice;
    }
    default:
      return selected ? kImageOpenGroup : kImageGroup;
  }
}

bool CExternalDeviceDlg::MayChangeProject() const {
  return (model::Records().GetCurrentUserRights() & model::kRightWriteSystemTags) != 0;
}

HTREEITEM CExternalDeviceDlg::InsertObject(CTableObj* object, HTREEITEM parent) {
  // After the last sibling whose name does not sort after the object's: the tables' order.
  HTREEITEM after = TVI_FIRST;
  for (HTREEITEM sibling = parent != TVI_ROOT ? m_tree.GetChildItem(parent) : m_tree.GetRootItem(); sibling != nullptr;
       sibling = m_tree.GetNextSiblingItem(sibling)) {
    CTableObj* shown = ObjectOf(sibling);
    if (shown == nullptr || CString(shown->GetName()).CompareNoCase(object->GetName()) <= 0) after = sibling;
  }
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = LPSTR_TEXTCALLBACKW;
  insert.item.iImage = ImageOf(object, false);
  insert.item.iSelectedImage = ImageOf(object, true);
  insert.item.lParam = reinterpret_cast<LPARAM>(object);
  return m_tree.InsertItem(&insert);
}

HTREEITEM CExternalDeviceDlg::AddPlaceholder(HTREEITEM parent) {
  const bool root = parent == TVI_ROOT;
  const bool allowed = MayChangeProject();
  const int image =
      root ? (allowed ? kImageAddChannel : kImageStoppedChannel) : (allowed ? kImageAddDevice : kImageIdleDevice);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = LPSTR_TEXTCALLBACKW;
  insert.item.iImage = image;
  insert.item.iSelectedImage = image;
  insert.item.lParam = 0;
  HTREEITEM item = m_tree.InsertItem(&insert);
  if (!root) m_tree.Expand(parent, TVE_EXPAND);
  return item;
}

void CExternalDeviceDlg::RemovePlaceholder(HTREEITEM parent) {
  HTREEITEM first = parent == TVI_ROOT ? m_tree.GetRootItem() : m_tree.GetChildItem(parent);
  for (HTREEITEM item = first; item != nullptr; item = m_tree.GetNextSiblingItem(item)) {
    if (ObjectOf(item) == nullptr) {
      m_tree.DeleteItem(item);
      return;
    }
  }
}

HTREEITEM CExternalDeviceDlg::AddItem(CTableObj* object, bool select) {
  HTREEITEM parent = TVI_ROOT;
  if (object->GetType() != kRecordChannel) {
    CTableObj* owner = object->GetParent();
    parent = owner != nullptr ? FindItem(owner) : nullptr;
    if (parent == nullptr) return nullptr;
  }
  HTREEITEM item = InsertObject(object, parent);
  if (item == nullptr) return nullptr;
  if (select) m_tree.SelectItem(item);
  AddChildren(object, item);
  if (object->IsSelected()) m_tree.Expand(item, TVE_EXPAND);
  return item;
}

void CExternalDeviceDlg::AddChildren(CTableObj* object, HTREEITEM item) {
  bool any = false;
  ForEachChild(object, [&](CTableObj* child) {
    any = true;
    HTREEITEM added = InsertObject(child, item);
    if (added == nullptr) return;
    AddChildren(child, added);
    if (child->IsSelected()) m_tree.Expand(added, TVE_EXPAND);
  });
  if (!any && object->GetType() == kRecordChannel) AddPlaceholder(item);
}

HTREEITEM CExternalDeviceDlg::FindChild(HTREEITEM parent, CTableObj* object) {
  HTREEITEM first = parent == TVI_ROOT ? m_tree.GetRootItem() : m_tree.GetChildItem(parent);
  const CString name(object->GetName());
  for (HTREEITEM item = first; item != nullptr; item = m_tree.GetNextSiblingItem(item)) {
    if (ObjectOf(item) != nullptr && m_tree.GetItemText(item).CompareNoCase(name) == 0) return item;
  }
  return nullptr;
}

HTREEITEM CExternalDeviceDlg::FindItem(CTableObj* object) {
  if (object == nullptr || !IsShownKind(object)) return nullptr;
  if (object->GetType() == kRecordChannel) return FindChild(TVI_ROOT, object);
  HTREEITEM owner = FindItem(object->GetParent());
  return owner != nullptr ? FindChild(owner, object) : nullptr;
}

void CExternalDeviceDlg::SupplyText(NMHDR* header) {
  auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
  if (!(info->item.mask & TVIF_TEXT)) return;
  auto* object = reinterpret_cast<CTableObj*>(info->item.lParam);
  if (object != nullptr) {
    m_text = object->GetName();
  } else {
    const bool root = m_tree.GetParentItem(info->item.hItem) == nullptr;
    m_text = model::host::ServerText(root ? kTextAddFirstChannel : kTextAddFirstDevice);
  }
  info->item.pszText = const_cast<LPWSTR>(static_cast<const WCHAR*>(m_text));
}

// ---- what the device view forwards ----

void CExternalDeviceDlg::Refresh() {
  // Anew: a refresh of a tree that shows the project already shows each object once.
  m_tree.SelectItem(nullptr);
  m_tree.DeleteAllItems();
  CChannelTable& channels = m_project.GetChannelTable();
  if (channels.GetCount() == 0) {
    AddPlaceholder(TVI_ROOT);
    return;
  }
  SetRedraw(FALSE);
  for (int i = 0; i < channels.GetCount(); ++i) AddItem(channels.GetAt(i), false);
  Repaint();
}

void CExternalDeviceDlg::DeleteAllItems() {
  if (m_tree.GetCount() == 0) return;
  m_tree.SelectItem(nullptr);
  m_tree.DeleteAllItems();
  AddPlaceholder(TVI_ROOT);
}

void CExternalDeviceDlg::SetBatchUpdate(bool on) {
  if (on) {
    SetRedraw(FALSE);
    m_batch = true;
    return;
  }
  m_batch = false;
  Repaint();
}

void CExternalDeviceDlg::Repaint() {
  SetRedraw(TRUE);
  Invalidate();
}

void CExternalDeviceDlg::OnObjectAdded(CTableObj* object) {
  if (object == nullptr || !IsShownKind(object)) return;
  if (object->GetType() == kRecordChannel) {
    RemovePlaceholder(TVI_ROOT);
  } else if (object->GetType() == kRecordDevice) {
    if (HTREEITEM channel = FindItem(object->GetParent())) RemovePlaceholder(channel);
  }
  if (m_batch) {
    AddItem(object, false);
    return;
  }
  SetRedraw(FALSE);
  AddItem(object, true);
  Repaint();
}

void CExternalDeviceDlg::OnObjectChanged(CTableObj* object) {
  if (object == nullptr || !IsShownKind(object)) return;
  SetRedraw(FALSE);
  if (HTREEITEM item = FindItem(object)) {
    m_tree.SelectItem(nullptr);
    m_tree.DeleteItem(item);
    AddItem(object, true);
  }
  Repaint();
}

void CExternalDeviceDlg::OnObjectDeleted(CTableObj* object) {
  HTREEITEM item = FindItem(object);
  if (item == nullptr) return;
  HTREEITEM parent = m_tree.GetParentItem(item);
  m_tree.DeleteItem(item);
  if (parent != nullptr && m_tree.GetChildItem(parent) == nullptr) {
    if (object->GetType() == kRecordDevice) {
      AddPlaceholder(parent);
    } else {
      m_tree.Expand(parent, TVE_COLLAPSE);
    }
  }
  if (m_tree.GetCount() == 0) AddPlaceholder(TVI_ROOT);
}

// ---- the user's actions ----

bool CExternalDeviceDlg::ModalDialogOpen() {
  HWND main = model::host::App().GetMainWindow();
  HWND modal = ui::SafeOwner(nullptr);
  if (modal == nullptr || modal == main || modal == GetSafeHwnd()) return false;
  ::SetFocus(modal);
  return true;
}

void CExternalDeviceDlg::SendCommand(UINT command) {
  if (HWND main = model::host::App().GetMainWindow()) ::SendMessageW(main, WM_COMMAND, command, 0);
}

void CExternalDeviceDlg::OnClick() {
  if (ModalDialogOpen()) return;
  HTREEITEM item = m_tree.GetSelectedItem();
  if (item == nullptr || ObjectOf(item) != nullptr) return;
  if (!MayChangeProject()) {
    MessageBeep(MB_OK);
    return;
  }
  HTREEITEM channelItem = m_tree.GetParentItem(item);
  if (channelItem == nullptr) {
    m_view.NewChannel();
    return;
  }
  auto* channel = static_cast<CChannel*>(ObjectOf(channelItem));
  m_view.SelectObject(channel);
  m_view.NewDevice(channel);
}

void CExternalDeviceDlg::OnDoubleClick() {
  if (ModalDialogOpen()) return;
  if (ObjectOf(m_tree.GetSelectedItem()) != nullptr) SendCommand(kCommandProperties);
}

void CExternalDeviceDlg::OnSelectionChanged() {
  if (ModalDialogOpen()) return;
  m_view.SelectObject(ObjectOf(m_tree.GetSelectedItem()));
}

void CExternalDeviceDlg::ShowContextMenu() {
  if (ModalDialogOpen()) return;
  HTREEITEM item = m_tree.GetSelectedItem();
  CTableObj* object = ObjectOf(item);
  if (item != nullptr && object == nullptr) return;  // placeholders have no menu
  HMENU mainMenu = nullptr;
  if (HWND main = model::host::App().GetMainWindow()) mainMenu = ::GetMenu(main);
  CMenu menu;
  menu.CreatePopupMenu();
  auto entry = [&](UINT command) {
    CString text;
    if (mainMenu != nullptr) CMenu::FromHandle(mainMenu)->GetMenuString(command, text, MF_BYCOMMAND);
    menu.AppendMenu(MF_STRING, command, text);
  };
  auto separator = [&] { menu.AppendMenu(MF_SEPARATOR); };
  if (object == nullptr) {
    entry(kCommandNewChannel);
    if (IsClipboardFormatAvailable(g_cfChannel)) {
      separator();
      entry(kCommandPaste);
    }
  } else if (object->GetType() == kRecordChannel) {
    entry(kCommandNewDevice);
    separator();
    entry(kCommandCut);
    entry(kCommandCopy);
    if (IsClipboardFormatAvailable(g_cfDevice)) entry(kCommandPaste);
    entry(kCommandDelete);
    separator();
    entry(kCommandProperties);
  } else {
    entry(kCommandCut);
    entry(kCommandCopy);
    entry(kCommandDelete);
    separator();
    entry(kCommandProperties);
  }
  const UINT chosen =
      static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, 0, 0, this));
  if (chosen != 0) SendCommand(chosen);
}

}  // namespace nx::project::external
