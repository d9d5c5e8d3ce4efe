// The ROC Plus models and the check of a ROC Plus address against the point-type catalogue.
// The catalogue is a set of point tables of the ROC drivers' format (common/roc/point_tables.h);
// the address is the ROC driver's "T-L.P[:B]" and is checked as that driver checks it, except
// that the model comes first (a device of neither model refuses every address with code 4) and
// parameter 1 of point 124-0 is read-only whatever the catalogue says.
#pragma once

#include <string_view>

#include "drivers/honeywell_roc/common/roc/addresses.h"
#include "platform/win/types.h"

namespace nx::rocplus {

inline constexpr int kModelCount = 2;

// The model's name at `index` ("ROC809", "ROC827"; null outside 0-1).
const WCHAR* ModelName(int index);
// The index of the model named `name`, case ignored; -1 for none.
int ModelIndex(const WCHAR* name);
// The model's mask: 1 for index 0, 2 for index 1, 255 for any other index.
int ModelMask(int index);

// What an address of a device of the model of `mask` (below 0: none of the driver's) is
// checked against in `catalogue`.
roc::AddressRules RulesFor(const roc::PointTables& catalogue, int mask);

// The check behind drv_IsAddressValid (codes, `dataType` and `access` as roc::CheckAddress).
int CheckCatalogueAddress(const roc::AddressRules& rules, std::u16string_view text, int& dataType, int& access,
                          roc::CheckedAddress& checked);

}  // namespace nx::rocplus
