// pymodbus's RTU server (pymodbus_server.h) on one end of a socat pseudo-terminal pair, the
// other end the framework's serial port `port`, for the life of the object: a serial driver's
// test meets a third-party device on the port it opens as it ships.
#pragma once

#include <memory>
#include <string>

#include "platform/serial/port_names.h"
#include "tests/peers/pymodbus_server.h"
#include "tests/peers/socat_pair.h"

namespace nx::modbus::test {

class PymodbusRtuLine {
 public:
  explicit PymodbusRtuLine(LONG port) : m_port(port) {}
  ~PymodbusRtuLine() {
    m_server.reset();
    serial::SetPortPath(m_port, "");
  }
  PymodbusRtuLine(const PymodbusRtuLine&) = delete;
  PymodbusRtuLine& operator=(const PymodbusRtuLine&) = delete;

  // False, with the reason, where socat or pymodbus is missing.
  bool Start(std::string& why) {
    if (!m_line.Start(why)) {
      why = "no pseudo-terminal pair: " + why;
      return false;
    }
    serial::SetPortPath(m_port, m_line.PathA());
    m_server = std::make_unique<PymodbusServer>(NX_PYMODBUS_SERVER_SCRIPT, m_line.PathB(), PymodbusServer::Serial::Rtu);
    if (m_server->Started()) return true;
    why = "pymodbus did not start";
    return false;
  }

 private:
  const LONG m_port;
  serial::testing::SocatPair m_line;
  std::unique_ptr<PymodbusServer> m_server;
};

}  // namespace nx::modbus::test
