// The channel's devices as a list, for code that calls out for each device without holding
// the device table's lock.
#pragma once

#include <vector>

class CDevice;
class CDeviceTable;

namespace nx::model {

// The devices in table order, taken under the table's lock; none for a null table.
std::vector<CDevice*> DevicesOf(CDeviceTable* table);

}  // namespace nx::model
