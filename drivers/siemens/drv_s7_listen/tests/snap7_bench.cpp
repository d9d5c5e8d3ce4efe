// Jobs per second and CPU of the listener serving 1, 16 and 64 node-snap7 S7Client connections
// (tests/snap7_client/s7_bench.js; each reads 64 bytes of DB1 in one job after another), beside
// node-snap7's own S7Server serving the same clients in the same run, and the ratio of the two.
// The clients run in a Node.js process of their own, so each server's CPU is its own: the
// listener's from this process, the other server's from its process. Prints a note and ends
// where Node.js or node-snap7 is missing.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "drivers/siemens/drv_s7_listen/s7_listener.h"

namespace {

using nx::s7listen::S7Listener;
using nx::s7listen::VirtualS7Image;

constexpr int kRunMs = 3000;
const std::filesystem::path kScript = NX_SNAP7_BENCH_SCRIPT;

std::string Run(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  return output;
}

double OwnCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The CPU milliseconds process `pid` used so far (utime and stime of /proc/PID/stat).
double ProcessCpuMs(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string skip;
  for (int i = 0; i < 11; ++i) fields >> skip;  // state .. cmajflt
  double user = 0;
  double system = 0;
  fields >> user >> system;
  return (user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// node-snap7's server in the background for the life of the object.
class Snap7Server {
 public:
  explicit Snap7Server(std::uint16_t port) {
    const std::string command =
        "node '" + kScript.string() + "' serve " + std::to_string(port) + " > '" + m_log.string() + "' 2>&1 & echo $!";
    m_pid = std::atoi(Run(command).c_str());
    for (int wait = 0; wait < 200 && !m_ready; ++wait) {
      std::ifstream in(m_log);
      std::string line;
      m_ready = std::getline(in, line) && line == "ready";
      if (!m_ready) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~Snap7Server() {
    if (m_pid > 0) kill(m_pid, SIGTERM);
    std::error_code ignored;
    std::filesystem::remove(m_log, ignored);
  }
  Snap7Server(const Snap7Server&) = delete;
  Snap7Server& operator=(const Snap7Server&) = delete;

  bool Ready() const { return m_ready; }
  int Pid() const { return m_pid; }

 private:
  const std::filesystem::path m_log =
      std::filesystem::temp_directory_path() / ("nx-s7-listen-bench-" + std::to_string(::getpid()) + ".log");
  int m_pid = -1;
  bool m_ready = false;
};

struct Figure {
  double jobs = 0;
  double cpuMs = 0;
};

// The jobs `clients` clients had answered on `port` in the run, and the CPU `cpuMs` counted.
template <typename Cpu>
Figure Measure(std::uint16_t port, int clients, Cpu cpuMs) {
  const double before = cpuMs();
  const std::string output =
      Run("UV_THREADPOOL_SIZE=" + std::to_string(clients) + " node '" + kScript.string() + "' clients " +
          std::to_string(port) + " " + std::to_string(clients) + " " + std::to_string(kRunMs) + " 2>&1");
  return {.jobs = std::atof(output.c_str()), .cpuMs = cpuMs() - before};
}

}  // namespace

int main() {
  if (!std::filesystem::exists(kScript.parent_path() / "node_modules" / "node-snap7") ||
      Run("command -v node").empty()) {
    std::puts("node-snap7 is not installed: no benchmark");
    return 0;
  }
  const auto image = std::make_shared<VirtualS7Image>();
  S7Listener listener([&](std::uint8_t rack, std::uint8_t slot) { return rack == 0 && slot == 2 ? image : nullptr; });
  if (!listener.Start(0, nx::net::kNoTimeLimit, {})) return 1;
  Snap7Server other(static_cast<std::uint16_t>(listener.Port() + 1));
  if (!other.Ready()) {
    std::puts("node-snap7's server did not start");
    return 1;
  }
  const double seconds = kRunMs / 1000.0;
  for (const int clients : {1, 16, 64}) {
    const Figure ours = Measure(listener.Port(), clients, OwnCpuMs);
    const Figure theirs =
        Measure(static_cast<std::uint16_t>(listener.Port() + 1), clients, [&] { return ProcessCpuMs(other.Pid()); });
    std::printf("%2d clients: listener %8.0f jobs/s %5.0f ms CPU/s | node-snap7 server %8.0f jobs/s %5.0f ms CPU/s",
                clients, ours.jobs / seconds, ours.cpuMs / seconds, theirs.jobs / seconds, theirs.cpuMs / seconds);
    if (theirs.jobs > 0 && ours.cpuMs > 0 && theirs.cpuMs > 0) {
      std::printf(" | ratio %.2f jobs/s, %.2f jobs per CPU ms", ours.jobs / theirs.jobs,
                  (ours.jobs / ours.cpuMs) / (theirs.jobs / theirs.cpuMs));
    }
    std::printf("\n");
  }
  listener.Stop();
  return 0;
}
