// The texts of the main window: its status bar's busy and idle texts and the single help
// command of the edition that has one.
#include "platform/resources/string_table.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {1890, u"Busy"},
    {1891, u"Ready"},
    {5360, u"&Help"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
