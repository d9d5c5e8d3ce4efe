// The six models of the EBC driver: three Ethernet base controllers (0-2) and three GS drives
// (3-5), their names and how many bases and slots each has.
#pragma once

#include <array>
#include <string_view>

namespace nx::ebc {

enum Model : int { kH2 = 0, kH4 = 1, kTerminatorIo = 2, kGs1 = 3, kGs2 = 4, kGs3 = 5 };

inline constexpr std::array<std::u16string_view, 6> kModelNames{u"H2",        u"H4",        u"Terminator I/O",
                                                                u"GS1 Drive", u"GS2 Drive", u"DURApulse (GS3) Drive"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());
// Slots 0-253 hold modules; 254 names the base controller itself in format 1.
inline constexpr int kUsableSlots = 254;

inline bool IsGsModel(int model) { return model >= kGs1 && model <= kGs3; }
inline bool IsEbcModel(int model) { return model >= kH2 && model <= kTerminatorIo; }
inline int BaseCount(int model) { return model == kH4 ? 4 : 1; }

// The index of the model named `name` in any case; -1 when none is.
int ModelIndex(std::u16string_view name);

// The name a project's older model name stands for today ("GS3 Drive"), else `name` itself.
std::u16string_view CurrentModelName(std::u16string_view name);

}  // namespace nx::ebc
