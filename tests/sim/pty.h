// A simulator on a serial line: a socat pseudo-terminal pair, the driver opening one end
// (DevicePath) and the simulator serving the other on a thread of its own, raw, cutting what
// arrives into requests with its codec.
#pragma once

#include <string>
#include <thread>

#include "platform/net/io_wait.h"
#include "tests/peers/socat_pair.h"
#include "tests/sim/simulator.h"

namespace nx::sim {

class PtyServer {
 public:
  explicit PtyServer(Simulator& simulator);
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  // Starts socat and the simulator's end; on failure false, with the reason.
  bool Start(std::string& why);
  // The end the driver opens.
  const std::string& DevicePath() const { return m_pair.PathA(); }

 private:
  void Serve();

  Simulator& m_simulator;
  serial::testing::SocatPair m_pair;
  int m_fd = -1;
  net::WakeEvent m_stop;
  std::thread m_thread;
};

}  // namespace nx::sim
