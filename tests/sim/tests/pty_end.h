// The driver's end of a simulator's pseudo-terminal line in a test: opened raw, read with a
// bound.
#pragma once

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/net/io_wait.h"
#include "tests/sim/codec.h"

namespace nx::sim::test {

// One end of a pseudo-terminal pair, raw; -1 when it does not open.
inline int OpenRaw(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return fd;
  termios settings{};
  tcgetattr(fd, &settings);
  cfmakeraw(&settings);
  tcsetattr(fd, TCSANOW, &settings);
  return fd;
}

// Reads until `count` bytes came or 2 s passed; what came.
inline Bytes ReadBytes(int fd, std::size_t count) {
  using namespace std::chrono_literals;
  Bytes got;
  const auto end = std::chrono::steady_clock::now() + 2s;
  while (got.size() < count && std::chrono::steady_clock::now() < end) {
    int error = 0;
    if (net::WaitReady(fd, net::Direction::Read, 100ms, nullptr, error) != net::PollResult::Ready) continue;
    std::uint8_t byte[8];
    const ssize_t n = read(fd, byte, sizeof byte);
    if (n > 0) got.insert(got.end(), byte, byte + n);
  }
  return got;
}

}  // namespace nx::sim::test
