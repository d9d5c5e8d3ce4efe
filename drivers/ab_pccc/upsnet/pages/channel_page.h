// The UPS driver's channel page, "Driver Setup", in the new-channel wizard and in the channel's
// sheet: the driver keeps no channel setting, so the page only shows its description and, in
// the wizard, lets the user go on or back.
#pragma once

class CDriverPageEntry;

namespace nx::upsnet::pages {

// Makes the page for the entry's index 0, in either mode; the page stores itself in the entry.
void AssignChannelPage(CDriverPageEntry* entry);

}  // namespace nx::upsnet::pages
