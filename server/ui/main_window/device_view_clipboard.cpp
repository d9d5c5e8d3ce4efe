// The device tree's cut, copy and paste: channels, devices and tag groups travel through the
// clipboard as their records (object_clipboard.h); pasted tags and groups are checked
// against the driver of the device they land on.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "platform/ui/wait_cursor.h"
#include "server/model/driver_host/clipboard_formats.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_messages.h"
#include "server/project/editing/project_editor.h"
#include "server/ui/main_window/device_view.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/object_clipboard.h"
#include "server/ui/main_window/tag_validation.h"

namespace nx::ui::main_window {
namespace {

// A device from the clipboard belongs to another driver than the channel.
constexpr UINT kMessageOtherDriver = 2834;

// Decides whether Paste may put a tag group or tags below the selection; null, as with no
// selection or a placeholder, gives false.
bool HoldsTags(CTableObj* object) {
  return object != nullptr && (object->GetType() == kTypeDevice || object->GetType() == kTypeTagGroup);
}

}  // namespace

// A selection without a clipboard format, for which ClipboardFormatOf gives 0, ends here and
// leaves the clipboard as it was.
void CDeviceView::CopySelected() {
  CTableObj* object = GetSelectedItemData();
  const UINT format = ClipboardFormatOf(object);
  if (format == 0) return;
  CWaitCursor wait;
  PutOnClipboard(nullptr, format, WriteObjectPayload(object));
}

void CDeviceView::CutSelected() {
  CTableObj* object = GetSelectedItemData();
  const UINT format = ClipboardFormatOf(object);
  if (format == 0) return;
  CWaitCursor wait;
  // The record is written while the object still exists. After DeleteObject the pointer must not
  // be read, so from then on only the payload stands for the object.
  std::vector<BYTE> payload = WriteObjectPayload(object);
  m_editor.BeginUndoCut();
  m_editor.DeleteObject(object, true);
  m_editor.CommitUndo();
  PutOnClipboard(nullptr, format, std::move(payload));
}

// The release() ends this side's ownership before the result is known, so the object must not be
// touched when false comes back. A result of 0 cancels the undo record opened just before, so a
// refused paste does not commit one.
bool CDeviceView::AddPasted(CTableObj* parent, std::unique_ptr<CTableObj> object) {
  m_editor.BeginUndoPaste();
  if (m_editor.AddObject(parent, object.release(), true) == 0) {
    m_editor.CancelUndo();
    return false;
  }
  m_editor.CommitUndo();
  return true;
}

void CDeviceView::Paste() {
  std::optional<ClipboardContent> content = TakeClipboardContent(m_hWnd);
  if (!content) return;
  CWaitCursor wait;
  CTableObj* selected = GetSelectedItemData();
  PayloadReader reader(std::move(content->bytes));
  // The payload is read front to back. A channel's record comes first in its payload, whereas the
  // other formats start with a driver name, so this branch must return before ReadDriverName
  // consumes anything.
  if (content->format == g_cfChannel) {
    auto channel = std::make_unique<CChannel>();
    if (reader.ReadRecord(*channel)) AddPasted(nullptr, std::move(channel));
    return;
  }
  const std::optional<CString> driverName = reader.ReadDriverName();
  if (!driverName) return;
  if (content->format == g_cfDevice) {
    if (selected == nullptr || selected->GetType() != kTypeChannel) return;
    if (*driverName != static_cast<CChannel*>(selected)->GetDriverName()) {
      MessageBoxById(kMessageOtherDriver, static_cast<const WCHAR*>(*driverName));
      return;
    }
    // The device is constructed for its driver before its record is read into it, so a driver that
    // the table does not know ends the paste.
    CDriverTable* drivers = nx::model::host::App().GetDriverTable();
    CDriver* driver = drivers != nullptr ? drivers->FindDriver(*driverName) : nullptr;
    if (driver == nullptr) return;
    auto device = std::make_unique<CDevice>(driver);
    if (reader.ReadRecord(*device)) AddPasted(selected, std::move(device));
    return;
  }
  if (!HoldsTags(selected)) return;
  if (content->format == g_cfTagGroup) {
    auto group = std::make_unique<CTagGroup>(false, true);
    // The plain pointer is taken before the move empties `group`. It is used only once the record
    // was read and AddPasted returned true, that is, when the project holds the group.
    CTagGroup* added = group.get();
    if (reader.ReadRecord(*group) && AddPasted(selected, std::move(group))) ValidateTagsOf(added);
    return;
  }
  // All tags of one paste share a single undo record, and their validation runs before that record
  // is committed.
  m_editor.BeginUndoPaste();
  for (std::unique_ptr<CTag>& tag : reader.ReadTags()) m_editor.AddObject(selected, tag.release(), true);
  ValidateTagsOf(selected);
  m_editor.CommitUndo();
}

}  // namespace nx::ui::main_window
