// The device models of the Modbus ASCII driver: "Modbus Ascii" (16-bit registers), "Flow
// Computers" (one 32-bit value per register in 5000-6799 and 7000-7799) and "Flow Automation"
// (one 32-bit Float per register below 65535); their names and model records.
#pragma once

#include <optional>

#include "platform/win/types.h"

class CModelInfo;

namespace nx::modbus_ascii {

enum class Model : int { ModbusAscii = 0, FlowComputers = 1, FlowAutomation = 2 };
inline constexpr int kModelCount = 3;

const WCHAR* ModelName(Model model);
// The model whose name equals `name` without regard to case.
std::optional<Model> FindModel(const WCHAR* name);
std::optional<Model> ModelAt(int index);

// Device IDs: 1 to 247.
inline constexpr int kMinDeviceId = 1;
inline constexpr int kMaxDeviceId = 247;
// The decimal value of `text` when it is a device ID.
std::optional<int> ParseDeviceId(const WCHAR* text);

// Fills the model record: name, numeric IDs 1 to 247 (default 1) and the address hints.
void FillModelInfo(Model model, CModelInfo& info);

}  // namespace nx::modbus_ascii
