// The ping driver's two device pages, which only the new-device wizard has and the user never
// sees. Going forward, the first marks the new device for tag generation (Status and
// RoundTripTime) and moves on to the server's page after it; going back, the second moves on to
// the server's page before both.
#pragma once

class CDriverPageEntry;

namespace nx::ping::pages {

inline constexpr unsigned kMarkPageTemplate = 5100;
inline constexpr unsigned kBackPageTemplate = 5101;

// Makes the entry's page: index 0 or 1 of a wizard; false (no page) otherwise.
bool AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::ping::pages
