#include "platform/sync/kernel_object.h"

#include "platform/sync/failure.h"
#include "platform/sync/handle_table.h"

namespace nx::sync {
namespace {

HandleTable<KernelObject>& Handles() {
  // Never destroyed: threads that outlive main may still close their handles.
  static auto* table = new HandleTable<KernelObject>();
  return *table;
}

std::uintptr_t NumberOf(HANDLE handle) { return reinterpret_cast<std::uintptr_t>(handle); }

}  // namespace

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object) {
  return reinterpret_cast<HANDLE>(Handles().Add(std::move(object)));
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle) { return Handles().Find(NumberOf(handle)); }

}  // namespace nx::sync

BOOL CloseHandle(HANDLE handle) {
  // The object (possibly its last reference) goes here, outside the table's lock.
  if (!nx::sync::Handles().Remove(nx::sync::NumberOf(handle)))
    return nx::sync::FailWith<BOOL>(ERROR_INVALID_HANDLE, FALSE);
  return TRUE;
}
