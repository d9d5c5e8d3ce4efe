// The eight internal tags a log group publishes under "_Tablogger.<group>" so that clients
// can watch it and enable or disable it. The runtime's namespace owns the tags; the group
// keeps their handles and the values it last gave them. Safe to use from any thread.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sync/ordered_mutex.h"
#include "plugins/tablogger/runtime/runtime_namespace.h"

namespace nx::tablogger {

class RuntimeExecutive;

class GroupTags {
 public:
  enum Tag : size_t {
    kEnabled,
    kTriggered,
    kDescription,
    kInsertionCountLo,
    kInsertionCountHi,
    kTimeToOpenMs,
    kError,
    kNoError,
    kTagCount
  };

  // Creates the branch and the tags in order, until the host refuses one; "_Enabled" writes
  // go to `writer`.
  void Create(RuntimeExecutive& runtime, const std::u16string& groupName, const std::u16string& description,
              std::weak_ptr<InternalTagWriter> writer);
  // Forgets the handles (the namespace withdraws the tags).
  void Forget();
  bool Is(Tag tag, CTag* handle) const;

  bool IsEnabled() const { return m_enabled.load(); }
  bool IsTriggered() const { return m_triggered.load(); }
  bool HasEnabledTag() const;
  void SetEnabled(bool enabled);
  void SetTriggered(bool triggered);
  void SetError(bool error);
  void SetInsertionCount(uint64_t count);
  void SetTimeToOpen(DWORD ms);
  // Tells the host that a client's write of the tag is done.
  void CompleteWrite(CTag* tag, DWORD transaction);

 private:
  void SetBool(Tag tag, bool value);
  void SetDWord(Tag tag, DWORD value);

  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kLoggerGroupTags};
  ILoggerHostCallback* m_host = nullptr;
  std::array<CTag*, kTagCount> m_tags{};
  std::atomic<bool> m_enabled{false};
  std::atomic<bool> m_triggered{false};
};

}  // namespace nx::tablogger
