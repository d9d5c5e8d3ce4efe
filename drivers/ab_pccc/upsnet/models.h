// The UPS driver's two models: the Bulletin 1609 UPS, whose objects the driver knows by name,
// and Generic, any other SNMP agent addressed by numeric identifiers alone.
#pragma once

#include <array>
#include <string_view>

class CModelInfo;

namespace nx::upsnet {

inline constexpr int kModel1609 = 0;
inline constexpr int kModelGeneric = 1;
inline constexpr std::array<std::u16string_view, 2> kModelNames = {u"Bulletin 1609 UPS", u"Generic"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());

// The index of a model name, case ignored; -1 for any other name.
int ModelIndex(std::u16string_view name);
// The model's record: a text ID (the agent's IPv4 address), its time-outs, the address hints.
bool FillModelInfo(int index, CModelInfo& info);

}  // namespace nx::upsnet
