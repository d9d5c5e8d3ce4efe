#include "platform/ui_web/sessions.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace nx::ui::web {

Sessions::Sessions(std::chrono::seconds lifetime, Clock clock) : lifetime_(lifetime), clock_(std::move(clock)) {}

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
  expiry_[token] = clock_() + lifetime_;
  return token;
}

bool Sessions::Use(const std::string& token) {
  DropExpired();
  const auto found = expiry_.find(token);
  if (found == expiry_.end()) return false;
  found->second = clock_() + lifetime_;
  return true;
}

void Sessions::Close(const std::string& token) {
  expiry_.erase(token);
  ReleaseEditing(token);
}

bool Sessions::ClaimEditing(const std::string& token) {
  DropExpired();
  if (!expiry_.contains(token)) return false;
  if (!editor_.empty() && editor_ != token) return false;
  editor_ = token;
  return true;
}

void Sessions::ReleaseEditing(const std::string& token) {
  if (editor_ == token) editor_.clear();
}

void Sessions::DropExpired() {
  const auto now = clock_();
  std::erase_if(expiry_, [now](const auto& session) { return session.second <= now; });
  if (!editor_.empty() && !expiry_.contains(editor_)) editor_.clear();
}

}  // namespace nx::ui::web
