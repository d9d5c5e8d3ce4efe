/*
 * Turns registry values into connection options, reading just the hard-close value of the model's
 * own family.
 */
#include "drivers/ab_pccc/cipnet/transport/connection_options.h"

#include "drivers/ab_pccc/cipnet/settings/models.h"

namespace nx::cipnet {

ConnectionOptions ReadConnectionOptions(int model, const DriverServices& services) {
  ConnectionOptions options;
  // The first matching family decides; a model of no family keeps hardClose false. Only gateways
  // default to 1.
  if (IsLogixModel(model)) {
    options.hardClose = services.ReadDword(kRegistryLogixHardClose, 0) != 0;
  } else if (IsGatewayModel(model)) {
    options.hardClose = services.ReadDword(kRegistryGatewayHardClose, 1) != 0;
  } else if (IsEniPcccModel(model)) {
    options.hardClose = services.ReadDword(kRegistryEniHardClose, 0) != 0;
  } else if (IsMicroLogixEipModel(model)) {
    options.hardClose = services.ReadDword(kRegistryEipDf1HardClose, 0) != 0;
  }
  options.controlNetConnectionPoint = services.ReadDword(kRegistryControlNetConnectionPoint, 0) != 0;
  return options;
}

}  // namespace nx::cipnet
