// The @bacnet-js/client device of tests/bacnet_js_device (installed by scripts/setup-deps) as a
// child process for the life of the object, on its own address and port.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace nx::bacnet {

class BacnetJsDevice {
 public:
  BacnetJsDevice(std::uint32_t address, std::uint16_t port, std::uint32_t instance);
  ~BacnetJsDevice();
  BacnetJsDevice(const BacnetJsDevice&) = delete;
  BacnetJsDevice& operator=(const BacnetJsDevice&) = delete;

  // Node.js and the package are installed (tests without them are skipped).
  static bool Installed();
  bool Running() const { return m_pid > 0; }
  // The library's own client reading one present value `count` times: round trips a second,
  // 0 when it failed.
  double ClientRoundTripsPerSecond(int count) const;

 private:
  std::string m_address;
  std::uint16_t m_port;
  std::uint32_t m_instance;
  pid_t m_pid = -1;
};

}  // namespace nx::bacnet
