// A Concept variable export file with the record kinds the import meets, and what it must
// give: shared by the drivers' tag generation tests.
#pragma once

#include <string>
#include <vector>

#include "common/contract/tag_database_container.h"

namespace nx::kit::test {

// Windows line ends, as the programming software writes them. The blank line ends the import.
inline constexpr const char* kExampleFile =
    "V;Pump_Speed;INT;400010;;speed of pump\r\n"
    "V;Flag;BOOL;100005;;input flag\r\n"
    "S;SYSTEM;INT;400001;;\r\n"
    "V;unlocated;INT;;;\r\n"
    "V;1st value;real;400020;;\r\n"
    "V;Text;STRING;400030;;\r\n"
    "V;\"a;b\";UDINT;400040;;\"one; two\"\r\n"
    "\r\n"
    "V;after_blank;INT;400050;;\r\n";

// The addresses the example gives, in file order.
inline const std::vector<std::u16string> kExampleAddresses = {u"400010", u"100005", u"400020", u"400040"};

// The entries of a container handed to the server.
inline std::vector<GeneratedTagEntry> EntriesOf(const CTagDatabaseContainer& tags) {
  std::vector<GeneratedTagEntry> entries(static_cast<std::size_t>(tags.GetCount()));
  for (int i = 0; i < tags.GetCount(); ++i) tags.GetTag(i, entries[static_cast<std::size_t>(i)]);
  return entries;
}

}  // namespace nx::kit::test
