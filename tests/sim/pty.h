// A simulator on a serial line: a socat pseudo-terminal pair, the driver opening one end
// (DevicePath) and the simulator serving the other on a thread of its own, raw, cutting what
// arrives into requests with its codec. Several stations may share the line (multi-drop):
// each request reaches every station, the one it addresses answers and the others stay
// silent (Codec::Addressed); the first station's codec cuts the stream.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "platform/net/io_wait.h"
#include "tests/peers/socat_pair.h"
#include "tests/sim/simulator.h"

namespace nx::sim {

class PtyServer {
 public:
  explicit PtyServer(Simulator& simulator);
  explicit PtyServer(std::vector<Simulator*> line);
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  // Starts socat and the simulator's end; on failure false, with the reason.
  bool Start(std::string& why);
  // The end the driver opens.
  const std::string& DevicePath() const { return m_pair.PathA(); }

 private:
  void Serve();
  // Sends each answer to `request` as its station's plan times it; false when stopped.
  bool Answer(const Bytes& request);

  const std::vector<Simulator*> m_line;
  serial::testing::SocatPair m_pair;
  int m_fd = -1;
  net::WakeEvent m_stop;
  std::thread m_thread;
};

}  // namespace nx::sim
