// libmodbus's TCP server in a child process of its own, for tests and benchmarks whose client
// side holds so many sockets that the server's select() could not take them in one process.
// The child is started after the caller entered its private network, so it listens there; it
// ends with its owner (and with the process, should the owner not run its destructor).
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

typedef struct _modbus_mapping_t modbus_mapping_t;

namespace nx::modbus::test {

class LibmodbusTcpServerProcess {
 public:
  // Listens on `address` and `port` with the map `fill` sets; Listening() tells whether it does.
  LibmodbusTcpServerProcess(const char* address, int port, const std::function<void(modbus_mapping_t&)>& fill);
  ~LibmodbusTcpServerProcess();
  LibmodbusTcpServerProcess(const LibmodbusTcpServerProcess&) = delete;
  LibmodbusTcpServerProcess& operator=(const LibmodbusTcpServerProcess&) = delete;

  bool Listening() const { return m_failure.empty(); }
  // Why it does not listen.
  const std::string& Failure() const { return m_failure; }

 private:
  pid_t m_child = -1;
  std::string m_failure;
};

}  // namespace nx::modbus::test
