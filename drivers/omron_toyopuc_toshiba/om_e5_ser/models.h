// The E5 driver's model records: numeric device IDs 0-99 (the unit), at most 100 devices, and a
// hint per parameter of the model ("mnemonic - description").
#pragma once

class CModelInfo;

namespace nx::omron::e5ser {

inline constexpr int kHighestUnit = 99;

bool FillE5ModelInfo(int index, CModelInfo& info);

}  // namespace nx::omron::e5ser
