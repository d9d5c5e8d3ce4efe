#include "drivers/plc_protocols/drv_idec_serial/addresses.h"

#include <array>
#include <string>

#include "common/values/datatype.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::idec {
namespace {

constexpr std::u16string_view kPrefixes[] = {u"I",  u"IB", u"IW", u"IF", u"Q",  u"QB", u"QW", u"M",  u"MB", u"MW",
                                             u"C",  u"CW", u"CP", u"T",  u"TW", u"TP", u"HW", u"HP", u"S",  u"R",
                                             u"RB", u"RW", u"DW", u"L",  u"O",  u"OW", u"WW", u"DS", u"DW"};

enum class Types : std::uint8_t { Boolean, ByteChar, WordShort, DWordLong, Registers, Link, Text };

struct Span {
  int lo = -1;
  int hi = -1;
};
// A model's numbers of an operand: one or two spans; none: not supported by the model
// (code 6); `syntax`: not an operand of the model at all (code 1).
struct Numbers {
  Span a;
  Span b;
  bool syntax = false;
};
constexpr Numbers kNone{};
constexpr Numbers kSyntax{.a = {}, .b = {}, .syntax = true};
constexpr Numbers Upto(int hi) { return {.a = {0, hi}, .b = {}}; }
constexpr Numbers Two(int hi1, int lo2, int hi2) { return {.a = {0, hi1}, .b = {lo2, hi2}}; }
constexpr Numbers k9999 = Upto(9999);

struct Row {
  Types types;
  bool writable;
  std::array<Numbers, kModelCount> numbers;  // Micro1, Micro3, MicroSmart, OpenNet, Fa2, Fa2j, cp11, cp12
};

constexpr Row kBits{Types::Boolean, false, {Upto(27), k9999, k9999, k9999, Upto(317), Upto(157), Upto(157), Upto(317)}};
constexpr Row kBytes{Types::ByteChar, false, {kNone, kNone, kNone, kNone, Upto(310), Upto(150), Upto(150), Upto(310)}};
constexpr Row kWords{Types::WordShort, false, {kNone, k9999, k9999, k9999, kNone, kNone, kNone, kNone}};
constexpr Numbers kCounters[] = {Upto(46), k9999, k9999, k9999, Upto(46), Upto(46), Upto(46), Two(46, 48, 102)};
constexpr Numbers kTimers[] = {Upto(79), k9999, k9999, k9999, Upto(79), Upto(79), Upto(79), Upto(255)};

constexpr Row Writable(Row row) {
  row.writable = true;
  return row;
}
constexpr Row Of(Types types, bool writable, const Numbers (&numbers)[kModelCount]) {
  Row row{types, writable, {}};
  for (int i = 0; i < kModelCount; ++i) row.numbers[i] = numbers[i];
  return row;
}
constexpr Row kNever{Types::Boolean, false, {kSyntax, kSyntax, kSyntax, kSyntax, kSyntax, kSyntax, kSyntax, kSyntax}};

constexpr Row kRows[] = {
    kBits,             // I
    kBytes,            // IB
    kWords,            // IW
    Writable(kBits),   // IF
    Writable(kBits),   // Q
    kBytes,            // QB
    Writable(kWords),  // QW
    {Types::Boolean,
     true,
     {Two(197, 300, 317), k9999, k9999, k9999, Upto(637), Upto(637), Upto(637), Upto(1317)}},              // M
    {Types::ByteChar, false, {kNone, kNone, kNone, kNone, Upto(630), Upto(630), Upto(630), Upto(1310)}},   // MB
    Writable(kWords),                                                                                      // MW
    Of(Types::Boolean, false, kCounters),                                                                  // C
    Of(Types::WordShort, false, kCounters),                                                                // CW
    Of(Types::WordShort, true, kCounters),                                                                 // CP
    Of(Types::Boolean, false, kTimers),                                                                    // T
    Of(Types::WordShort, false, kTimers),                                                                  // TW
    Of(Types::WordShort, true, kTimers),                                                                   // TP
    {Types::DWordLong, false, {kSyntax, k9999, k9999, k9999, kSyntax, kSyntax, kSyntax, kSyntax}},         // HW
    {Types::DWordLong, false, {kNone, k9999, k9999, k9999, kNone, kNone, kNone, kNone}},                   // HP
    kNever,                                                                                                // S
    {Types::Boolean, true, {Upto(127), k9999, k9999, k9999, Upto(127), Upto(127), Upto(127), Upto(223)}},  // R
    {Types::ByteChar, false, {kNone, kNone, kNone, kNone, Upto(120), Upto(120), Upto(120), Upto(216)}},    // RB
    Writable(kWords),                                                                                      // RW
    {Types::Registers,
     true,
     {kNone, k9999, Upto(49999), k9999, Upto(399), Upto(399), Upto(399), Two(999, 3000, 3071)}},  // DW
    {Types::Link, true, {kNone, kNone, kNone, k9999, kNone, kNone, kNone, kNone}},                // L
    kNever,                                                                                       // O
    kNever,                                                                                       // OW
    Writable(kWords),                                                                             // WW
    {Types::Text, true, {kNone, k9999, Upto(49999), k9999, kNone, kNone, kNone, kNone}},          // DS
};
static_assert(std::size(kRows) == static_cast<std::size_t>(Operand::DS) + 1);

bool InSpan(const Span& span, int number) { return span.lo >= 0 && number >= span.lo && number <= span.hi; }

bool HasBitDigit(Operand operand) {
  switch (operand) {
    case Operand::I:
    case Operand::IB:
    case Operand::IW:
    case Operand::IF:
    case Operand::Q:
    case Operand::QB:
    case Operand::QW:
    case Operand::M:
    case Operand::MB:
    case Operand::MW:
    case Operand::L:
      return true;
    default:
      return false;
  }
}

bool LongRegisters(Model model) {
  return model == Model::Micro3 || model == Model::MicroSmart || model == Model::OpenNet;
}

// The types the operand takes on the model, the default first; `bitForm`: L with a bit.
bool TypeAllowed(Types types, Model model, bool bitForm, int type) {
  switch (types) {
    case Types::Boolean:
      return type == DATATYPE_BOOLEAN;
    case Types::ByteChar:
      return type == DATATYPE_BYTE || type == DATATYPE_CHAR;
    case Types::WordShort:
      return type == DATATYPE_WORD || type == DATATYPE_SHORT;
    case Types::DWordLong:
      return type == DATATYPE_DWORD || type == DATATYPE_LONG;
    case Types::Registers:
      return type == DATATYPE_WORD || type == DATATYPE_SHORT ||
             (LongRegisters(model) && (type == DATATYPE_DWORD || type == DATATYPE_LONG));
    case Types::Link:
      return bitForm ? type == DATATYPE_BOOLEAN : type == DATATYPE_WORD || type == DATATYPE_SHORT;
    case Types::Text:
      return type == DATATYPE_STRING;
  }
  return false;
}

int DefaultType(Types types, bool bitForm) {
  switch (types) {
    case Types::Boolean:
      return DATATYPE_BOOLEAN;
    case Types::ByteChar:
      return DATATYPE_BYTE;
    case Types::DWordLong:
      return DATATYPE_DWORD;
    case Types::Link:
      return bitForm ? DATATYPE_BOOLEAN : DATATYPE_WORD;
    case Types::Text:
      return DATATYPE_STRING;
    default:
      return DATATYPE_WORD;
  }
}

// The end of a value in 16-bit registers within its area: at most `limit`, and numbers below
// 10000 at most 10000 (the MicroSmart's extended registers start there).
bool EndFits(Model model, int number, int words) {
  const int end = number + words;
  if (model != Model::MicroSmart) return end <= 10000;
  return end <= 50000 && (number > 9999 || end <= 10000);
}

int CheckRules(const IdecAddress& a, int type) {
  switch (a.operand) {
    case Operand::DW:
      if (LongRegisters(a.model)) {
        const int words = type == DATATYPE_DWORD || type == DATATYPE_LONG ? 2 : 1;
        if (!EndFits(a.model, a.number, words)) return kAddressOutOfRange;
      }
      return kAddressValid;
    case Operand::L:
      if (a.bit == kNoBit) return kAddressValid;
      if (a.bit > 15) return kAddressOutOfRange;
      if (!((a.number >= 100 && a.number <= 727) || (a.number >= 1000 && a.number <= 1317))) return kAddressOutOfRange;
      return kAddressValid;
    case Operand::DS:
      if (a.bit == 0 || a.bit > 128) return kAddressOutOfRange;
      return EndFits(a.model, a.number, (a.bit + 1) / 2) ? kAddressValid : kAddressOutOfRange;
    default:
      return kAddressValid;
  }
}

struct Parsed {
  Operand operand = Operand::I;
  int number = 0;
  int dot = -1;
};

int Parse(std::u16string_view text, Parsed& parsed) {
  kit::TextCursor cursor(text);
  std::u16string prefix;
  while (prefix.size() < 3 &&
         ((cursor.Peek() >= u'A' && cursor.Peek() <= u'Z') || (cursor.Peek() >= u'a' && cursor.Peek() <= u'z'))) {
    prefix.push_back(kit::UpperAscii(cursor.Peek()));
    cursor.Advance();
  }
  bool found = false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(Operand::ExtendedDW) && !found; ++i) {
    if (kPrefixes[i] == prefix) {
      parsed.operand = static_cast<Operand>(i);
      found = true;
    }
  }
  if (!found) return kAddressSyntaxError;
  cursor.SkipBlanks(kit::Blanks::AnyWhiteSpace);
  const auto number = cursor.Number({.cap = 100000});
  if (!number) return kAddressSyntaxError;
  cursor.SkipBlanks(kit::Blanks::AnyWhiteSpace);
  bool tooLarge = *number > 65535;
  if (cursor.Take(u'.')) {
    const auto dot = cursor.Number({.maxDigits = 3});
    if (!dot) return kAddressSyntaxError;
    parsed.dot = static_cast<int>(*dot);
    tooLarge = tooLarge || *dot > 255;
  }
  cursor.SkipBlanks(kit::Blanks::AnyWhiteSpace);
  if (!cursor.AtEnd()) return kAddressSyntaxError;
  const bool dotAllowed = parsed.operand == Operand::L || parsed.operand == Operand::DS;
  if (parsed.dot >= 0 && !dotAllowed) return kAddressSyntaxError;
  if (parsed.operand == Operand::DS && parsed.dot < 0) return kAddressSyntaxError;
  if (tooLarge) return kAddressOutOfRange;
  parsed.number = static_cast<int>(*number);
  return kAddressValid;
}

