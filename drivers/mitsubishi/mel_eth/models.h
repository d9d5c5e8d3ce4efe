// The MELSEC Ethernet driver's models (the model index is the series of the device table),
// their device ID forms and model information, the renaming of the model names older projects
// carry, the summary's 12-hour time, and the device ID check: "192.168.1.10:5" (PC number) on every model,
// "10.0.0.1:N2:3" (network number 2, PC number 3) on "Q Series" too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CModelInfo;

namespace nx::mitsubishi::mel_eth {

inline constexpr int kModelCount = 3;

// The model's name, or nullptr.
const char16_t* ModelName(int index);
// The index of a model name (any case), -1 when it is none.
int ModelIndexOf(std::u16string_view name);
// The model list's name for a name older projects use; any other name as it is.
std::u16string NewModelName(std::u16string_view name);
// The ID template of the model ("255.255.255.255:N<Net Number>:<PC Number>").
const char16_t* DefaultIdOf(int index);

// Name, text IDs and their template, the device limit, the time-out ranges and the hints of
// the series' devices of model `index`; false when there is no such model.
bool FillModelInfo(int index, CModelInfo& info);

// The summary's daily synchronisation time on a 12-hour clock: "01:05 PM", "12:30 AM".
std::u16string TwelveHourTime(int hour, int minute);

// A device ID read: the IPv4 address in host byte order, the network and PC numbers.
struct MelsecDeviceId {
  std::uint32_t address = 0;
  std::uint8_t network = 0;
  std::uint8_t pc = 0;
  bool hasNetwork = false;
};

// The ID checked for the model: nothing when it is not valid there.
std::optional<MelsecDeviceId> CheckDeviceId(int model, std::u16string_view id);
// The canonical text: "%d.%d.%d.%d:%d" or "%d.%d.%d.%d:N%d:%d".
std::u16string DeviceIdText(const MelsecDeviceId& id);

}  // namespace nx::mitsubishi::mel_eth
