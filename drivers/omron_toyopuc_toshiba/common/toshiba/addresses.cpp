/*
 * Checks a Toshiba tag address in two stages. Parse reads the upper-cased text into a Syntax
 * without knowing the model; CheckToshibaAddress then tests that against the model's maxima and
 * the rules of the register class, and fills in the ToshibaAddress. The normal form is written
 * from the finished result, so different spellings of one address end up with the same text.
 */
#include "drivers/omron_toyopuc_toshiba/common/toshiba/addresses.h"

#include <optional>

#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::toshiba {
namespace {

// Counts the bit digit too: "X5119F" uses all five. It also keeps the number far below the 32-bit
// limit.
constexpr std::size_t kMaxDigits = 5;
constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// What the text alone says. An order of None means there is no string suffix, and other code tests
// that rather than the length.
struct Syntax {
  Name name = Name::C;
  std::uint32_t number = 0;
  std::uint8_t bit = 0;
  std::uint8_t stringBytes = 0;
  StringOrder order = StringOrder::None;
};

bool IsLetter(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
int HexValue(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// DBit is skipped because it has the same text as D; only a bit suffix turns a D into a DBit.
std::optional<Name> NameOfText(std::u16string_view text) {
  for (std::size_t i = 0; i < kNameCount; ++i) {
    const auto name = static_cast<Name>(i);
    if (name != Name::DBit && TextOf(name) == text) return name;
  }
  return std::nullopt;
}

// For these names the last digit collected is the bit, not part of the number.
bool IsBitText(std::u16string_view name) {
  return name.size() == 1 && std::u16string_view(u"ILORSXYZ").find(name[0]) != std::u16string_view::npos;
}

// The suffix after the "." of a D address: a string length and order, or (Ethernet) a bit.
bool ReadSuffix(kit::TextCursor& cursor, ToshibaDriver driver, Syntax& syntax) {
  cursor.SkipBlanks();
  if (driver == ToshibaDriver::Ethernet && cursor.Take(u'B')) {
    cursor.Take(u'[');
    const int bit = HexValue(cursor.Peek());
    // One hexadecimal digit keeps the bit within 0 to 15.
    if (bit < 0) return false;
    cursor.Advance();
    cursor.Take(u']');
    syntax.name = Name::DBit;
    syntax.bit = static_cast<std::uint8_t>(bit);
    return true;
  }
  const auto length = cursor.Number({.base = 10, .cap = 1000, .maxDigits = 3});
  cursor.SkipBlanks();
  // An odd length such as 5 gets through here and is refused later by CheckToshibaAddress.
  if (!length || *length < 2 || *length > kMaxStringBytes) return false;
  if (cursor.Take(u'H')) {
    syntax.order = StringOrder::H;
  } else if (cursor.Take(u'L')) {
    syntax.order = StringOrder::L;
  } else {
    return false;
  }
  syntax.stringBytes = static_cast<std::uint8_t>(*length);
  return true;
}

// "X127 F" gives the name X, the digits "127F" and a blank noted at 3; the last digit becomes bit
// 15 and the rest the number 127.
std::optional<Syntax> Parse(ToshibaDriver driver, std::u16string_view text) {
  kit::TextCursor cursor(text);
  std::u16string name;
  if (!IsLetter(cursor.Peek())) return std::nullopt;
  name.push_back(cursor.Peek());
  cursor.Advance();
  // The second character belongs to the name if it is a letter or a dot, which is how "XW" and
  // "C." are told from "X" and "C".
  if (IsLetter(cursor.Peek()) || cursor.Peek() == u'.') {
    name.push_back(cursor.Peek());
    cursor.Advance();
  }
  cursor.Take(u'[');
  const bool bitName = IsBitText(name);
  const bool brackets = driver == ToshibaDriver::Ethernet;
  std::u16string digits;
  std::optional<std::size_t> spaceAt;
  for (;;) {
    const char16_t c = cursor.Peek();
    // Hexadecimal digits are collected for every name, since the bit may be one; those left in the
    // number are refused further down.
    if (HexValue(c) >= 0) {
      digits.push_back(c);
    } else if (c == u' ' && bitName && !spaceAt && !digits.empty()) {
      spaceAt = digits.size();
    } else if (!(brackets && (c == u'[' || c == u']'))) {
      break;
    }
    if (digits.size() > kMaxDigits) return std::nullopt;
    cursor.Advance();
  }
  const auto found = NameOfText(name);
  if (!found || digits.empty()) return std::nullopt;
  Syntax syntax{.name = *found};
  if (bitName) {
    // A bit register needs a number and a bit, so "X5" fails and "X05" is bit 5 of X0. The blank
    // may stand only before the last digit: "X12 7F" has it at 2 where 3 is required.
    if (digits.size() < 2 || (spaceAt && *spaceAt != digits.size() - 1)) return std::nullopt;
    syntax.bit = static_cast<std::uint8_t>(HexValue(digits.back()));
    digits.pop_back();
  }
  for (const char16_t c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    syntax.number = syntax.number * 10 + static_cast<std::uint32_t>(c - u'0');
  }
  if (cursor.Take(u'.')) {
    if (syntax.name != Name::D || !ReadSuffix(cursor, driver, syntax)) return std::nullopt;
  }
  if (!cursor.AtEnd()) return std::nullopt;
  return syntax;
}

bool AllowedAtAll(DATATYPE type) {
  switch (type) {
    case DATATYPE_DEFAULT:
    case DATATYPE_STRING:
    case DATATYPE_BOOLEAN:
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
      return true;
    default:
      return false;
  }
}

// What a register class takes: its types (Default resolved), its access.
struct ClassRule {
  DATATYPE defaultType = DATATYPE_WORD;
  bool booleanOnly = false;
  bool shortOrWordOnly = false;
  bool readOnly = false;
};

// The string suffix is looked at first, because the name is still D and would otherwise get the
// plain word rule.
ClassRule RuleOf(Name typed, const Syntax& syntax) {
  if (syntax.order != StringOrder::None) return {.defaultType = DATATYPE_STRING};
  switch (typed) {
    case Name::SW:
      return {.readOnly = true};
    case Name::X:
    case Name::Y:
    case Name::R:
    case Name::S:
    case Name::L:
    case Name::Z:
    case Name::O:
    case Name::DBit:
      return {.defaultType = DATATYPE_BOOLEAN, .booleanOnly = true};
    case Name::I:
    case Name::CContact:
    case Name::TContact:
      return {.defaultType = DATATYPE_BOOLEAN, .booleanOnly = true, .readOnly = true};
    case Name::C:
    case Name::T:
      return {.shortOrWordOnly = true};
    default:
      return {};
  }
}

// Expects Default to be resolved already. A D with a string suffix takes String alone, and a D
// without one refuses both String and Boolean.
bool TypeFits(const ClassRule& rule, const Syntax& syntax, DATATYPE type) {
  if (syntax.order != StringOrder::None) return type == DATATYPE_STRING;
  if (rule.booleanOnly) return type == DATATYPE_BOOLEAN;
  if (rule.shortOrWordOnly) return type == DATATYPE_SHORT || type == DATATYPE_WORD;
  return type != DATATYPE_STRING && type != DATATYPE_BOOLEAN;
}

std::u16string Decimal(std::uint32_t value) {
  const std::string digits = std::to_string(value);
  return {digits.begin(), digits.end()};
}

std::u16string NormalForm(const ToshibaAddress& a) {
  const std::u16string name(TextOf(a.typed));
  const std::u16string number = Decimal(a.number);
  const char16_t bit = kHexDigits[a.bit & 0xF];
  if (a.order != StringOrder::None) {
    return name + number + u"." + Decimal(a.stringBytes) + (a.order == StringOrder::H ? u"H" : u"L");
  }
  if (a.typed == Name::DBit) return name + u"[" + number + u"].B[" + bit + u"]";
  if (a.typed == Name::DW) return name + u"[" + number + u"]";
  if (IsBitName(a.typed)) return name + number + u" " + bit;
  return name + number;
}

}  // namespace

// The order of the tests decides which code a text with several faults gets. The data type and
// access are changed only on success, while `parsed` is reset at once.
int CheckToshibaAddress(ToshibaDriver driver, std::size_t model, std::u16string_view text, int& dataType, int& access,
                        ToshibaAddress& parsed) {
  parsed = {};
  auto type = static_cast<DATATYPE>(dataType);
  if (!AllowedAtAll(type)) return kAddressBadDataType;
  const std::u16string upper = kit::UpperAscii(text);
  const auto syntax = Parse(driver, upper);
  if (!syntax) return kAddressSyntaxError;
  if (type == DATATYPE_STRING && syntax->name != Name::D) {
    return driver == ToshibaDriver::Ethernet ? kAddressBadDataType : kAddressSyntaxError;
  }
  const auto models = ModelsOf(driver);
  // TypeOf gives nothing for a name the driver does not have, so DW is a syntax error on the
  // serial driver.
  if (model >= models.size() || !TypeOf(driver, syntax->name)) return kAddressSyntaxError;
  const ToshibaModel& info = models[model];
  const int max = info.MaxOf(syntax->name);
  // A maximum of 0 marks a register the model lacks.
  if (max == 0) return kAddressNotSupportedByModel;
  const ClassRule rule = RuleOf(syntax->name, *syntax);
  if (type == DATATYPE_DEFAULT) type = rule.defaultType;
  if (!TypeFits(rule, *syntax, type)) return kAddressBadDataType;
  if (syntax->stringBytes % 2 != 0) return kAddressSyntaxError;
  if (rule.readOnly && access == 1) return kAddressReadOnly;
  // How far the value reaches past its first register: a four-byte type 1, a two-byte type 0, a
  // 64-byte string 32. With a maximum of 8191, the last start is 8190, 8191 and 8159.
  const int below =
      syntax->order != StringOrder::None ? syntax->stringBytes / 2 : static_cast<int>(GetDataTypeSize(type)) / 4;
  // The floor of 0 keeps a negative limit from turning into a huge unsigned one.
  if (syntax->number > static_cast<std::uint32_t>(std::max(0, max - below))) return kAddressOutOfRange;

  parsed.typed = syntax->name;
  parsed.name = Remapped(syntax->name);
  // Dereferencing is sound: the typed name passed the test above, and the names Remapped
  // substitutes exist on both drivers.
  parsed.type = *TypeOf(driver, parsed.name);
  parsed.number = static_cast<std::uint16_t>(syntax->number);
  parsed.bit = syntax->bit;
  parsed.stringBytes = syntax->stringBytes;
  parsed.order = syntax->order;
  parsed.statusElement = info.contacts && IsCounterOrTimer(parsed.name);
  // Bit 5 gives the mask 0x0020 and a contact 1; whole registers keep 0xFFFF.
  if (IsContact(parsed.name)) {
    parsed.mask = 1;
  } else if (IsBitName(parsed.name) || parsed.name == Name::DBit) {
    parsed.mask = static_cast<std::uint16_t>(1u << syntax->bit);
  }
  parsed.dataType = type;
  parsed.readOnly = rule.readOnly;
  // Has to come after the fields above, which it reads.
  parsed.text = NormalForm(parsed);
  dataType = type;
  // An access of -1 asks for the widest the register allows; an explicit 1 on a read-only register
  // has already failed above.
  if (access == -1) access = rule.readOnly ? 0 : 1;
  return kAddressValid;
}

}  // namespace nx::toshiba
