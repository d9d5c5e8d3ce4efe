#include "tools/txnedit/dialogs/steps/step_texts.h"

#include "platform/resources/string_table.h"

namespace nx::txnedit::steps {
namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {texts::kEnterLabel, u"Please enter a label."},
    {texts::kEnterEventMessage, u"Please enter an event message."},
    {texts::kEnterString, u"Please enter a string."},
    {texts::kNonZeroBytes, u"Must enter a non-zero number of bytes."},
    {texts::kEnterStopCharacters, u"Must enter stop characters."},
    {texts::kNoItemSelected, u"No item selected."},
    {texts::kDuplicateLabel, u"Cannot have duplicate labels in a transaction."},
    {texts::kSelectDestination, u"Select a data destination buffer."},
    {texts::kRangeExceedsBuffer, u"Range exceeds source buffer size of %d bytes."},
    {texts::kEnterEscapeCharacter, u"Must enter escape control character."},
    {texts::kTooManyEscapes, u"Only %d escape characters can be handled per command."},
    {texts::kSameSourceDestination, u"Source and destination buffers cannot be the same."},
    {texts::kEvenCharacters, u"String must be even number of characters."},
    {texts::kOnlyHexCharacters, u"Only hex characters ('0'-'9' and 'A'-'F') allowed in the string."},
    {texts::kSameCompareBuffers, u"Buffer A and Buffer B cannot be the same buffer"},
    {texts::kMultipleOfFour, u"String length must be a multiple of four."},
    {texts::kPacked6BitCharacters, u"String must consist of characters supported in the ASCII Packed 6-Bit table."},
    {texts::kFrameTypeFirst, u"Frame has known length"},
    {texts::kFrameTypeFirst + 1, u"Frame is terminated by stop characters"},
    {texts::kFrameTypeFirst + 2, u"Frame contains data length field"},
    {texts::kEventTypeFirst, u"Information"},
    {texts::kEventTypeFirst + 1, u"Warning"},
    {texts::kEventTypeFirst + 2, u"Error"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

CString LoadEditorText(UINT id) { return CString(nx::resources::LoadStringOrPlaceholder(nullptr, id).c_str()); }

}  // namespace nx::txnedit::steps
