// A named, growable block of shared memory through which two or more processes exchange
// sequential messages (a driver and its host program, a plug-in and its peer). Every process
// that opens the file keeps its own mapping of it. When one process must write past the end,
// it grows the file by one step and the others map it again in step with it, coordinated by
// two named events ("GrowEvent", "GrowCompleteEvent") and an attach count in the file's first
// byte, changed under the named "HeaderLockMutex". Users hold "FileLockMutex" (LockFile)
// around a whole exchange; the class never takes it itself.
//
// Layout: byte 0 the attach count (the processes that have the file mapped), bytes 1-3
// reserved, the message area from byte 4. The size is always a whole number of steps.
//
// The names are the scope's (named_objects.h): owner-only or owner-and-group, the user and the
// server instance in them. The file and its objects are unlinked when the last process that
// had it mapped closes it; the owning side replaces a stale file at its start
// (NamedOpen::kReplace).
//
// Threads: one grow-watch thread per instance follows other processes' growths; the owner's
// reads and writes wait while it maps the file again, so they never touch a view that is
// gone. The protocol still relies on one party writing at a time (the file lock).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sync/named_objects.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "platform/sync/shared_memory_object.h"
#include "platform/win/types.h"

namespace nx::sync {

class CSharedMemoryFile {
 public:
  static constexpr std::size_t kHeaderBytes = 4;

  // Opens or creates the file `name` of the scope, one `step` long when new, and adds this
  // process to the attach count. Throws std::bad_alloc when any event, mutex, the thread or
  // the first mapping cannot be had; nothing is left open then.
  CSharedMemoryFile(const NamedObjectScope& scope, std::u16string_view name, std::size_t step,
                    NamedOpen mode = NamedOpen::kCreateOrOpen);
  ~CSharedMemoryFile();
  CSharedMemoryFile(const CSharedMemoryFile&) = delete;
  CSharedMemoryFile& operator=(const CSharedMemoryFile&) = delete;

  // Whether the file was there before this process opened it.
  bool AlreadyExisted() const { return m_existed; }

  bool LockFile(DWORD timeoutMs);
  void UnlockFile();

  // The cursor to the first byte of the message area.
  void Rewind();
  void ResetCursor() { Rewind(); }
  // What was written since the last Rewind.
  std::size_t GetPayloadSize();
  // Copies `count` bytes from the cursor and advances it; false, copying nothing, when fewer
  // lie between the cursor and the end of the mapping.
  bool Read(void* destination, std::size_t count);
  // Grows the file until the bytes fit, then copies them to the cursor and advances it; false
  // when a growth fails (the cursor and what was written before stay).
  bool Write(const void* source, std::size_t count);

  // The attach count, or 1 while this process has no view.
  int GetAttachCount();
  // The file's size as this process knows it.
  std::size_t Capacity();

 private:
  int ChangeAttach(int delta);  // under the header mutex; the count after the change
  bool Remap(std::size_t keepOffset, const std::uint8_t* source, std::size_t length, NamedOpen mode);
  void Unmap();
  bool Grow();
  void WatchGrowth();
  bool WaitForCount(int wanted);

  const NamedObjectScope m_scope;
  const std::u16string m_name;
  const std::size_t m_step;
  bool m_existed = false;

  std::unique_ptr<NamedEvent> m_growEvent;
  std::unique_ptr<NamedEvent> m_growCompleteEvent;
  std::unique_ptr<NamedMutex> m_fileLock;
  std::unique_ptr<NamedMutex> m_headerLock;

  OrderedMutex m_mapping{LockLevel::kSharedFileMapping};  // the view, cursor and capacity
  std::uint8_t* m_view = nullptr;
  std::size_t m_cursor = 0;  // offset from the view's start
  std::size_t m_capacity = 0;
  shm::ObjectIdentity m_identity;  // the object mapped now, whose name the last closer takes away
  std::atomic<bool> m_growing{false};
  std::atomic<bool> m_stop{false};
  OwnedThread m_growWatch;
};

}  // namespace nx::sync
