// The messages of computed tags, complex tags and aliases, and of the expression parser. A
// computed tag group nested too deeply gives the tag groups' message 2848 (tag_texts.cpp).
#include "platform/resources/string_table.h"

namespace {

// Holds the messages for connecting computed and complex tags, for parsing expressions and for
// naming and importing aliases, and registers them as one table. The parser texts are full
// sentences that can serve as the reason in 1915: with 5404 it ends "cannot be used: The number is
// out of range." The connection messages go from the inside out, item first, then element, then
// tag. Entry 2895 takes four strings, the wanted name, its target, the target of the alias that
// holds the name, and the name given instead; swapped values would go unnoticed by type.
constexpr nx::resources::StringEntry kStrings[] = {
    {1915, u"The expression of computed tag '%s' cannot be used: %s"},
    {1916, u"Unable to connect to trigger item '%s' of computed tag '%s'."},
    {1917, u"Unable to connect to complete item '%s' of computed tag '%s'."},
    {1918, u"Unable to connect to element item '%s' of complex tag '%s'."},
    {1919, u"Unable to connect to trigger item '%s' of element '%s' of complex tag '%s'."},
    {1920, u"Unable to connect to complete item '%s' of element '%s' of complex tag '%s'."},
    {5403, u"Syntax error in the expression."},
    {5404, u"The number is out of range."},
    {5405, u"The string is not closed by a double quote on the same line."},
    {5406, u"Blanks are not allowed before a backslash."},
    {5407, u"There is no tag '%s'."},
    {5408, u"Unexpected '%s'."},
    {5409, u"A comma is missing between the arguments of POW."},
    {5410, u"'(' is missing after the function name."},
    {5411, u"')' is missing."},
    {5412, u"A string cannot be used in a numeric expression."},
    {5414, u"Only String tags can be used in a string expression."},
    {5415, u"'%s' is a computed tag; expressions can only use device tags."},
    {5416, u"'%s' is an array tag; arrays cannot be used here."},
    {5417, u"'%s' is a complex tag, which cannot be the source of another advanced tag."},
    {5419, u"The expression is nested too deeply."},
    {1921, u"Unable to connect to item '%s' of computed tag '%s'."},
    {1923,
     u"Computed tag '%s' is not started: a source item is missing, is an array, is a complex tag or refers back "
     u"to the tag."},
    {1886, u"Line %d of the CSV file: the alias cannot be mapped to '%s'."},
    {1887, u"Line %d of the CSV file: the alias name '%s' begins with an underscore ('_')."},
    {5203, u"Alias Name"},
    {5204, u"Mapped To"},
    {2895, u"The alias name '%s' for '%s' is already used by an alias of '%s'; the alias was named '%s' instead."},
};
// The order of the entries above follows no rising number, so search the whole array for a number
// before adding one.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
