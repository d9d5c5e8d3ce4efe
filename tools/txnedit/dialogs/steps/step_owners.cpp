#include "tools/txnedit/dialogs/steps/step_owners.h"

#include <algorithm>

#include "common/tables/table.h"
#include "tools/txnedit/model/model_types.h"

namespace nx::txnedit::steps {

CTableObj* FindHolder(const txn::CTxnCommandTable* table, std::initializer_list<short> types) {
  CTableObj* object = table != nullptr ? table->GetOwner() : nullptr;
  while (object != nullptr) {
    const short type = object->GetType();
    if (std::find(types.begin(), types.end(), type) != types.end()) return object;
    if (type == txn::kTypeDeviceProfile || type == txn::kTypeGlobalProfile) return nullptr;
    CTable* holder = object->GetTable();
    object = holder != nullptr ? holder->GetOwner() : nullptr;
  }
  return nullptr;
}

}  // namespace nx::txnedit::steps
