// Registry key paths named after the host program. The company and product names of the
// program's version record (version.h) are the names under which the host keeps its
// registry key; a program without a record (or without those two names) has none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nx::resources {

// "Software\<company>\<product>", or nothing when the host has no registry names.
std::optional<std::u16string> HostApplicationKeyPath();

// "Software\<company>\<product>\Drivers\<driver>"; when the host has no registry names,
// "Software\Valdora\Fieldset\Drivers\<driver>".
std::u16string DriverKeyPath(std::u16string_view driverName);

}  // namespace nx::resources
