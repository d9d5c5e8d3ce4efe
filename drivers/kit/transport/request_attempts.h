// The attempts of one request: how many sends the device's setting allows (a setting below one
// still allows one), and how many of them are left. Every driver reads a device's attempts
// here, so that a retry count means the same on every transport.
#pragma once

#include <algorithm>

class CDevice;

namespace nx::kit {

class RequestAttempts {
 public:
  // The attempts the device is set to.
  static RequestAttempts Of(CDevice& device);
  // The same, but one while the device is in error: a device that stopped answering is tried
  // once a request until it answers again.
  static RequestAttempts OneWhileInError(CDevice& device);

  explicit RequestAttempts(int setting = 1) : m_setting(setting), m_left(std::max(setting, 1)) {}

  // The setting as the device gives it (a driver that sends nothing for none reads this).
  int Setting() const { return m_setting; }
  // The sends the request may take: at least one.
  int Allowed() const { return std::max(m_setting, 1); }
  // One attempt got no usable reply: true while another may go.
  bool Spend() { return --m_left > 0; }
  bool Last() const { return m_left <= 1; }

 private:
  int m_setting;
  int m_left;
};

}  // namespace nx::kit
