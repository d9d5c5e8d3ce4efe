#include "platform/ui/window_events.h"

#include <atomic>
#include <unordered_map>
#include <utility>

namespace nx::ui {
namespace {

std::atomic<WindowEventSink*>& Sink() {
  static std::atomic<WindowEventSink*> sink{nullptr};
  return sink;
}

struct Marks {
  std::vector<WindowChanges> order;
  std::unordered_map<HWND, std::size_t> at;  // index into `order`
};

Marks& ThreadMarks() {
  thread_local Marks marks;
  return marks;
}

}  // namespace

WindowEventSink* SetWindowEventSink(WindowEventSink* sink) {
  Marks& marks = ThreadMarks();
  marks.order.clear();
  marks.at.clear();
  return Sink().exchange(sink);
}

void MarkWindowChanged(HWND window, unsigned changes) {
  if (!window || !changes || !Sink().load()) return;
  Marks& marks = ThreadMarks();
  auto [found, added] = marks.at.try_emplace(window, marks.order.size());
  if (added) {
    marks.order.push_back({window, changes});
  } else {
    marks.order[found->second].changes |= changes;
  }
}

void FlushWindowChanges() {
  Marks& marks = ThreadMarks();
  if (marks.order.empty()) return;
  // Taken out first: the sink may change windows, which marks them for the next batch.
  std::vector<WindowChanges> batch = std::exchange(marks.order, {});
  marks.at.clear();
  if (WindowEventSink* sink = Sink().load()) sink->OnWindowChanges(batch);
}

}  // namespace nx::ui
