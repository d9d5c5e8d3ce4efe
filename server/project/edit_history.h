// What the project asks of the history of its edits: to forget it, when the project is
// reset and after every save that is not a copy (the saved state is the new starting point).
#pragma once

namespace nx::project {

class EditHistory {
 public:
  virtual ~EditHistory() = default;
  // Callable from any thread.
  virtual void Clear() = 0;
};

}  // namespace nx::project
