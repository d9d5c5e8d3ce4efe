// The attempts of one request: how many sends the device's setting allows (a setting below one
// still allows one), and how many of them are left. Every driver reads a device's attempts
// here, so that a retry count means the same on every transport. Where a protocol's rules count
// the setting as retries after the first send (`AttemptsMeaning::Retries`), a setting of N
// allows N + 1 sends.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

class CDevice;

namespace nx::kit {

// What a device's attempts setting counts.
enum class AttemptsMeaning : std::uint8_t {
  Sends,    // the request goes at most `attempts` times (at least once)
  Retries,  // the request goes once and then up to `attempts` times again
};

class RequestAttempts {
 public:
  // The attempts the device is set to, counted as `meaning` says.
  static RequestAttempts Of(CDevice& device, AttemptsMeaning meaning = AttemptsMeaning::Sends);
  // The same, but one while the device is in error: a device that stopped answering is tried
  // once a request until it answers again.
  static RequestAttempts OneWhileInError(CDevice& device);

  explicit RequestAttempts(int setting = 1) : RequestAttempts(setting, std::max(setting, 1)) {}

  // The sends a setting allows, counted as `meaning` says: at least one.
  static int SendsOf(int setting, AttemptsMeaning meaning) {
    if (meaning == AttemptsMeaning::Sends) return std::max(1, setting);
    return std::clamp(setting, 0, std::numeric_limits<int>::max() - 1) + 1;
  }

  // The setting as the device gives it (a driver that sends nothing for none reads this).
  int Setting() const { return m_setting; }
  // The sends the request may take: at least one.
  int Allowed() const { return m_allowed; }
  // One attempt got no usable reply: true while another may go.
  bool Spend() { return --m_left > 0; }
  bool Last() const { return m_left <= 1; }

 private:
  RequestAttempts(int setting, int allowed) : m_setting(setting), m_allowed(allowed), m_left(allowed) {}

  int m_setting;
  int m_allowed;
  int m_left;
};

}  // namespace nx::kit
