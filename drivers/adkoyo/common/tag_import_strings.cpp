// The texts of the DirectLOGIC drivers' tag import, in each driver module's string table.
#include "drivers/adkoyo/common/tag_import_strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::adkoyo::tag_import_strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kLowMemory, u"Low memory resources."},
    {strings::kFileFilter,
     u"DirectSoft Element Import File (*.CSV)|*.CSV|DirectSoft Program Import File (*.TXT)|*.TXT|(*.*)|*.*|"},
    {strings::kFileTitle, u"Import Tags from File"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
