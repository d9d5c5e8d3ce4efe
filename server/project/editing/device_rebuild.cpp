// Re-creating devices from their own saved state: the device is saved whole (settings, tags
// and groups) into memory, deleted, and a new device of the channel's driver is loaded from
// that image and added in its place.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "platform/files/memory_file.h"
#include "server/model/channels/channel_table.h"
#include "server/model/driver_host/driver.h"
#include "server/project/editing/project_editor.h"
#include "server/project/project.h"

namespace nx::project::editing {

namespace {

// A driver flag: the devices of its channels are never rebuilt all at once.
constexpr DWORD kDriverFlagNoRebuildAll = 0x1000;
constexpr UINT kImageGrowBytes = 1024;

CChannel* ChannelAbove(CTableObj* object) {
  for (CTableObj* at = object; at != nullptr; at = at->GetParent()) {
    if (at->GetType() == kRecordChannel) return static_cast<CChannel*>(at);
  }
  return nullptr;
}

}  // namespace

bool CProjectEditor::RebuildDevice(CTableObj* object) {
  if (object == nullptr || object->GetType() != kRecordDevice) return false;
  CChannel* channel = ChannelAbove(object);
  if (channel == nullptr) return false;
  // The whole device: a settings-only image would leave the new device without its tags.
  CMemFile image(kImageGrowBytes);
  try {
    if (object->Save(&image, false) == 0) return false;
  } catch (...) {
    return false;
  }
  DeleteObject(object, true);
  CDevice* device = nullptr;
  try {
    device = new CDevice(channel->GetDriver());
    image.SeekToBegin();
    if (device->Load(&image, false) == 0) throw -1;
  } catch (...) {
    delete device;
    return false;
  }
  return AddObject(channel, device, true) != 0;
}

bool CProjectEditor::RebuildAllDevices() {
  CChannelTable& channels = m_project.GetChannelTable();
  for (int c = 0; c < channels.GetCount(); ++c) {
    auto* channel = static_cast<CChannel*>(channels.GetAt(c));
    CDriver* driver = channel->GetDriver();
    if (driver != nullptr && (driver->GetDriverInfo().dwFlags & kDriverFlagNoRebuildAll) != 0) continue;
    for (int d = 0; d < channel->GetDeviceCount(); ++d) {
      if (!RebuildDevice(channel->GetDevice(d))) return false;
    }
  }
  return true;
}

}  // namespace nx::project::editing
