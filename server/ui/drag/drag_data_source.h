// CDragDataSource: starts a drag of configuration objects (channels, devices, tag groups,
// tags, computed tags and their groups) from the views. The drag's data, rendered when a
// target asks, is "NexhostLocalData" (platform/ui/local_data.h): the objects themselves stay in the
// process and the data source's list; only handles to them travel. While it is dragged, its
// drop source shows cursor 1240 for a move, 1241 for a copy and 1242 where nothing can be
// dropped.
#pragma once

#include <vector>

#include "platform/ui/drag_drop.h"
#include "platform/ui/local_data.h"

class CTableObj;

namespace nx::drag {

using ObjectHandle = nx::ui::DragHandle;
using nx::ui::LocalData;

// The configuration objects that drags of this process carry.
nx::ui::DragObjectTable<CTableObj>& DraggedObjects();

// The objects that a drag's data carries in "NexhostLocalData".
LocalData ReadDraggedObjects(const COleDataObject& data, std::vector<CTableObj*>& objects);

// The drop source of a configuration drag: it shows its own cursor for the effect once the
// drag has started.
class CDragDropSource : public COleDropSource {
 public:
  static constexpr UINT kMoveCursor = 1240;
  static constexpr UINT kCopyCursor = 1241;
  static constexpr UINT kNoDropCursor = 1242;

  HRESULT GiveFeedback(DROPEFFECT effect) override;

  // The cursor shown now (its resource ID); 0 before the drag started.
  UINT GetShownCursor() const { return m_shown; }

 private:
  UINT m_shown = 0;
};

class CDragDataSource : public COleDataSource {
 public:
  // An empty list for up to `capacity` objects.
  explicit CDragDataSource(int capacity);
  // A list of the one object.
  explicit CDragDataSource(CTableObj* object);
  // Withdraws the handles; the objects are not touched.
  ~CDragDataSource() override;

  // Adds the object at the next free place; an object past the capacity is not added.
  void Add(CTableObj* object);
  int GetCount() const { return static_cast<int>(m_handles.size()); }

  // Runs the drag, allowing copy and move, with a drop source of its own or the one given;
  // the effect of the drop.
  DROPEFFECT DoDragDrop();
  DROPEFFECT DoDragDrop(CDragDropSource& dropSource);

 protected:
  // Answers only "NexhostLocalData" as global memory.
  BOOL OnRenderData(LPFORMATETC request, LPSTGMEDIUM medium) override;

 private:
  int m_capacity;
  std::vector<ObjectHandle> m_handles;
};

}  // namespace nx::drag
