/*
 * Registers the library's own texts as a string table and returns them with up to two placeholders
 * filled in. The lookup goes by the address of the registrar here, not by AfxGetResourceHandle.
 */
#include "platform/ui/strings.h"

#include "platform/resources/string_table.h"

namespace nx::ui {
namespace {

constexpr resources::StringEntry kStrings[] = {
    {kTextEnterInteger, u"Please enter an integer."},
    {kTextEnterNumber, u"Please enter a number."},
    {kTextIntegerRange, u"Please enter an integer between %1 and %2."},
    {kTextNumberRange, u"Please enter a number between %1 and %2."},
    {kTextTooManyChars, u"Please enter no more than %1 characters."},
    {kTextEnterPositiveInteger, u"Please enter a positive integer."},
    {kTextOk, u"OK"},
    {kTextCancel, u"Cancel"},
    {kTextApply, u"&Apply"},
    {kTextHelp, u"Help"},
    {kTextBack, u"< &Back"},
    {kTextNext, u"&Next >"},
    {kTextFinish, u"Finish"},
    {kTextClose, u"Close"},
};

const resources::StringTableRegistrar kStringTable{kStrings};

// Replaces the first occurrence only; a text without the placeholder stays as it is.
void ReplacePlaceholder(std::u16string& text, std::u16string_view placeholder, std::u16string_view value) {
  if (const std::size_t at = text.find(placeholder); at != std::u16string::npos)
    text.replace(at, placeholder.size(), value);
}

}  // namespace

std::u16string LibraryText(UINT id, std::u16string_view first, std::u16string_view second) {
  // An ID without a text yields a placeholder text instead of failing. Example: kTextIntegerRange
  // with "1" and "10" becomes "Please enter an integer between 1 and 10."
  std::u16string text =
      resources::LoadStringOfModuleAt(&kStringTable, id).value_or(resources::MissingTextPlaceholder(id));
  ReplacePlaceholder(text, u"%1", first);
  ReplacePlaceholder(text, u"%2", second);
  return text;
}

}  // namespace nx::ui
