// Texts both Virel drivers show alike.
#pragma once

namespace nx::virel {

// The driver family's name.
inline constexpr const char16_t* kFamilyName = u"Brandlow Virel";

}  // namespace nx::virel
