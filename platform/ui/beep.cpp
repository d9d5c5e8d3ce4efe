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

BeepRecorder::BeepRecorder() : record_(std::make_shared<Record>()) {
  previous_ = Listener().Exchange([record = record_](UINT type) {
    std::lock_guard lock(record->mutex);
    record->beeps.push_back(type);
  });
}

BeepRecorder::~BeepRecorder() { Listener().Exchange(std::move(previous_)); }

std::vector<UINT> BeepRecorder::Beeps() const {
  std::lock_guard lock(record_->mutex);
  return record_->beeps;
}

}  // namespace nx::ui

BOOL MessageBeep(UINT type) {
  if (auto listener = nx::ui::Listener().Get()) listener(type);
  return TRUE;
}
