// The string table of the object, format and buffer dialogs.
#include "tools/txnedit/dialogs/objects/object_dialog_strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::txnedit::strings;

// Pairs each message id with its text, in ascending id order. The ids have gaps, so an entry is
// identified by its id and not by its position. Some texts depend on how they are shown: kNotAscii
// is put into the buffer dialog's data edit in place of the data, kSaveBuffer is a question
// answered with Yes or No, and kLoseWrite is a statement confirmed with OK or Cancel.
// kAlternatingOdd and kNibblesOdd read the same but keep separate ids.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kEnterName, u"Please enter a name."},
    {strings::kNameStart, u"Names must start with a letter or digit."},
    {strings::kTagNameTaken, u"A tag with the specified name already exists at the current level."},
    {strings::kGroupNameTaken, u"A tag group with the specified name already exists at the current level."},
    {strings::kBlockNameTaken, u"A tag block with the specified name already exists at the current level."},
    {strings::kDataLengthZero, u"Data length must be greater than zero."},
    {strings::kGroupBlockSameName, u"Tag groups and blocks at same level must not have same name."},
    {strings::kNoItemSelected, u"No item selected."},
    {strings::kKeyIncomplete, u"Warning, not all key characters defined!\n  Channel requires a key length of"},
    {strings::kDuplicateKey, u"Duplicate keys are not allowed."},
    {strings::kKeyFull, u"Cannot add another key character."},
    {strings::kDuplicateFormatItem, u"Duplicate format character or multiplier not allowed."},
    {strings::kTooManyDigits,
     u"Number of digits cannot be greater than number of data digits defined in format table."},
    {strings::kHexStringOdd, u"String length must be even number of ASCII Hex bytes."},
    {strings::kLastBitTooHigh, u"Last bit specified exceeds data size."},
    {strings::kAlternatingOdd, u"String length must be even number of bytes."},
    {strings::kFunctionBlockNameTaken,
     u"A Function Block with the specified name already exists at the current level."},
    {strings::kNibblesOdd, u"String length must be even number of bytes."},
    {strings::kNotAscii, u"-- Cannot display as ASCII string. Edit in Hex mode. --"},
    {strings::kHexMalformed, u"Please correct format of hex data and retry save."},
    {strings::kNotFourFold, u"String length must be a multiple of four."},
    {strings::kLoseWrite, u"By selecting \"Read Only\", you will lose an existing Write Transaction."},
    {strings::kCharacterCount,
     u"Warning, make sure previously defined tag format properties are consistent with new number of data "
     u"characters."},
    {strings::kSaveBuffer, u"Do you want to save changes to last buffer selection?"},
};
// Nothing refers to this object by name; it is here for its constructor, which receives the table
// during static initialization. The dialogs pass only ids to AfxMessageBox and LoadString, so
// their texts depend on it.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
