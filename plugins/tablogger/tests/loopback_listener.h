// A TCP listener of a test's on the loopback address, at a port of the system's choice, and
// connections to it made and accepted in the test's process.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace nx::tablogger::test {

class LoopbackListener {
 public:
  LoopbackListener() {
    m_address.sin_family = AF_INET;
    m_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof m_address;
    EXPECT_EQ(::bind(m_descriptor, reinterpret_cast<sockaddr*>(&m_address), sizeof m_address), 0);
    EXPECT_EQ(::listen(m_descriptor, 64), 0);
    EXPECT_EQ(::getsockname(m_descriptor, reinterpret_cast<sockaddr*>(&m_address), &length), 0);
  }
  ~LoopbackListener() { ::close(m_descriptor); }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  uint16_t Port() const { return ntohs(m_address.sin_port); }
  // A connection to the listener: the client's descriptor and the accepted one (-1 each when
  // it failed).
  std::pair<int, int> Connect() const {
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(client, reinterpret_cast<const sockaddr*>(&m_address), sizeof m_address) != 0) {
      ::close(client);
      return {-1, -1};
    }
    return {client, ::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC)};
  }

 private:
  int m_descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in m_address{};
};

}  // namespace nx::tablogger::test
