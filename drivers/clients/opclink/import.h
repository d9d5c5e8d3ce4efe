// The import lists of a channel's devices turned into tags: one device looked at per tick,
// round the channel's devices, a device in use waited for.
#pragma once

#include "common/contract/tag_database_container.h"
#include "drivers/clients/opclink/settings.h"

class CChannel;
class CDevice;

namespace nx::opclink {

// What becomes of one record of an import list.
enum class ImportVerdict { Tag, NotValidated, Array, NoDataType };
ImportVerdict JudgeImportItem(const ImportItem& item);

// The tag made for a record: its group path, name, item ID, type and access, scanned every
// 100 ms.
GeneratedTagEntry ImportedTagEntry(const ImportItem& item);

// The device whose import list is due on this tick, or null. A device with a pending list
// that is in use is looked at again on the next tick; past the last device the cursor returns
// to the first, which takes a tick of its own.
class ImportCursor {
 public:
  CDevice* Next(CChannel* channel);
  int Index() const { return m_index; }

 private:
  int m_index = 0;
};

}  // namespace nx::opclink
