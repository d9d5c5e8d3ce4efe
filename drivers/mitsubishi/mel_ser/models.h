// The serial MELSEC driver's two models: "A Series" (computer link, format 1) and "Q Series"
// (4C frames, format 5); station numbers 0-31, 32 devices a channel, and the address hints of
// the devices each series has.
#pragma once

#include <array>
#include <string_view>

class CModelInfo;

namespace nx::mitsubishi {

inline constexpr std::array<std::u16string_view, 2> kSerialModelNames{u"A Series", u"Q Series"};
inline constexpr int kSerialModelCount = static_cast<int>(kSerialModelNames.size());
inline constexpr int kSerialASeries = 0;
inline constexpr int kHighestStation = 31;

// The index of the model named `name` in any case; -1 when none is.
int SerialModelIndex(std::u16string_view name);

// The model's record with the hints of its devices; false for an index of no model.
bool FillSerialModelInfo(int index, CModelInfo& info);

// The device ID's leading decimal digits must give a station 0-31.
bool IsValidSerialDeviceId(std::u16string_view id);

// The model name of an older project in this driver's terms ("Mitsubishi A Series").
std::u16string_view NewSerialModelName(std::u16string_view name);

}  // namespace nx::mitsubishi