Operand ReadOperandOf(Model model, Operand operand, int number) {
  if (operand == Operand::C) return Operand::CW;
  if (operand == Operand::T) return Operand::TW;
  if (operand == Operand::DW && model == Model::MicroSmart && number > 9999) return Operand::ExtendedDW;
  return operand;
}

}  // namespace

std::u16string_view PrefixOf(Operand operand) { return kPrefixes[static_cast<std::size_t>(operand)]; }

int CheckAddress(int model, std::u16string_view text, int& dataType, int& access, IdecAddress& address) {
  Parsed parsed;
  if (const int code = Parse(text, parsed); code != kAddressValid) return code;
  const Row& row = kRows[static_cast<std::size_t>(parsed.operand)];
  if (row.numbers[0].syntax && row.numbers[1].syntax) return kAddressSyntaxError;  // S, O, OW
  if (model < 0 || model >= kModelCount) return kAddressNotSupportedByModel;
  const Numbers& numbers = row.numbers[static_cast<std::size_t>(model)];
  if (numbers.syntax) return kAddressSyntaxError;
  if (numbers.a.lo < 0) return kAddressNotSupportedByModel;
  if (HasBitDigit(parsed.operand) && parsed.number % 10 > 7) return kAddressOutOfRange;
  if (!InSpan(numbers.a, parsed.number) && !InSpan(numbers.b, parsed.number)) return kAddressOutOfRange;

  address.model = static_cast<Model>(model);
  address.operand = parsed.operand;
  address.number = static_cast<std::uint16_t>(parsed.number);
  address.bit = parsed.dot >= 0 ? static_cast<std::uint8_t>(parsed.dot) : kNoBit;
  address.readOperand = ReadOperandOf(address.model, parsed.operand, parsed.number);
  const bool bitForm = parsed.operand == Operand::L && address.bit != kNoBit;
  const int type = dataType < 0 ? DefaultType(row.types, bitForm) : dataType;
  if (!TypeAllowed(row.types, address.model, bitForm, type)) return kAddressBadDataType;
  if (const int code = CheckRules(address, type); code != kAddressValid) return code;
  if (access > 0 && !row.writable) return kAddressReadOnly;
  dataType = type;
  access = access < 0 ? (row.writable ? 1 : 0) : access;
  address.dataType = dataType;
  address.access = access;
  return kAddressValid;
}

std::u16string NormalForm(const IdecAddress& address) {
  std::u16string text(PrefixOf(address.operand));
  for (const char c : std::to_string(address.number)) text.push_back(static_cast<char16_t>(c));
  if (address.bit != kNoBit) {
    text.push_back(u'.');
    for (const char c : std::to_string(address.bit)) text.push_back(static_cast<char16_t>(c));
  }
  return text;
}

}  // namespace nx::idec
