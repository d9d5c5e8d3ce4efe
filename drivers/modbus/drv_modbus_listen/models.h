// The slave driver's models: "Modbus" and "Daniels/Enron" (names compared without regard to
// case), their device IDs and address hints.
#pragma once

#include <optional>

#include "drivers/modbus/drv_modbus_listen/settings.h"
#include "platform/win/types.h"

class CModelInfo;

namespace nx::modbus_listen {

std::optional<Model> FindModel(const WCHAR* name);
std::optional<Model> ModelAt(int index);
// Name, device IDs 1 to 255 (default 1) and the address hints of the model.
void FillModelInfo(Model model, CModelInfo& info);
// A device ID: a decimal number 1 to 255.
bool IsDeviceIdValid(const WCHAR* id);

}  // namespace nx::modbus_listen
