// The tags made from a Westronics device's point table: for each point its data value and the
// low and high ends of its scale, as the model's table lays them out (the SV180 (2.0)'s by its
// float format), each in its kind's group, named and described by its point's number.
#pragma once

#include "common/contract/tag_database_container.h"
#include "drivers/protocols/westronics/register_maps.h"

namespace nx::westronics {

// Adds the tags of the model's points to the container.
void GenerateTags(Model model, bool oneBy32, CTagDatabaseContainer& container);

}  // namespace nx::westronics
