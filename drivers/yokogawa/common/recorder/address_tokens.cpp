#include "drivers/yokogawa/common/recorder/address_tokens.h"

#include "drivers/kit/text/text_cursor.h"

namespace nx::yokogawa::recorder {
namespace {

// Numbers beyond every table's range read as this cap, and stay out of range.
constexpr kit::NumberRules kNumber{.base = 10, .cap = 0x7FFFFFFF};

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Letters (and underscores where `underscores`), up to `limit` characters in all.
void TakeLetters(kit::TextCursor& cursor, std::u16string& into, std::size_t limit, bool underscores) {
  while (into.size() < limit && (IsLetter(cursor.Peek()) || (underscores && cursor.Peek() == u'_'))) {
    into.push_back(cursor.Peek());
    cursor.Advance();
  }
}

int NumberOrNone(kit::TextCursor& cursor) {
  const auto number = cursor.Number(kNumber);
  return number ? static_cast<int>(*number) : -1;
}

bool EndsWithGroupPrefix(std::u16string_view prefix) {
  return prefix.size() >= 2 && kit::UpperAscii(prefix.substr(prefix.size() - 2)) == u"BJ";
}

}  // namespace

bool ParseAddressTokens(std::u16string_view text, const TokenForms& forms, AddressTokens& tokens) {
  std::u16string kept = kit::WithoutBlanks(text, kit::Blanks::Space);
  if (kept.size() > forms.characters) kept.resize(forms.characters);
  kit::TextCursor cursor(kept);
  tokens = AddressTokens{};
  if (!IsLetter(cursor.Peek())) return false;
  TakeLetters(cursor, tokens.prefix, kPrefixCharacters, false);
  tokens.number = NumberOrNone(cursor);
  if (forms.underscoreJoin && cursor.Peek() == u'_') {
    TakeLetters(cursor, tokens.prefix, kPrefixCharacters, true);
    return cursor.AtEnd();
  }
  if (cursor.AtEnd()) return true;
  if (!cursor.Take(u'.')) return false;
  if (forms.groupChannel && EndsWithGroupPrefix(tokens.prefix)) {
    // A group is named by its number before the period: without one the address means nothing.
    if (tokens.number < 0) return false;
    tokens.group = tokens.number;
    tokens.number = NumberOrNone(cursor);
    return tokens.number >= 0 && cursor.Peek() != u'.';
  }
  if (!IsLetter(cursor.Peek())) return false;
  TakeLetters(cursor, tokens.suffix, kSuffixCharacters, true);
  tokens.suffixNumber = NumberOrNone(cursor);
  if ((forms.subSuffix || forms.lastNumber) && cursor.Take(u'.')) {
    if (forms.lastNumber && IsDigit(cursor.Peek())) {
      tokens.lastNumber = NumberOrNone(cursor);
      return cursor.AtEnd();
    }
    if (!forms.subSuffix || !IsLetter(cursor.Peek())) return false;
    TakeLetters(cursor, tokens.subSuffix, kSuffixCharacters, true);
    if (forms.lastNumber && cursor.Take(u'.')) {
      if (!IsDigit(cursor.Peek())) return false;
      tokens.lastNumber = NumberOrNone(cursor);
    }
    return cursor.AtEnd();
  }
  // Whatever follows the suffix and its number is not read.
  return true;
}

}  // namespace nx::yokogawa::recorder
