#include "platform/ui/local_data.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"
#include "platform/com/hglobal.h"
#include "platform/ui/drag_drop.h"

namespace nx::ui {
namespace {

constexpr std::size_t kHandleBytes = sizeof(DragHandle);

// One counter for every table, so that a handle never finds an object of another source.
DragHandle NextHandle() {
  static std::atomic<DragHandle> last{0};
  return ++last;
}

}  // namespace

std::vector<std::uint8_t> WriteLocalData(std::span<const DragHandle> handles) {
  std::vector<std::uint8_t> block;
  nx::bytes::ByteWriter writer(block);
  writer.u32le(static_cast<std::uint32_t>(handles.size()));
  for (const DragHandle handle : handles) writer.u64le(handle);
  return block;
}

bool RenderLocalData(std::span<const DragHandle> handles, STGMEDIUM& medium) {
  const std::vector<std::uint8_t> block = WriteLocalData(handles);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block.size());
  void* bytes = memory ? GlobalLock(memory) : nullptr;
  if (!bytes) {
    if (memory) GlobalFree(memory);
    return false;
  }
  std::memcpy(bytes, block.data(), block.size());
  GlobalUnlock(memory);
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = memory;
  medium.pUnkForRelease = nullptr;
  return true;
}

DragHandle CDragObjectTable::Register(void* object) {
  const DragHandle handle = NextHandle();
  std::lock_guard lock(m_mutex);
  m_objects.emplace(handle, object);
  return handle;
}

void CDragObjectTable::Withdraw(DragHandle handle) {
  std::lock_guard lock(m_mutex);
  m_objects.erase(handle);
}

LocalData CDragObjectTable::Read(std::span<const std::uint8_t> block, std::vector<void*>& objects) const {
  objects.clear();
  nx::bytes::ByteReader reader(block);
  std::uint32_t count = 0;
  if (!reader.u32le(count)) return LocalData::Short;
  if (count == 0) return LocalData::Empty;
  if (count > reader.remaining() / kHandleBytes) return LocalData::Short;
  std::vector<void*> found;
  found.reserve(count);
  std::lock_guard lock(m_mutex);
  for (std::uint32_t i = 0; i < count; ++i) {
    DragHandle handle = 0;
    reader.u64le(handle);
    const auto object = m_objects.find(handle);
    if (object == m_objects.end()) return LocalData::UnknownObject;
    found.push_back(object->second);
  }
  objects = std::move(found);
  return LocalData::Ok;
}

LocalData CDragObjectTable::ReadDragged(const COleDataObject& data, CLIPFORMAT format,
                                        std::vector<void*>& objects) const {
  objects.clear();
  HGLOBAL block = data.GetGlobalData(format);
  if (!block) return LocalData::NoData;
  LocalData result = LocalData::NoData;
  if (const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block))) {
    result = Read(std::span(bytes, GlobalSize(block)), objects);
    GlobalUnlock(block);
  }
  GlobalFree(block);
  return result;
}

}  // namespace nx::ui
