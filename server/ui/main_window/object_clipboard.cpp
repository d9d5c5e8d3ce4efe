#include "server/ui/main_window/object_clipboard.h"

#include <array>
#include <cstdint>

#include "common/contract/channel.h"
#include "common/contract/tag.h"
#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "platform/ui/clipboard.h"
#include "server/model/driver_host/clipboard_formats.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/object_owner.h"

namespace nx::ui::main_window {
namespace {

constexpr UINT kGrowBytes = 128;

CString DriverNameOf(CTableObj* object) {
  while (object != nullptr && object->GetType() != kTypeChannel) object = OwnerOf(object);
  return object != nullptr ? CString(static_cast<CChannel*>(object)->GetDriverName()) : CString();
}

}  // namespace

UINT ClipboardFormatOf(CTableObj* object) {
  switch (object != nullptr ? object->GetType() : -1) {
    case kTypeChannel:
      return g_cfChannel;
    case kTypeDevice:
      return g_cfDevice;
    case kTypeTagGroup:
      return g_cfTagGroup;
    default:
      return 0;
  }
}

std::vector<BYTE> WriteObjectPayload(CTableObj* object) {
  CMemFile file(kGrowBytes);
  if (object->GetType() != kTypeChannel) WriteArchiveString(&file, DriverNameOf(object));
  object->Save(&file, false);
  return file.Detach();
}

std::vector<BYTE> WriteTagsPayload(const std::vector<CTag*>& tags) {
  CMemFile file(kGrowBytes);
  WriteArchiveString(&file, tags.empty() ? CString() : DriverNameOf(tags.front()));
  nx::tables::records::Write(&file, static_cast<std::int32_t>(tags.size()));
  for (CTag* tag : tags) tag->Save(&file, false);
  return file.Detach();
}

bool PutOnClipboard(HWND owner, UINT format, std::vector<BYTE> payload) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  const bool put = nx::ui::SetClipboardBytes(format, std::move(payload));
  CloseClipboard();
  return put;
}

std::optional<ClipboardContent> TakeClipboardContent(HWND owner) {
  if (!OpenClipboard(owner)) return std::nullopt;
  std::optional<ClipboardContent> content;
  for (UINT format : std::array{g_cfChannel, g_cfDevice, g_cfTagGroup, g_cfTag}) {
    if (!IsClipboardFormatAvailable(format)) continue;
    if (auto bytes = nx::ui::GetClipboardBytes(format)) content = ClipboardContent{format, std::move(*bytes)};
    break;
  }
  CloseClipboard();
  return content;
}

PayloadReader::PayloadReader(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {
  m_file.Attach(m_bytes.data(), static_cast<UINT>(m_bytes.size()));
}

std::optional<CString> PayloadReader::ReadDriverName() {
  CString name;
  try {
    ReadArchiveString(&m_file, name);
  } catch (int) {
    return std::nullopt;
  }
  return name;
}

bool PayloadReader::ReadRecord(CTableObj& object) {
  try {
    return object.Load(&m_file, false) != 0;
  } catch (int) {
    return false;
  }
}

std::vector<std::unique_ptr<CTag>> PayloadReader::ReadTags() {
  std::vector<std::unique_ptr<CTag>> tags;
  std::int32_t count = 0;
  try {
    count = nx::tables::records::Read<std::int32_t>(&m_file);
  } catch (int) {
    return tags;
  }
  // Each record takes bytes: a count beyond what is left cannot be met, and the loop ends at
  // the first record that does not load.
  for (std::int32_t i = 0; i < count && m_file.GetPosition() < m_file.GetLength(); ++i) {
    auto tag = std::make_unique<CTag>(true);
    if (!ReadRecord(*tag)) break;
    tags.push_back(std::move(tag));
  }
  return tags;
}

}  // namespace nx::ui::main_window
