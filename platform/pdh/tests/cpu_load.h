// For tests of the processor counter: threads that keep CPUs busy, and mpstat's (package
// sysstat) reading of the processors' busy time over one second.
#pragma once

#include <atomic>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace nx::pdh::test {

// `count` threads spinning until destroyed.
class BusyThreads {
 public:
  explicit BusyThreads(int count) {
    for (int i = 0; i < count; ++i) {
      m_threads.emplace_back([this] {
        volatile unsigned spin = 0;
        while (!m_stop.load(std::memory_order_relaxed)) spin = spin + 1;
      });
    }
  }
  ~BusyThreads() { Stop(); }
  BusyThreads(const BusyThreads&) = delete;
  BusyThreads& operator=(const BusyThreads&) = delete;

  void Stop() {
    m_stop = true;
    for (auto& thread : m_threads) {
      if (thread.joinable()) thread.join();
    }
  }

 private:
  std::atomic<bool> m_stop{false};
  std::vector<std::thread> m_threads;
};

// 100 minus mpstat's %idle and %iowait of all CPUs over one second; negative when mpstat is
// missing or says nothing we can read.
inline double MpstatBusyPercent() {
  FILE* out = popen("LC_ALL=C mpstat -u 1 1 2>/dev/null", "r");
  if (out == nullptr) return -1;
  std::string text;
  char chunk[512];
  while (fgets(chunk, sizeof(chunk), out) != nullptr) text += chunk;
  pclose(out);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("Average:")) continue;
    std::istringstream fields(line);
    std::string label, cpu;
    double usr, nice, sys, iowait, irq, soft, steal, guest, gnice, idle;
    fields >> label >> cpu >> usr >> nice >> sys >> iowait >> irq >> soft >> steal >> guest >> gnice >> idle;
    if (!fields.fail() && cpu == "all") return 100.0 - idle - iowait;
  }
  return -1;
}

}  // namespace nx::pdh::test
