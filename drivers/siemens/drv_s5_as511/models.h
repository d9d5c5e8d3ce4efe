// The programming-port driver's sixteen models: their records with the address hints of every
// row of its S5 address table at the model's limits, and its address rules.
#pragma once

#include "drivers/siemens/s5_common/s5_addresses.h"
#include "platform/win/types.h"

class CModelInfo;

namespace nx::s5_as511 {

inline constexpr int kMaxDevicesPerChannel = 30;

const s5::S5AddressRules& AddressRules();

// The model's index, case ignored; -1 for a name that is none of them.
int ModelIndexOf(const WCHAR* name);
bool FillModelInfo(int index, CModelInfo& info);

// The model's limits and address form; an unknown model has the first model's.
const s5::S5Limits& LimitsOf(const WCHAR* model);
bool ExtendedAddressesOf(const WCHAR* model);

}  // namespace nx::s5_as511
