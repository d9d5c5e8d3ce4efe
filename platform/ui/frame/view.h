// CView: a child window of a frame that shows a document (document.h). Commands reach the
// view first when it is the frame's active view, then its document. The view draws itself
// in OnDraw when it is painted (WM_PAINT); OnUpdate, by default, marks it for painting.
// A view that gets the focus becomes its frame's active view.
#pragma once

#include "platform/ui/window.h"

class CDC;
class CDocument;
class CObject;

class CView : public CWnd {
 public:
  CView() = default;
  // Leaves its document.
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

  // After the view is attached to its document and made: shows the document (OnUpdate).
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  virtual void OnDraw(CDC* dc);
  // Before OnDraw: sets up the DC (a scrolling view moves its origin).
  virtual void OnPrepareDC(CDC* dc);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

 private:
  // A frame whose active view this is has none from now on.
  void LeaveFrame();

  friend class CDocument;
  CDocument* m_pDocument = nullptr;
};
