/*
 * Keeps one process-wide listener that receives the type of each beep; a recorder swaps itself in
 * when constructed and puts the previous listener back when destroyed, so nested recorders must
 * end in reverse order.
 */
#include "platform/ui/beep.h"

#include <mutex>

#include "platform/sync/ordered_mutex.h"
#include "platform/ui/process_hook.h"

namespace nx::ui {
namespace {

using BeepListener = std::function<void(UINT)>;

ProcessHook<BeepListener>& Listener() {
  static auto* hook = new ProcessHook<BeepListener>();
  return *hook;
}

}  // namespace

struct BeepRecorder::Record {
  mutable nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  std::vector<UINT> beeps;
};

BeepRecorder::BeepRecorder() : m_record(std::make_shared<Record>()) {
  // The listener shares ownership of the record, so a copy still running on another thread can
  // finish after the recorder is gone.
  m_previous = Listener().Exchange([record = m_record](UINT type) {
    std::lock_guard lock(record->mutex);
    record->beeps.push_back(type);
  });
}

BeepRecorder::~BeepRecorder() { Listener().Exchange(std::move(m_previous)); }

std::vector<UINT> BeepRecorder::Beeps() const {
  std::lock_guard lock(m_record->mutex);
  return m_record->beeps;
}

}  // namespace nx::ui

BOOL MessageBeep(UINT type) {
  if (auto listener = nx::ui::Listener().Get()) listener(type);
  return TRUE;
}
