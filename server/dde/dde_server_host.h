// What the DDE server needs of the project, in this order: topics, items and their values,
// the count of conversations and the registration of its settings. The DDE server thread
// implements it; the server reaches the project through nothing else.
#pragma once

#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"

namespace nx::dde {

class CDdeItem;
class CDdeSettings;

class IDdeServerHost {
 public:
  virtual ~IDdeServerHost() = default;

  // True when an alias of that name exists (the project logs the names it does not know).
  virtual bool IsTopic(const CString& name) = 0;
  // True when the item ID resolves; when it does not and `log` is set, the failure is logged
  // as a failed poke or a failed item.
  virtual bool ValidateItem(const CString& itemId, bool log, bool poke) = 0;
  // Binds the item to its tag.
  virtual bool AddItem(CDdeItem& item, const CString& itemId) = 0;
  virtual bool RemoveItem(CDdeItem& item) = 0;
  // Asks for the item's current value again; it arrives through the item's update.
  virtual bool RefreshItem(CDdeItem& item) = 0;
  // Writes the value to the item's tag; the result arrives through the item's write completion,
  // with `option` as its transaction.
  virtual bool WriteItem(CDdeItem& item, const VARIANT& value, int option) = 0;
  virtual bool ActivateItem(CDdeItem& item, bool active) = 0;
  virtual void AddConversation() = 0;
  virtual void RemoveConversation() = 0;
  // Registers the category with the server's settings, which loads it.
  virtual void RegisterSettings(CDdeSettings& settings) = 0;
};

}  // namespace nx::dde
