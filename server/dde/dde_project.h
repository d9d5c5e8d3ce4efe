// What the DDE server thread forwards to the project: topics, items and their values, the
// registration of the settings, the alias names at each start, and the news that the last
// DDE client is gone. The project root implements it.
#pragma once

#include <vector>

#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"

namespace nx::dde {

class CDdeItem;
class CDdeSettings;

class IDdeProject {
 public:
  virtual ~IDdeProject() = default;

  // True when an alias of that name exists; the project logs the names it does not know.
  virtual bool IsAliasDefined(const CString& name) = 0;
  // Resolves the item ID without keeping a reference; logs a failure when asked to (as a
  // failed poke or as a failed item).
  virtual bool ValidateItem(const CString& itemId, bool log, bool poke) = 0;
  virtual bool ResolveItem(CDdeItem& item, const CString& itemId) = 0;
  virtual bool ReleaseItem(CDdeItem& item) = 0;
  virtual bool RefreshItem(CDdeItem& item) = 0;
  // The shared client-item write: converts the value to the tag's type and writes it.
  virtual bool WriteItem(CDdeItem& item, const VARIANT& value, int option) = 0;
  virtual bool ActivateItem(CDdeItem& item, bool active) = 0;
  // Reserves the name another DDE interface of the server registers (when that interface
  // exists), then registers the category with the server's settings, which loads it.
  virtual void RegisterSettings(CDdeSettings& settings) = 0;
  // The names of the alias table, in table order.
  virtual std::vector<CString> AliasNames() = 0;
  // The last DDE conversation has ended (the main window is told that DDE clients are gone).
  virtual void DdeClientsReleased() = 0;
};

}  // namespace nx::dde
