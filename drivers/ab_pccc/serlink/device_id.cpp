#include "drivers/ab_pccc/serlink/device_id.h"

#include "drivers/ab_pccc/serlink/models.h"
#include "drivers/kit/text/device_id.h"

namespace nx::serlink {

DeviceIdCheck CheckDeviceId(std::u16string_view text, int channelStation) {
  DeviceIdCheck check;
  check.id = kit::LeadingInteger(text);
  if (check.id < 0 || check.id > kMaxDeviceId) return check;
  if (check.id == channelStation) {
    check.conflictsWithStation = true;
    return check;
  }
  check.valid = true;
  return check;
}

}  // namespace nx::serlink
