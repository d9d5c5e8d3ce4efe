// CDocument: the data behind one or more views (view.h). Commands a view does not handle
// reach its document next. UpdateAllViews tells every view but the sender to show the
// document again.
#pragma once

#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/ui/cmd_target.h"

class CObject;
class CView;

class CDocument : public CCmdTarget {
 public:
  CDocument() = default;
  // Leaves its views without a document.
  ~CDocument() override;

  // The view shows this document from now on (and no other).
  void AddView(CView* view);
  void RemoveView(CView* view);
  const std::vector<CView*>& GetViews() const { return m_views; }

  // Calls OnUpdate of every view except `sender`.
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

  BOOL IsModified() const { return m_modified ? TRUE : FALSE; }
  void SetModifiedFlag(BOOL modified = TRUE) { m_modified = modified != FALSE; }

  const CString& GetTitle() const { return m_title; }
  void SetTitle(LPCWSTR title) { m_title = title; }

 private:
  std::vector<CView*> m_views;
  bool m_modified = false;
  CString m_title;
};
