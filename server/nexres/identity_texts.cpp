// The server's name and the texts of its About dialog.
#include "platform/resources/string_table.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {5178, u"About"},
    {20002, u"Plexaro"},
    {20004, u"Industrial communications server"},
    {20005, u"Copyright (C) Valdora. All rights reserved."},
    {20006, u"Support and updates: see the documentation shipped with the server."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
