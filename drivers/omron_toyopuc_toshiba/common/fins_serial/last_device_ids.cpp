/*
 * Compares an ID with its device number's slot and overwrites the slot on a difference; an empty
 * slot equals no ID.
 */
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/last_device_ids.h"

namespace nx::omron {

bool LastDeviceIds::Changed(int deviceNumber, const FinsSerialId& id) {
  if (deviceNumber < 0 || deviceNumber >= static_cast<int>(kDeviceNumbers)) return true;
  auto& last = m_last[static_cast<std::size_t>(deviceNumber)];
  if (last == id) return false;
  last = id;
  return true;
}

}  // namespace nx::omron
