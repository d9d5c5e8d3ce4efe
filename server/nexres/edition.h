// The edition query of the resource file: the one function "nexres.dll" exports besides
// its resources. ELF has no export ordinals, so the query is bound by this name instead.
#pragma once

#include <cstdint>

namespace nx::nexres {

inline constexpr const char* kEditionQueryName = "NexresEditionCode";
using EditionQuery = std::int32_t (*)();

// The standard edition, and the edition without a save prompt and "General" page.
inline constexpr std::int32_t kStandardEdition = 0;
inline constexpr std::int32_t kEditionWithoutSavePrompt = 21;

}  // namespace nx::nexres
