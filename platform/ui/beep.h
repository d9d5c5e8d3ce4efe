// The system's warning sound. There is no speaker here: a beep goes to the installed
// listener (none by default), so tests can see that a control refused a key.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/win/types.h"

// Always TRUE.
BOOL MessageBeep(UINT type);

namespace nx::ui {

// Records the beeps made during its lifetime (their types, 0xFFFFFFFF for the simple beep).
class BeepRecorder {
 public:
  BeepRecorder();
  ~BeepRecorder();
  BeepRecorder(const BeepRecorder&) = delete;
  BeepRecorder& operator=(const BeepRecorder&) = delete;

  std::vector<UINT> Beeps() const;
  std::size_t Count() const { return Beeps().size(); }

 private:
  struct Record;
  std::shared_ptr<Record> m_record;
  std::function<void(UINT)> m_previous;
};

}  // namespace nx::ui
