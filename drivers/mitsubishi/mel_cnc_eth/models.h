// The CNC Ethernet driver's one model, "C64": its name, model information and device ID check
// (the CNC's IPv4 address alone; the port is a device setting).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CModelInfo;

namespace nx::mitsubishi::mel_cnc_eth {

inline constexpr int kModelCount = 1;

// The index of a model name (any case), -1 when it is none.
int ModelIndexOf(std::u16string_view name);

// Name, text IDs and their template, the device limit and the time-out ranges of model
// `index`; false when there is no such model.
bool FillModelInfo(int index, CModelInfo& info);

// The address of an ID: blanks before each number and after the last, at most three digits
// each; nothing above 255, and neither 0.0.0.0 nor 255.255.255.255.
std::optional<std::uint32_t> CheckDeviceId(std::u16string_view id);

}  // namespace nx::mitsubishi::mel_cnc_eth
