// The stop of a program run by a service manager: SIGTERM (and SIGINT, from a terminal)
// ends the program in order instead of killing it. While a StopSignals object lives, the
// first such signal calls its handler once, on a thread of the object's own (never in the
// signal handler); later signals are ignored until the object ends, when the former
// dispositions come back.
#pragma once

#include <functional>
#include <thread>

namespace nx::service {

class StopSignals {
 public:
  explicit StopSignals(std::function<void(int signal)> onStop);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  void Watch();

  std::function<void(int)> m_onStop;
  int m_pipe[2] = {-1, -1};
  std::thread m_thread;
};

}  // namespace nx::service
