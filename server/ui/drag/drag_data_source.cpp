/*
 * Packs configuration objects into a drag as handles. Adding an object registers it in a
 * process-wide table, OnRenderData writes the handles out when a target asks, and
 * ReadDraggedObjects turns them back into pointers through the same table. The handles stay
 * registered until the data source is destroyed.
 */
#include "server/ui/drag/drag_data_source.h"

#include <algorithm>

#include "server/model/driver_host/clipboard_formats.h"

namespace nx::drag {
namespace {

CLIPFORMAT LocalDataFormat() { return static_cast<CLIPFORMAT>(g_cfLocalData); }

}  // namespace

nx::ui::DragObjectTable<CTableObj>& DraggedObjects() {
  // Never deleted, so a data source destroyed late in process exit can still withdraw its handles.
  static auto* table = new nx::ui::DragObjectTable<CTableObj>();
  return *table;
}

LocalData ReadDraggedObjects(const COleDataObject& data, std::vector<CTableObj*>& objects) {
  return DraggedObjects().ReadDragged(data, LocalDataFormat(), objects);
}

// A negative capacity becomes 0; cast to size_t unclamped, it would ask reserve for an enormous
// size.
CDragDataSource::CDragDataSource(int capacity) : m_capacity(std::max(capacity, 0)) {
  m_handles.reserve(static_cast<std::size_t>(m_capacity));
}

CDragDataSource::CDragDataSource(CTableObj* object) : CDragDataSource(1) { Add(object); }

CDragDataSource::~CDragDataSource() {
  for (const ObjectHandle handle : m_handles) DraggedObjects().Withdraw(handle);
}

void CDragDataSource::Add(CTableObj* object) {
  if (!object || GetCount() >= m_capacity) return;
  m_handles.push_back(DraggedObjects().Register(object));
}

DROPEFFECT CDragDataSource::DoDragDrop() {
  CDragDropSource dropSource;
  return DoDragDrop(dropSource);
}

DROPEFFECT CDragDataSource::DoDragDrop(CDragDropSource& dropSource) {
  DelayRenderData(LocalDataFormat());
  return COleDataSource::DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, &dropSource);
}

BOOL CDragDataSource::OnRenderData(LPFORMATETC request, LPSTGMEDIUM medium) {
  if (!request || !medium || request->cfFormat != LocalDataFormat() || !(request->tymed & TYMED_HGLOBAL)) return FALSE;
  return nx::ui::RenderLocalData(m_handles, *medium) ? TRUE : FALSE;
}

HRESULT CDragDropSource::GiveFeedback(DROPEFFECT effect) {
  if (!m_bDragStarted) return S_OK;
  // The scroll flag can accompany a move or copy, and would make both equality tests below fail.
  effect &= ~DROPEFFECT_SCROLL;
  m_shown = effect == DROPEFFECT_MOVE ? kMoveCursor : effect == DROPEFFECT_COPY ? kCopyCursor : kNoDropCursor;
  return S_OK;
}

}  // namespace nx::drag
