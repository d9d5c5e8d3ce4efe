/*
 * Plays a drag from a list of steps and carries its data from source to target. DoDragDrop asks
 * the installed answerer for the steps and feeds them to a Drag, which looks up the target under
 * the pointer and calls its enter, over, leave and drop methods. The table of targets, filled by
 * Register and emptied by Revoke, and the answerer are shared by the whole process. Cached data
 * reaches a target as a copy; delayed data is rendered by the source on request.
 */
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
  // Climbs from child windows only: for a top-level window GetParent can give the owner, which
  // does not contain the point.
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
      : m_data(source), m_allowed(allowed), m_startRect(startRect), m_dropSource(dropSource) {
    m_dropSource.m_bDragStarted = startRect ? FALSE : TRUE;
  }

  void Move(const DragStep& step) {
    // The step's point belongs to the window under the pointer, but the target may be registered
    // for a parent, so the point goes through screen coordinates, in which the start rectangle is
    // tested too.
    POINT screen = step.point;
    ClientToScreen(step.window, &screen);
    if (m_startRect && !CRect(*m_startRect).PtInRect(screen)) m_dropSource.m_bDragStarted = TRUE;
    auto [target, window] = TargetAt(step.window);
    const bool entering = target != m_target || window != m_window;
    // Must come before the new target is stored, since Leave tells the old target through m_target
    // and m_window.
    if (entering) Leave();
    m_target = target;
    m_window = window;
    m_point = CPoint(screen);
    ScreenToClient(m_window, &m_point);
    m_effect = m_target ? Ask(entering, step.keyState) : DROPEFFECT_NONE;
    m_dropSource.GiveFeedback(m_effect & ~DROPEFFECT_SCROLL);
  }

  DROPEFFECT Drop() {
    // Uses the answer to the last move, as a drop step has no point of its own. A last answer of
    // copy with scroll drops as copy; scroll alone leaves no effect, and the target is only left.
    const DROPEFFECT effect = m_effect & m_allowed & ~DROPEFFECT_SCROLL;
    if (!m_target || effect == DROPEFFECT_NONE) {
      Leave();
      return DROPEFFECT_NONE;
    }
    CWnd* window = CWnd::FromHandle(m_window);
    const DROPEFFECT dropped = m_target->OnDropEx(window, &m_data, effect, m_allowed, m_point);
    if (dropped != kNotHandled) return dropped;
    return m_target->OnDrop(window, &m_data, effect, m_point) ? effect : DROPEFFECT_NONE;
  }

  // May be called again or without a target: the cleared m_target keeps OnDragLeave from being
  // sent twice.
  void Leave() {
    if (m_target) m_target->OnDragLeave(CWnd::FromHandle(m_window));
    m_target = nullptr;
    m_window = nullptr;
  }

 private:
  DROPEFFECT Ask(bool entering, DWORD keyState) {
    CWnd* window = CWnd::FromHandle(m_window);
    DROPEFFECT effect = m_target->OnDragScroll(window, keyState, m_point);
    if (!(effect & DROPEFFECT_SCROLL)) {
      effect = entering ? m_target->OnDragEnter(window, &m_data, keyState, m_point)
                        : m_target->OnDragOver(window, &m_data, keyState, m_point);
    }
    // The scroll bit passes even though the source did not list it; the rest is cut to what it
    // allows: copy and move (3) against move (2) gives 2.
    return (effect & m_allowed) | (effect & DROPEFFECT_SCROLL);
  }

  COleDataObject m_data;
  DWORD m_allowed;
  // Kept by pointer, so the caller's rectangle must last as long as the drag.
  LPCRECT m_startRect;
  COleDropSource& m_dropSource;
  COleDropTarget* m_target = nullptr;
  HWND m_window = nullptr;
  CPoint m_point;
  DROPEFFECT m_effect = DROPEFFECT_NONE;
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

// Shared by the ScriptedDrags object and the answerer it installs, so an answerer still held
// elsewhere keeps its script after the object is gone.
struct ScriptedDrags::Script {
  mutable nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  std::deque<std::vector<DragStep>> drags;
  int count = 0;
};

ScriptedDrags::ScriptedDrags(std::initializer_list<std::vector<DragStep>> drags)
    : m_script(std::make_shared<Script>()) {
  m_script->drags.assign(drags.begin(), drags.end());
  m_previous = SetDragAnswerer([script = m_script](COleDataSource&) {
    std::lock_guard lock(script->mutex);
    // Counts every drag asked about, also those cancelled because the script has run out.
    ++script->count;
    if (script->drags.empty()) return std::vector<DragStep>{DragStep::Cancel()};
    std::vector<DragStep> steps = std::move(script->drags.front());
    script->drags.pop_front();
    return steps;
  });
}

// Puts back the answerer found at construction, so nested scripts must be destroyed in the reverse
// of the order they were made in.
ScriptedDrags::~ScriptedDrags() { SetDragAnswerer(std::move(m_previous)); }

int ScriptedDrags::Count() const {
  std::lock_guard lock(m_script->mutex);
  return m_script->count;
}

}  // namespace nx::ui

COleDataSource::~COleDataSource() {
  for (const auto& [format, memory] : m_offered) {
    if (memory) GlobalFree(memory);
  }
}

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL memory) {
  // Offering a format again replaces its block and frees the old one; a null `memory` leaves the
  // format offered but to be rendered.
  if (HGLOBAL previous = std::exchange(m_offered[format], memory)) GlobalFree(previous);
}

void COleDataSource::DelayRenderData(CLIPFORMAT format) { CacheGlobalData(format, nullptr); }

bool COleDataSource::IsOffered(CLIPFORMAT format) const { return m_offered.count(format) != 0; }

BOOL COleDataSource::GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC request) {
  auto found = m_offered.find(format);
  if (!medium || found == m_offered.end()) return FALSE;
  FORMATETC asked = request ? *request : FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  // The format argument decides, even when the request names another one.
  asked.cfFormat = format;
  *medium = STGMEDIUM{};
  if (!found->second) return OnRenderData(&asked, medium);
  // A cached block can be given only as global memory; a request for other media alone is refused.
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
  // The answerer gives all the steps before the first is played, so they cannot depend on what the
  // targets answer.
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
  // Steps that end with neither a drop nor a cancel count as cancelled, and the last target is
  // still told.
  drag.Leave();
  return DROPEFFECT_NONE;
}

HRESULT COleDropSource::GiveFeedback(DROPEFFECT) { return DRAGDROP_S_USEDEFAULTCURSORS; }

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* window) {
  // A target serves one window at a time and must be revoked before it can be registered for
  // another.
  if (!window || !window->GetSafeHwnd() || m_window) return FALSE;
  nx::ui::Targets& targets = nx::ui::DropTargets();
  std::lock_guard lock(targets.mutex);
  // When the window already has a target, m_window stays null, so a later Revoke cannot take out
  // the other target's entry.
  if (!targets.byWindow.emplace(window->GetSafeHwnd(), this).second) return FALSE;
  m_window = window->GetSafeHwnd();
  return TRUE;
}

void COleDropTarget::Revoke() {
  // Makes a second call harmless, such as the destructor's after an explicit Revoke.
  if (!m_window) return;
  nx::ui::Targets& targets = nx::ui::DropTargets();
  std::lock_guard lock(targets.mutex);
  targets.byWindow.erase(m_window);
  m_window = nullptr;
}

// The defaults refuse everything. A derived class has to answer an effect while the pointer moves,
// or Drop never reaches its OnDropEx and OnDrop.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) {
  return nx::ui::kNotHandled;
}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }
