/*
 * Maps handles to object pointers in a locked registry, and converts between lists of handles and
 * the byte block a drag carries. A block is a 32-bit count followed by 64-bit handles, all
 * little-endian. Reading resolves each handle through the registry, so a pointer never comes from
 * the block itself.
 */
#include "server/ui/drag/local_data.h"

#include <mutex>
#include <unordered_map>

#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"
#include "platform/com/hglobal.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/ui/drag_drop.h"
#include "server/model/driver_host/clipboard_formats.h"

namespace nx::drag {
namespace {

constexpr std::size_t kHandleBytes = sizeof(ObjectHandle);

struct Registry {
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  ObjectHandle last = 0;
  std::unordered_map<ObjectHandle, CTableObj*> objects;
};

Registry& TheRegistry() {
  static auto* registry = new Registry();
  return *registry;
}

}  // namespace

ObjectHandle RegisterDraggedObject(CTableObj* object) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // Incrementing first makes 1 the first handle, so 0 is not issued.
  const ObjectHandle handle = ++registry.last;
  registry.objects.emplace(handle, object);
  return handle;
}

void WithdrawDraggedObject(ObjectHandle handle) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.objects.erase(handle);
}

std::vector<std::uint8_t> WriteLocalData(std::span<const ObjectHandle> handles) {
  std::vector<std::uint8_t> block;
  nx::bytes::ByteWriter writer(block);
  writer.u32le(static_cast<std::uint32_t>(handles.size()));
  for (const ObjectHandle handle : handles) writer.u64le(handle);
  return block;
}

LocalData ReadLocalData(std::span<const std::uint8_t> block, std::vector<CTableObj*>& objects) {
  objects.clear();
  nx::bytes::ByteReader reader(block);
  std::uint32_t count = 0;
  if (!reader.u32le(count)) return LocalData::Short;
  if (count == 0) return LocalData::Empty;
  // Dividing the bytes left avoids an overflow that multiplying the count could cause. With a
  // count of 2 and 8 bytes left, 8 / 8 = 1 is less than 2, so the block is Short. This also bounds
  // the reserve below.
  if (count > reader.remaining() / kHandleBytes) return LocalData::Short;
  // Objects are gathered here first, so an unknown handle halfway through leaves the caller's list
  // empty.
  std::vector<CTableObj*> found;
  found.reserve(count);
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  for (std::uint32_t i = 0; i < count; ++i) {
    ObjectHandle handle = 0;
    reader.u64le(handle);
    const auto object = registry.objects.find(handle);
    if (object == registry.objects.end()) return LocalData::UnknownObject;
    found.push_back(object->second);
  }
  objects = std::move(found);
  return LocalData::Ok;
}

LocalData ReadDraggedObjects(const COleDataObject& data, std::vector<CTableObj*>& objects) {
  objects.clear();
  HGLOBAL block = data.GetGlobalData(static_cast<CLIPFORMAT>(g_cfLocalData));
  if (!block) return LocalData::NoData;
  LocalData result = LocalData::NoData;
  if (const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block))) {
    // Bytes after the last counted handle are ignored, so a GlobalSize larger than the written
    // block does not change the result.
    result = ReadLocalData(std::span(bytes, GlobalSize(block)), objects);
    GlobalUnlock(block);
  }
  GlobalFree(block);
  return result;
}

}  // namespace nx::drag
