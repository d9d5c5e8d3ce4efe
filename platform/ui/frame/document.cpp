/*
 * Keeps a document's view list and each view's m_pDocument in step by changing both together.
 */
#include "platform/ui/frame/document.h"

#include <algorithm>

#include "platform/ui/frame/view.h"

CDocument::~CDocument() {
  for (CView* view : m_views) view->m_pDocument = nullptr;
}

void CDocument::AddView(CView* view) {
  if (!view || view->m_pDocument == this) return;
  if (view->m_pDocument) view->m_pDocument->RemoveView(view);
  m_views.push_back(view);
  view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
  if (!view || view->m_pDocument != this) return;
  std::erase(m_views, view);
  view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  // Walks a copy, because an OnUpdate that adds or removes a view would invalidate iterators into
  // m_views.
  for (CView* view : std::vector<CView*>(m_views)) {
    if (view != sender) view->OnUpdate(sender, hint, hintObject);
  }
}
