#include "drivers/ab_pccc/cipnet/pages/device_id_hint.h"

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/strings.h"

namespace nx::cipnet::pages {

CString DeviceIdHint(int model, bool eniLogixPort) {
  if (IsEniLogixModel(model)) return strings::Loaded(eniLogixPort ? strings::kIdHintEniLogix : strings::kIdHintAddress);
  if (IsDhPlusGatewayModel(model)) return strings::Loaded(strings::kIdHintDhPlusGateway);
  if (IsControlNetGatewayModel(model)) return strings::Loaded(strings::kIdHintControlNetGateway);
  if (IsLogixModel(model)) return strings::Loaded(strings::kIdHintLogix);
  if (IsEniPcccModel(model) || IsMicroLogixEipModel(model)) return strings::Loaded(strings::kIdHintAddress);
  return CString();
}

}  // namespace nx::cipnet::pages
