// The 505 Ethernet driver's two models, "505-CP2572" and "505-CP1434-TCP" (whose discrete
// points lie byte-swapped in their words), the name older projects used for the first, and the
// device ID: the module's IPv4 address.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CModelInfo;

namespace nx::ti505 {

inline constexpr std::array<std::u16string_view, 2> kEthernetModelNames{u"505-CP2572", u"505-CP1434-TCP"};
inline constexpr int kEthernetModelCount = static_cast<int>(kEthernetModelNames.size());
inline constexpr int kMaxEthernetDevices = 2048;
inline constexpr std::u16string_view kOldEthernetModelName = u"TI505";

// The index of the model named `name` in any case; -1 when none is.
int EthernetModelIndex(std::u16string_view name);

// The first model's name for the old name (in any case); any other name unchanged.
std::u16string_view NewEthernetModelName(std::u16string_view name);

// The model's record: its name, a text device ID defaulting to "255.255.255.255", at most 2048
// devices a channel, and the address hints of every memory type.
bool FillEthernetModelInfo(int index, CModelInfo& info);

// The module's address of a device ID: blanks around four numbers of one to three digits, each
// at most 255, neither 0.0.0.0 nor 255.255.255.255. Host byte order.
std::optional<std::uint32_t> EthernetDeviceAddress(std::u16string_view id);

}  // namespace nx::ti505
