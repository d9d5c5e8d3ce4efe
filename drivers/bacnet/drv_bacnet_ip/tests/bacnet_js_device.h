// The @bacnet-js/client device of tests/bacnet_js_device (installed by scripts/setup-deps) as a
// child process for the life of the object, on its own address and port; the WriteProperty
// requests it received can be read back as they came.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nx::bacnet {

class BacnetJsDevice {
 public:
  // With `burst`, a subscription is notified that many times at once.
  BacnetJsDevice(std::uint32_t address, std::uint16_t port, std::uint32_t instance, int burst = 1);
  ~BacnetJsDevice();
  BacnetJsDevice(const BacnetJsDevice&) = delete;
  BacnetJsDevice& operator=(const BacnetJsDevice&) = delete;

  // Node.js and the package are installed (tests without them are skipped).
  static bool Installed();
  bool Running() const { return m_pid > 0; }
  // The APDUs of the WriteProperty requests received so far, oldest first, in lower-case hex.
  std::vector<std::string> WritesReceived() const;
  // The library's own client reading one present value `count` times: round trips a second,
  // 0 when it failed.
  double ClientRoundTripsPerSecond(int count) const;
  // The library's client reading the present values of analog values 0 to 999 `count` times,
  // 16 to a ReadPropertyMultiple: values a second, 0 when it failed.
  double ClientMultipleReadsPerSecond(int count) const;
  // The library's client subscribing without confirmations to a device started with `burst`
  // notifications: notifications a second and how many came.
  struct NotificationRate {
    double perSecond = 0;
    int received = 0;
  };
  NotificationRate ClientNotificationsPerSecond(int burst) const;

 private:
  std::string m_address;
  std::uint16_t m_port;
  std::uint32_t m_instance;
  std::string m_writesFile;
  // Runs the script's library client `mode` and reads what it prints into the two numbers.
  int RunClient(const char* mode, int count, double& first, double& second) const;
  pid_t m_pid = -1;
};

}  // namespace nx::bacnet
