// Drag and drop within the process, over the data transfer types of the component object
// model (FORMATETC, STGMEDIUM, global memory). A data source offers data by clipboard format
// (named formats from RegisterClipboardFormatW), either at once as global memory
// (CacheGlobalData) or rendered when a target asks (DelayRenderData and OnRenderData).
// Windows that accept drops register a drop target. DoDragDrop hands the drag to the
// installed drag answerer, which moves the pointer over windows and drops or cancels as a
// user would; tests install ScriptedDrags. With none installed the drag is cancelled.
//
// As the pointer moves, the target under it (the window's, or the nearest parent's with
// one) is entered, dragged over (a scroll answer from OnDragScroll takes precedence) and
// left; its effect, limited to the effects the source allows, goes to the drop source's
// GiveFeedback. At the drop, a target whose last effect is none is only left; otherwise its
// OnDropEx answers, or, when it does not, OnDrop with the last effect. DoDragDrop returns
// the effect of the drop, DROPEFFECT_NONE when there was none.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "platform/com/data_object.h"
#include "platform/ui/geometry.h"
#include "platform/ui/window_messages.h"
#include "platform/win/types.h"

class CWnd;

using DROPEFFECT = DWORD;
inline constexpr DROPEFFECT DROPEFFECT_NONE = 0;
inline constexpr DROPEFFECT DROPEFFECT_COPY = 1;
inline constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
inline constexpr DROPEFFECT DROPEFFECT_LINK = 4;
inline constexpr DROPEFFECT DROPEFFECT_SCROLL = 0x80000000;

inline constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;

class COleDropSource;

class COleDataSource {
 public:
  COleDataSource() = default;
  // Frees the global memory it still caches.
  virtual ~COleDataSource();
  COleDataSource(const COleDataSource&) = delete;
  COleDataSource& operator=(const COleDataSource&) = delete;

  // Takes over the block; a target receives a copy of it.
  void CacheGlobalData(CLIPFORMAT format, HGLOBAL memory);
  void DelayRenderData(CLIPFORMAT format);
  bool IsOffered(CLIPFORMAT format) const;
  // The data of an offered format in the requested medium (TYMED_HGLOBAL when `request` is
  // null); the receiver releases it (ReleaseStgMedium). FALSE when the format is not offered
  // or the source refuses.
  BOOL GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC request = nullptr);

  DROPEFFECT DoDragDrop(DWORD allowedEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                        LPCRECT startRect = nullptr, COleDropSource* dropSource = nullptr);

 protected:
  // Renders a delayed format into `medium`; FALSE refuses.
  virtual BOOL OnRenderData(LPFORMATETC request, LPSTGMEDIUM medium);

 private:
  std::map<CLIPFORMAT, HGLOBAL> m_offered;  // null: rendered on request
};

// The data of a drag as a target sees it.
class COleDataObject {
 public:
  explicit COleDataObject(COleDataSource& source) : m_source(source) {}
  BOOL IsDataAvailable(CLIPFORMAT format) const { return m_source.IsOffered(format) ? TRUE : FALSE; }
  BOOL GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC request = nullptr) const {
    return m_source.GetData(format, medium, request);
  }
  // The format as global memory; null when it is not to be had.
  HGLOBAL GetGlobalData(CLIPFORMAT format) const;

 private:
  COleDataSource& m_source;
};

class COleDropSource {
 public:
  virtual ~COleDropSource() = default;
  // S_OK when the source set the cursor itself, DRAGDROP_S_USEDEFAULTCURSORS otherwise.
  virtual HRESULT GiveFeedback(DROPEFFECT effect);

  // Set once the pointer has left the start rectangle (at once without one).
  BOOL m_bDragStarted = FALSE;
};

class COleDropTarget {
 public:
  COleDropTarget() = default;
  virtual ~COleDropTarget();
  COleDropTarget(const COleDropTarget&) = delete;
  COleDropTarget& operator=(const COleDropTarget&) = delete;

  // Drops on the window (or a child without a target of its own) come here.
  BOOL Register(CWnd* window);
  void Revoke();

  // Points are in the window's client area.
  virtual DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
  virtual void OnDragLeave(CWnd* window);
  // (DROPEFFECT)-1: not handled here, OnDrop decides.
  virtual DROPEFFECT OnDropEx(CWnd* window, COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT dropList,
                              CPoint point);
  virtual BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point);
  // DROPEFFECT_SCROLL (with an effect) while the point is where the window scrolls.
  virtual DROPEFFECT OnDragScroll(CWnd* window, DWORD keyState, CPoint point);

 private:
  HWND m_window = nullptr;
};

namespace nx::ui {

// One step of a drag: the pointer at a point of a window's client area, or the end.
struct DragStep {
  enum class Kind { Move, Drop, Cancel };
  Kind kind;
  HWND window = nullptr;
  CPoint point;
  DWORD keyState = MK_LBUTTON;

  static DragStep Move(HWND window, CPoint point, DWORD keyState = MK_LBUTTON) {
    return {Kind::Move, window, point, keyState};
  }
  static DragStep Drop() { return {Kind::Drop, nullptr, CPoint(), 0}; }
  static DragStep Cancel() { return {Kind::Cancel, nullptr, CPoint(), 0}; }
};

// The steps of one drag, ending with a drop or a cancel.
using DragAnswerer = std::function<std::vector<DragStep>(COleDataSource& source)>;

DragAnswerer SetDragAnswerer(DragAnswerer answerer);

// Answers drags in order with the given steps; when the script runs out, drags are
// cancelled.
class ScriptedDrags {
 public:
  explicit ScriptedDrags(std::initializer_list<std::vector<DragStep>> drags = {});
  ~ScriptedDrags();
  ScriptedDrags(const ScriptedDrags&) = delete;
  ScriptedDrags& operator=(const ScriptedDrags&) = delete;

  int Count() const;

 private:
  struct Script;
  std::shared_ptr<Script> m_script;
  DragAnswerer m_previous;
};

}  // namespace nx::ui
