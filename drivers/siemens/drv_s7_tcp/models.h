// The five models of the Ethernet S7 driver, by index, and the model families a row of the
// address syntax accepts.
#pragma once

#include <array>
#include <string_view>

namespace nx::s7tcp {

enum Model : int {
  kS7200 = 0,
  kS7300 = 1,
  kS7400 = 2,
  kNetLinkS7300 = 3,
  kNetLinkS7400 = 4,
};

inline constexpr std::array<std::u16string_view, 5> kModelNames{u"S7-200", u"S7-300", u"S7-400", u"NetLink: S7-300",
                                                                u"NetLink: S7-400"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());

// The index of the model named `name` in any case; -1 when none is.
int ModelIndex(std::u16string_view name);
// The model's name; empty for an index out of range.
std::u16string_view ModelName(int model);

bool IsNetLinkModel(int model);
// The S7-300 and S7-400 reached directly, whose CPU has a rack and a slot.
bool IsDirectS7300Or400(int model);

// The models a syntax row accepts.
enum class ModelFamily : std::uint8_t {
  All = 0,
  DirectS7300Or400 = 1,
  S7300Or400 = 2,  // directly or through a NetLink gateway
  S7200 = 3,
};
bool FamilyAccepts(ModelFamily family, int model);

}  // namespace nx::s7tcp
