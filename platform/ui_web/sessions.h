// The browser sessions of the page: each has a random token (sent as an HttpOnly cookie) and
// ends a fixed time after it was last used. One session at a time edits; the others are
// told that someone else is editing. Used on the server's thread only.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace nx::ui::web {

class Sessions {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  explicit Sessions(std::chrono::seconds lifetime, Clock clock = std::chrono::steady_clock::now);

  // A new session's token: 32 random bytes in hex.
  std::string Open();
  // Whether the token names a session that has not expired; a use extends its life.
  bool Use(const std::string& token);
  void Close(const std::string& token);

  // Makes the session the editing one unless another live session is; true when it is.
  bool ClaimEditing(const std::string& token);
  void ReleaseEditing(const std::string& token);

  std::chrono::seconds lifetime() const { return m_lifetime; }

 private:
  void DropExpired();

  std::chrono::seconds m_lifetime;
  Clock m_clock;
  std::map<std::string, std::chrono::steady_clock::time_point> m_expiry;
  std::string m_editor;
};

}  // namespace nx::ui::web
