// What the OPC server needs of the project and the application, implemented by the program's
// composition root over the project's tag database (and by fakes in tests). Item IDs are the
// dotted paths of the tag database; items are the client-item parts of OPC items.
#pragma once

#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "platform/com/variant.h"

class CItem;

namespace nx::opc {

class COpcItemPropertyList;
class OpcSettingsCategory;

// What a resolution reports: the tag's client data type, its access (nonzero read/write) and
// an error word (nonzero when the ID resolved but cannot be used).
struct ItemResolution {
  DATATYPE type = DATATYPE_DEFAULT;
  long access = -1;
  long error = 0;
};

// One entry of a tag table under a browse path.
struct LeafEntry {
  enum class Kind { kTag, kAdvancedTag };
  struct Property {
    std::u16string name;
    DATATYPE type = DATATYPE_DEFAULT;
  };
  Kind kind = Kind::kTag;
  std::u16string name;
  bool valid = true;     // tags: browsing lists only valid tags
  int advancedKind = 1;  // advanced tags: kind 0 (complex) is never listed
  DATATYPE type = DATATYPE_DEFAULT;
  bool readWrite = false;
  std::vector<Property> properties;  // the tag's property tags
};

// The tag table under a browse path: its entries in table order, and whether its tag group is
// part of qualified item IDs (a group left out of them is skipped in the IDs of its tags).
struct LeafTable {
  bool inQualifiedPath = true;
  std::vector<LeafEntry> entries;
};

// What a dotted name names, for branch checks.
enum class NamedObject { kNothing, kTag, kAdvancedTag, kOther };

class OpcTagDatabase {
 public:
  virtual ~OpcTagDatabase() = default;

  // Resolves the ID and links the item into its tag's client items; false when it does not
  // resolve. `resolution.type` is in/out.
  virtual bool ResolveItem(CItem* item, const std::u16string& itemId, ItemResolution& resolution, DWORD updateRate) = 0;
  // The same results without attaching an item.
  virtual bool AddItemReference(const std::u16string& itemId, ItemResolution& resolution, DWORD updateRate) = 0;
  // Greater than 0 when the item was detached from its tag.
  virtual int ReleaseItem(CItem* item) = 0;
  // True when the device read request for the item's tag was taken.
  virtual bool ReadItem(CItem* item) = 0;
  // True when the write was handed to the device; else `error` holds the reason (or 0).
  // `transaction` comes back with the write's completion; `trusted` is 1 for writers allowed to
  // write system tags.
  virtual bool WriteItem(CItem* item, const VARIANT& value, DWORD transaction, DWORD trusted, HRESULT& error) = 0;
  // Greater than 0 on success.
  virtual int ActivateItem(CItem* item, bool active) = 0;
  // True when the requested type is accepted for the item's tag.
  virtual bool ValidateItemType(CItem* item, VARTYPE type) = 0;
  // Logs the event message "item ID could not be resolved" (1814) with the ID.
  virtual void LogUnresolvedItem(const std::u16string& itemId) = 0;
  // Adds the item properties of the attached item's tag (none for internal and computed
  // tags); false when the database keeps none.
  virtual bool GetItemProperties(CItem*, COpcItemPropertyList&) { return false; }

  virtual bool IsValidBranch(const std::u16string& path) = 0;
  // The branch names under the path (channels, devices, groups, system and advanced
  // branches, aliases).
  virtual std::vector<std::u16string> GetBranches(const std::u16string& path) = 0;
  // The tag table under the path; false when there is none.
  virtual bool GetLeaves(const std::u16string& path, LeafTable& table) = 0;
  // What a dotted name names; may throw on a malformed name.
  virtual NamedObject FindObject(const std::u16string& dottedName) = 0;
};

// The application side: settings list, texts, the application's own COM interfaces,
// diagnostics capture and edition.
class OpcApplication {
 public:
  virtual ~OpcApplication() = default;
  virtual int RegisterSettingsCategory(OpcSettingsCategory& category) = 0;
  virtual std::u16string LoadString(UINT id) = 0;
  virtual HRESULT CreateServerInterface(IUnknown* server, REFIID iid, void** object) = 0;
  virtual std::uintptr_t BeginTraceEvent(int event, const std::u16string& title) = 0;
  virtual void AddTraceLine(std::uintptr_t handle, const std::u16string& text) = 0;
  virtual void EndTraceEvent(std::uintptr_t handle) = 0;
  virtual int GetEditionCode() = 0;
  // The last OPC client has gone; called on the thread of its leave.
  virtual void OnLastClientGone() {}
};

}  // namespace nx::opc
