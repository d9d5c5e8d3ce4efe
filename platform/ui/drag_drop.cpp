#include "platform/ui/drag_drop.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/sync/ordered_mutex.h"
#include "platform/ui/process_hook.h"
#include "platform/ui/window.h"

namespace nx::ui {
namespace {

constexpr DROPEFFECT kNotHandled = static_cast<DROPEFFECT>(-1);

// Drop targets by window; windows belong to the user-interface thread, the table is shared.
struct Targets {
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  std::unordered_map<HWND, COleDropTarget*> byWindow;
};

Targets& DropTargets() {
  static auto* targets = new Targets();
  return *targets;
}

// The target of the window or of its nearest parent that has one.
std::pair<COleDropTarget*, HWND> TargetAt(HWND window) {
  Targets& targets = DropTargets();
  std::lock_guard lock(targets.mutex);
  for (; window; window = (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr) {
    auto found = targets.byWindow.find(window);
    if (found != targets.byWindow.end()) return {found->second, window};
  }
  return {nullptr, nullptr};
}

ProcessHook<DragAnswerer>& Answerer() {
  static auto* hook = new ProcessHook<DragAnswerer>();
  return *hook;
}

// One drag from its first step to its end.
class Drag {
 public:
  Drag(COleDataSource& source, DWORD allowed, LPCRECT startRect, COleDropSource& dropSource)
      : data_(source), allowed_(allowed), startRect_(startRect), dropSource_(dropSource) {
    dropSource_.m_bDragStarted = startRect ? FALSE : TRUE;
  }

  void Move(const DragStep& step) {
    POINT screen = step.point;
    ClientToScreen(step.window, &screen);
    if (startRect_ && !CRect(*startRect_).PtInRect(screen)) dropSource_.m_bDragStarted = TRUE;
    auto [target, window] = TargetAt(step.window);
    const bool entering = target != target_ || window != window_;
    if (entering) Leave();
    target_ = target;
    window_ = window;
    point_ = CPoint(screen);
    ScreenToClient(window_, &point_);
    effect_ = target_ ? Ask(entering, step.keyState) : DROPEFFECT_NONE;
    dropSource_.GiveFeedback(effect_ & ~DROPEFFECT_SCROLL);
  }

  DROPEFFECT Drop() {
    const DROPEFFECT effect = effect_ & allowed_ & ~DROPEFFECT_SCROLL;
    if (!target_ || effect == DROPEFFECT_NONE) {
      Leave();
      return DROPEFFECT_NONE;
    }
    CWnd* window = CWnd::FromHandle(window_);
    const DROPEFFECT dropped = target_->OnDropEx(window, &data_, effect, allowed_, point_);
    if (dropped != kNotHandled) return dropped;
    return target_->OnDrop(window, &data_, effect, point_) ? effect : DROPEFFECT_NONE;
  }

  void Leave() {
    if (target_) target_->OnDragLeave(CWnd::FromHandle(window_));
    target_ = nullptr;
    window_ = nullptr;
  }

 private:
  DROPEFFECT Ask(bool entering, DWORD keyState) {
    CWnd* window = CWnd::FromHandle(window_);
    DROPEFFECT effect = target_->OnDragScroll(window, keyState, point_);
    if (!(effect & DROPEFFECT_SCROLL)) {
      effect = entering ? target_->OnDragEnter(window, &data_, keyState, point_)
                        : target_->OnDragOver(window, &data_, keyState, point_);
    }
    return (effect & allowed_) | (effect & DROPEFFECT_SCROLL);
  }

  COleDataObject data_;
  DWORD allowed_;
  LPCRECT startRect_;
  COleDropSource& dropSource_;
  COleDropTarget* target_ = nullptr;
  HWND window_ = nullptr;
  CPoint point_;
  DROPEFFECT effect_ = DROPEFFECT_NONE;
};

// A new block with the same bytes; null when memory runs out.
HGLOBAL CopyGlobal(HGLOBAL memory) {
  const SIZE_T size = GlobalSize(memory);
  const void* from = GlobalLock(memory);
  if (!from) return nullptr;
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  if (void* to = copy ? GlobalLock(copy) : nullptr) {
    std::memcpy(to, from, size);
    GlobalUnlock(copy);
  }
  GlobalUnlock(memory);
  return copy;
}

}  // namespace

DragAnswerer SetDragAnswerer(DragAnswerer answerer) { return Answerer().Exchange(std::move(answerer)); }

struct ScriptedDrags::Script {
  mutable nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  std::deque<std::vector<DragStep>> drags;
  int count = 0;
};

ScriptedDrags::ScriptedDrags(std::initializer_list<std::vector<DragStep>> drags) : script_(std::make_shared<Script>()) {
  script_->drags.assign(drags.begin(), drags.end());
  previous_ = SetDragAnswerer([script = script_](COleDataSource&) {
    std::lock_guard lock(script->mutex);
    ++script->count;
    if (script->drags.empty()) return std::vector<DragStep>{DragStep::Cancel()};
    std::vector<DragStep> steps = std::move(script->drags.front());
    script->drags.pop_front();
    return steps;
  });
}

ScriptedDrags::~ScriptedDrags() { SetDragAnswerer(std::move(previous_)); }

int ScriptedDrags::Count() const {
  std::lock_guard lock(script_->mutex);
  return script_->count;
}

}  // namespace nx::ui

COleDataSource::~COleDataSource() {
  for (const auto& [format, memory] : offered_) {
    if (memory) GlobalFree(memory);
  }
}

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL memory) {
  if (HGLOBAL previous = std::exchange(offered_[format], memory)) GlobalFree(previous);
}

