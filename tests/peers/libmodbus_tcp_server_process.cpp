#include "tests/peers/libmodbus_tcp_server_process.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "tests/peers/libmodbus_tcp_server.h"

namespace nx::modbus::test {

LibmodbusTcpServerProcess::LibmodbusTcpServerProcess(const char* address, int port,
                                                     const std::function<void(modbus_mapping_t&)>& fill) {
  int ready[2];
  if (pipe(ready) != 0) {
    m_failure = "no pipe";
    return;
  }
  m_child = fork();
  if (m_child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(ready[0]);
    LibmodbusTcpServer server(address, port, fill);
    const char listening = server.Listening() ? 1 : 0;
    (void)!write(ready[1], &listening, 1);
    for (;;) pause();
  }
  close(ready[1]);
  char listening = 0;
  if (m_child < 0) {
    m_failure = "no child process";
  } else if (read(ready[0], &listening, 1) != 1 || listening == 0) {
    m_failure = "libmodbus's server does not listen";
  }
  close(ready[0]);
}

LibmodbusTcpServerProcess::~LibmodbusTcpServerProcess() {
  if (m_child <= 0) return;
  kill(m_child, SIGKILL);
  waitpid(m_child, nullptr, 0);
}

}  // namespace nx::modbus::test
