// The device models of the Modbus serial driver: their names, the settings each forces, and
// the model record (ID range, device count, delays and address hints) the server shows.
#pragma once

#include <optional>

#include "platform/win/types.h"

class CModelInfo;

namespace nx::modbus_rtu {

enum class Model : int {
  Modbus = 0,
  Elliott = 1,
  Magnetek = 2,
  Omni = 3,
  DanielS500 = 4,
  DynamicFluidMeter = 5,
};

inline constexpr int kModelCount = 6;

const WCHAR* ModelName(Model model);
// The model whose name equals `name` without regard to case.
std::optional<Model> FindModel(const WCHAR* name);
std::optional<Model> ModelAt(int index);

// Models whose plain numeric addresses choose area and type themselves, and whose protocol
// addresses are never one-based.
bool UsesPlainAddresses(Model model);
bool ForcesOneBasedAddressing(Model model);

// Device IDs: 0 (broadcast) to 255.
inline constexpr int kMaxDeviceId = 255;
// The decimal value of `text` when it is a device ID: at most three digits ("007", not "0007").
std::optional<int> ParseDeviceId(const WCHAR* text);

// Fills the model record: name, numeric IDs 0 to 255 (default 1), 255 devices, an
// inter-request delay of 0 to 30000 ms (default 0) and the model's address hints.
void FillModelInfo(Model model, CModelInfo& info);

}  // namespace nx::modbus_rtu
