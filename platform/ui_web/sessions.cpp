/*
 * Keeps each session as a token with an expiry time in m_expiry, and the editing session's token
 * in m_editor, which is empty when nobody edits. Open, Use and ClaimEditing drop expired sessions
 * first, so a lapsed editor cannot keep others out.
 */
#include "platform/ui_web/sessions.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace nx::ui::web {

Sessions::Sessions(std::chrono::seconds lifetime, Clock clock) : m_lifetime(lifetime), m_clock(std::move(clock)) {}

std::string Sessions::Open() {
  DropExpired();
  std::array<unsigned char, 32> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    throw std::runtime_error("no random bytes for a session token");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (const unsigned char byte : bytes) {
    token += kHex[byte >> 4];
    token += kHex[byte & 15];
  }
  m_expiry[token] = m_clock() + m_lifetime;
  return token;
}

bool Sessions::Use(const std::string& token) {
  DropExpired();
  const auto found = m_expiry.find(token);
  if (found == m_expiry.end()) return false;
  found->second = m_clock() + m_lifetime;
  return true;
}

void Sessions::Close(const std::string& token) {
  m_expiry.erase(token);
  ReleaseEditing(token);
}

bool Sessions::ClaimEditing(const std::string& token) {
  DropExpired();
  if (!m_expiry.contains(token)) return false;
  // The editing session may claim again; another token is refused until the editor releases,
  // closes or expires.
  if (!m_editor.empty() && m_editor != token) return false;
  m_editor = token;
  return true;
}

void Sessions::ReleaseEditing(const std::string& token) {
  if (m_editor == token) m_editor.clear();
}

void Sessions::DropExpired() {
  const auto now = m_clock();
  // A session is over at the very instant of its expiry: opened at 0 with 60 seconds, it is gone
  // at 60.
  std::erase_if(m_expiry, [now](const auto& session) { return session.second <= now; });
  if (!m_editor.empty() && !m_expiry.contains(m_editor)) m_editor.clear();
}

}  // namespace nx::ui::web
