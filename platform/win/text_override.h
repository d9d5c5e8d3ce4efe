// A text a test puts in place of what the system answers (the computer's name, the system
// directory), kept until the test's scope ends; the previous one then comes back.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace nx::win {

class TextOverride {
 public:
  // The text a test has set, or nothing.
  std::optional<std::u16string> Get() const {
    std::lock_guard lock(m_mutex);
    return m_text;
  }

  // Puts `text` in place and returns what was there.
  std::optional<std::u16string> Exchange(std::optional<std::u16string> text) {
    std::lock_guard lock(m_mutex);
    std::swap(m_text, text);
    return text;
  }

 private:
  // A plain mutex: the lock order lives in platform/sync, which stands on this library; the
  // lock is held for one copy of the text and nothing is taken under it.
  mutable std::mutex m_mutex;
  std::optional<std::u16string> m_text;
};

}  // namespace nx::win
