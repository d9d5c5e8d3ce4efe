// The browser display as a user sees it: Debian's chromium, driven by puppeteer-core
// (platform/ui_web/tests/browser/page_probe.mjs), shows the page of a dialog served by this
// program, and reports back when what changed is drawn.
//   ModelChangeToDrawnPage: from a change of a window's state on the user-interface thread
//     (what a model change does to the window showing it) to the first animation frame of the
//     page that shows it: renderer, WebSocket, the page's update and its drawing.
//   ListViewScrollFrameRate: the page's frames per second while a list view of 100,000 virtual
//     rows scrolls one row a frame for two seconds, each frame asking the server for its rows;
//     "stale" is the share of frames drawn before the server's rows for that frame came.
// Skipped (with the reason) where node, chromium or puppeteer-core is missing.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/ui/message_pump.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/window_events.h"
#include "platform/ui_web/page_display.h"
#include "platform/ui_web/tests/virtual_list_window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT kValueText = 100;
constexpr UINT kList = 200;

// The probe: a node process whose stdout lines are collected by a thread of their own, each
// one waking the user-interface thread's loop.
class Probe {
 public:
  explicit Probe(const std::string& address) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], STDIN_FILENO);
      dup2(fromChild[1], STDOUT_FILENO);
      close(toChild[1]);
      close(fromChild[0]);
      if (chdir(NX_PAGE_PROBE_DIR) == 0)
        execl(NX_NODE, NX_NODE, "page_probe.mjs", address.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    input_ = toChild[1];
    reader_ = std::thread([this, out = fromChild[0]] { Read(out); });
  }

  ~Probe() {
    if (input_ >= 0) close(input_);
    if (reader_.joinable()) reader_.join();
    if (pid_ > 0) {
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }

  // Serves the calling thread's queue until a line starting with `prefix` comes (lines before
  // it are dropped) or `timeout` passes.
  std::optional<std::string> WaitLine(const std::string& prefix, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::optional<std::string> found;
    const auto take = [&] {
      std::lock_guard lock(mutex_);
      while (!lines_.empty() && !found) {
        if (lines_.front().rfind(prefix, 0) == 0) found = lines_.front();
        lines_.pop_front();
      }
      return found.has_value() || ended_ || Clock::now() >= deadline;
    };
    // Wakes the loop now and then to see the deadline; stopped at once when the line came.
    std::jthread waker([&](std::stop_token stop) {
      std::mutex sleeping;
      std::condition_variable_any wake;
      std::unique_lock lock(sleeping);
      while (!wake.wait_for(lock, stop, std::chrono::milliseconds(50), [] { return false; }) &&
             !stop.stop_requested() && Clock::now() < deadline)
        nx::ui::PostToUiThread([] {});
      nx::ui::PostToUiThread([] {});
    });
    nx::ui::RunMessageLoop(take);
    return found;
  }

 private:
  void Read(int out) {
    std::FILE* stream = fdopen(out, "r");
    char line[512];
    while (stream != nullptr && std::fgets(line, sizeof line, stream) != nullptr) {
      std::string text(line);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(text));
      }
      nx::ui::PostToUiThread([] {});
    }
    if (stream != nullptr) std::fclose(stream);
    std::lock_guard lock(mutex_);
    ended_ = true;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::deque<std::string> lines_;
  bool ended_ = false;
};

// The dialog, the display and the probe, made once for both benchmarks.
struct PageUnderTest {
  PageUnderTest()
      : display(Settings(), nullptr, [](std::string_view) {}),
        started(display.Start().empty()),
        probe(display.server().Address()) {
    dialog.SetWindowText(u"Benchmark");
    dialog.MoveWindow(20, 20, 700, 560);
    dialog.Add(WC_STATIC, 0, kValueText, u"start");
    dialog.AddList(kList, {10, 60, 600, 540}, 100000);
    nx::ui::FlushWindowChanges();
    ready = started && probe.WaitLine("ready", std::chrono::seconds(60)).has_value();
  }

  static nx::ui::web::WebSettings Settings() {
    nx::ui::web::WebSettings settings;
    settings.port = 0;
    settings.pageFolder = NX_PAGE_FOLDER;
    return settings;
  }

  nx::ui::web::PageDisplay display;
  bool started;
  nx::ui::web::testing::VirtualListWindow dialog;
  Probe probe;
  bool ready = false;
};

PageUnderTest* page = nullptr;

bool Ready(benchmark::State& state) {
  if (page == nullptr || !page->ready) {
    state.SkipWithError("the page could not be shown in chromium (node, chromium or puppeteer-core missing?)");
    return false;
  }
  return true;
}

void ModelChangeToDrawnPage(benchmark::State& state) {
  if (!Ready(state)) return;
  int change = 0;
  for (auto _ : state) {
    const std::string value = "value " + std::to_string(++change);
    const auto start = Clock::now();
    SetDlgItemTextW(page->dialog, kValueText, std::u16string(value.begin(), value.end()).c_str());
    nx::ui::FlushWindowChanges();
    if (!page->probe.WaitLine("drawn " + value, std::chrono::seconds(10))) {
      state.SkipWithError("the page did not draw the change");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(ModelChangeToDrawnPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void ListViewScrollFrameRate(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    SetDlgItemTextW(page->dialog, kValueText, u"scroll");
    nx::ui::FlushWindowChanges();
    const auto line = page->probe.WaitLine("fps ", std::chrono::seconds(20));
    double fps = 0;
    double stale = 0;
    if (!line || std::sscanf(line->c_str(), "fps %lf %lf", &fps, &stale) != 2) {
      state.SkipWithError("the page did not report its frame rate");
      return;
    }
    state.counters["fps"] = fps;
    state.counters["stale"] = stale;
  }
}
BENCHMARK(ListViewScrollFrameRate)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  nx::ui::RegisterUiThread();
  benchmark::Initialize(&argc, argv);
  {
    PageUnderTest shown;
    page = &shown;
    benchmark::RunSpecifiedBenchmarks();
    page = nullptr;
  }
  benchmark::Shutdown();
  nx::ui::UnregisterUiThread();
  return 0;
}
