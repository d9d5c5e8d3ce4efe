// The models each Westronics driver offers, in its order: the serial driver all seven, the
// Ethernet driver SV100, SV180 and SV180 (2.0).
#pragma once

#include <optional>

#include "drivers/plc_protocols/common/westronics/address_check.h"

class CDevice;
class CTableObj;

namespace nx::westronics {

inline constexpr int kFirstEthernetModel = static_cast<int>(Model::SV100);

// The driver's first model among all of the family.
constexpr int FirstModelOf(Grammar grammar) { return grammar == Grammar::Serial ? 0 : kFirstEthernetModel; }
constexpr int ModelCount(Grammar grammar) { return kModelCount - FirstModelOf(grammar); }
// The model at the driver's index; nothing past its models.
std::optional<Model> ModelAt(Grammar grammar, int index);
// The driver's index of a model name, case ignored; -1 for a name of no model of the driver.
int ModelIndex(Grammar grammar, const WCHAR* name);
const WCHAR* ModelName(Model model);
// The device's model (the first of the driver's for a device without one of its models).
Model DeviceModel(Grammar grammar, int modelIndex);
Model DeviceModelOf(Grammar grammar, CDevice* device);
// The driver's model index of a settings object's owner; -1 for no device or none of its models.
int OwnerModelIndex(Grammar grammar, CTableObj* owner);

}  // namespace nx::westronics
