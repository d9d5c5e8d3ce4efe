// The Idec driver's eight models and the computer link each speaks: the character-echo link of
// the Micro1, Fa2 and Fa2j, the ENQ link of the Micro3, MicroSmart and OpenNet Controller, and
// the character-echo link of the Fa3s CPUs.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class CModelInfo;

namespace nx::idec {

enum class Model : std::uint8_t { Micro1, Micro3, MicroSmart, OpenNet, Fa2, Fa2j, Fa3sCp11, Fa3sCp12 };
inline constexpr std::array<std::u16string_view, 8> kModelNames{
    u"Micro1", u"Micro3", u"MicroSmart", u"OpenNet Controller", u"Fa2", u"Fa2j", u"Fa3s-cp11", u"Fa3s-cp12"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());

enum class Family : std::uint8_t { Echo, Enq, Fa3s };

Family FamilyOf(Model model);
// The model named `name` in any case; -1 for none.
int ModelIndex(std::u16string_view name);

// A device ID: a decimal number 0-255.
bool IsDeviceIdValid(std::u16string_view text);

// The model's record: its name, device IDs 0-255 (default 0), 32 devices and its hints; false
// for an index of no model.
bool FillModelInfo(int index, CModelInfo& info);

}  // namespace nx::idec