void COleDataSource::DelayRenderData(CLIPFORMAT format) { CacheGlobalData(format, nullptr); }

bool COleDataSource::IsOffered(CLIPFORMAT format) const { return offered_.count(format) != 0; }

BOOL COleDataSource::GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC request) {
  auto found = offered_.find(format);
  if (!medium || found == offered_.end()) return FALSE;
  FORMATETC asked = request ? *request : FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  asked.cfFormat = format;
  *medium = STGMEDIUM{};
  if (!found->second) return OnRenderData(&asked, medium);
  if (!(asked.tymed & TYMED_HGLOBAL)) return FALSE;
  const HGLOBAL copy = nx::ui::CopyGlobal(found->second);
  if (!copy) return FALSE;
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = copy;
  return TRUE;
}

BOOL COleDataSource::OnRenderData(LPFORMATETC, LPSTGMEDIUM) { return FALSE; }

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format) const {
  STGMEDIUM medium{};
  if (!GetData(format, &medium)) return nullptr;
  return medium.tymed == TYMED_HGLOBAL ? medium.hGlobal : nullptr;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD allowedEffects, LPCRECT startRect, COleDropSource* dropSource) {
  COleDropSource defaultSource;
  nx::ui::Drag drag(*this, allowedEffects, startRect, dropSource ? *dropSource : defaultSource);
  const nx::ui::DragAnswerer answerer = nx::ui::Answerer().Get();
  const std::vector<nx::ui::DragStep> steps = answerer ? answerer(*this) : std::vector<nx::ui::DragStep>{};
  for (const nx::ui::DragStep& step : steps) {
    switch (step.kind) {
      case nx::ui::DragStep::Kind::Move:
        drag.Move(step);
        break;
      case nx::ui::DragStep::Kind::Drop:
        return drag.Drop();
      case nx::ui::DragStep::Kind::Cancel:
        drag.Leave();
        return DROPEFFECT_NONE;
    }
  }
  drag.Leave();
  return DROPEFFECT_NONE;
}

HRESULT COleDropSource::GiveFeedback(DROPEFFECT) { return DRAGDROP_S_USEDEFAULTCURSORS; }

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* window) {
  if (!window || !window->GetSafeHwnd() || window_) return FALSE;
  nx::ui::Targets& targets = nx::ui::DropTargets();
  std::lock_guard lock(targets.mutex);
  if (!targets.byWindow.emplace(window->GetSafeHwnd(), this).second) return FALSE;
  window_ = window->GetSafeHwnd();
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (!window_) return;
  nx::ui::Targets& targets = nx::ui::DropTargets();
  std::lock_guard lock(targets.mutex);
  targets.byWindow.erase(window_);
  window_ = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) {
  return nx::ui::kNotHandled;
}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }
