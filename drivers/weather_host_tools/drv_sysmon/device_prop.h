// The system monitor's device settings: QuerySize (the most counters of one query, 1 to 100,
// default 50) on the kit's field table, kept in XML as Settings/QuerySize and in the binary
// record after the base part; and the counters picked for tag generation with the flag that
// they wait for it, which are kept in memory only.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/kit/settings/schema_prop.h"
#include "platform/mfc/cstring.h"

namespace nx::sysmon {

// One picked counter: its path ("object\counter" or "object(instance)\counter") is its name.
struct ImportItem {
  CString counterName;  // the text of the browse tree's leaf
  CString path;
  CString description;
  int dataType = DATATYPE_DOUBLE;
  int access = 0;  // read only
};

// Picked counters in the order of their paths, each path once (letter case ignored).
class ImportItems {
 public:
  // False, with nothing added, when the path is there already.
  bool Add(const ImportItem& item);
  bool Contains(const CString& path) const;
  void Clear() { m_items.clear(); }
  std::size_t Count() const { return m_items.size(); }
  bool Empty() const { return m_items.empty(); }
  const std::vector<ImportItem>& Items() const { return m_items; }
  // Removes the item at `index`; nothing past the last.
  void RemoveAt(std::size_t index);

 private:
  std::vector<ImportItem> m_items;
};

struct SysMonSettings {
  std::uint32_t querySize = 50;
};

class CSysMonDeviceProp final : public nx::kit::SchemaProp<SysMonSettings> {
 public:
  // A copy of `source` (its settings, picks and pending flag) when one is given.
  CSysMonDeviceProp(CTableObj* device, CSysMonDeviceProp* source);

  void Copy(const CCustomProp& other) override;

  int QuerySize() { return static_cast<int>(Get().querySize); }
  void SetQuerySize(int size);

  // The browse dialog's picks replace the waiting ones; with at least one, generation is due.
  void ReplaceImportItems(const ImportItems& items);
  // The waiting picks, taken away: the property keeps none afterwards.
  ImportItems TakeImportItems();
  std::size_t ImportItemCount();

  bool IsGenerationPending() const { return m_generationPending.load(); }
  void SetGenerationPending(bool pending) { m_generationPending.store(pending); }

  // The computer the browse dialog shows: always this one.
  static CString GetMachineName() { return u"localhost"; }

 private:
  void AppendSummaryPart(CString& text, const SysMonSettings& settings) override;

  ImportItems m_items;  // under the object's lock
  std::atomic<bool> m_generationPending{false};
};

}  // namespace nx::sysmon
