// Configuration objects on the clipboard. A channel travels as its binary record; a device or
// a tag group as the driver name of its channel (a counted string) and then its record; tags
// as the driver name, a 32-bit count and that many tag records. Each kind has its registered
// format ("NexhostChannel", "NexhostDevice", "NexhostTagGroup", "NexhostTag").
//
// What is read back is checked as it is read: a record that does not load ends the reading,
// and a tag count never makes more tags than there are records behind it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/files/memory_file.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CTableObj;
class CTag;

namespace nx::ui::main_window {

// The format of a channel, device or tag group; 0 for any other type.
UINT ClipboardFormatOf(CTableObj* object);

// The payload of a channel, device or tag group.
std::vector<BYTE> WriteObjectPayload(CTableObj* object);
// The payload of tags of one device (the driver of the first tag's channel).
std::vector<BYTE> WriteTagsPayload(const std::vector<CTag*>& tags);

// Replaces the clipboard's contents with the payload; false when it cannot be opened.
bool PutOnClipboard(HWND owner, UINT format, std::vector<BYTE> payload);

// The content offered first in the order channel, device, tag group, tag; nothing when the
// clipboard cannot be opened or offers none of them.
struct ClipboardContent {
  UINT format = 0;
  std::vector<BYTE> bytes;
};
std::optional<ClipboardContent> TakeClipboardContent(HWND owner);

// Reads a payload back. Each returns what it read, or nothing when the data do not hold it.
class PayloadReader {
 public:
  explicit PayloadReader(std::vector<BYTE> bytes);

  std::optional<CString> ReadDriverName();
  // Loads the record into the object, which the caller owns.
  bool ReadRecord(CTableObj& object);
  // The tags of a tag payload after its driver name: as many as the count says and the
  // records behind it hold.
  std::vector<std::unique_ptr<CTag>> ReadTags();

 private:
  std::vector<BYTE> m_bytes;
  CMemFile m_file;
};

}  // namespace nx::ui::main_window
