/*
 * Turns the text of a value function address into checked parameters and writes such parameters
 * back as one canonical text. ParseSimFunction finds the name and the rate, then the parser for
 * that kind goes on from the position after the rate's ','. Numeric parameters are first cut out
 * as runs of characters and then read as numbers, and a Default type is settled from what was
 * read. FormatSimFunction needs that settled type to choose signed, unsigned or decimal output. No
 * state is kept between calls.
 */
#include "drivers/dbsim/sim_common/function_address.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "platform/text/chars.h"
#include "platform/text/numbers.h"

namespace nx::dbsim {
namespace {

constexpr std::int32_t kMinRate = 10;
constexpr std::int32_t kMaxSineRate = 1000;
constexpr double kMinFrequency = 0.001;
constexpr double kMaxFrequency = 5;
// A decimal number is read from at most this many characters.
constexpr std::size_t kMaxDecimalCharacters = 255;

std::u16string_view ViewOf(const CString& text) {
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}

// A run of a parameter's characters up to its terminator.
struct Run {
  CString text;
  bool decimal = false;  // holds a '.'
};

// The defaults fit signed limits. The rate and the phase switch both marks off, the frequency only
// the '-'.
struct RunRules {
  bool allowDot = true;
  bool allowDash = true;
};

// Blanks and digits, at most one '.' and one '-' where allowed, ended by `terminator`;
// moves `pos` past the terminator. Nothing when another character ends the run.
std::optional<Run> ScanRun(const CString& text, int& pos, WCHAR terminator, RunRules rules) {
  bool dot = false;
  bool dash = false;
  int i = pos;
  for (; i < text.GetLength(); ++i) {
    const WCHAR c = text[i];
    // Blanks pass anywhere in the run, not just at its ends, and stay in its text for the number
    // parser.
    if (nx::text::IsSpace(c) || nx::text::IsDigit(c)) continue;
    // A second '.' reaches the break below, so "1.2.3," stops at the second dot and fails the
    // terminator test.
    if (c == u'.' && rules.allowDot && !dot) {
      dot = true;
      continue;
    }
    if (c == u'-' && rules.allowDash && !dash) {
      dash = true;
      continue;
    }
    break;
  }
  // The length test comes first because the loop may have run off the end of the text. `pos` is
  // still unchanged here, so a failed scan moves nothing.
  if (i >= text.GetLength() || text[i] != terminator) return std::nullopt;
  // Scanning " 0, 10)" from 0 for ',' gives the text " 0" and moves `pos` to 3, the blank before
  // 10.
  Run run{text.Mid(pos, i - pos), dot};
  pos = i + 1;
  return run;
}

double DecimalValue(const CString& text) {
  return nx::text::ParseDouble(ViewOf(text).substr(0, kMaxDecimalCharacters)).value;
}

// A 64-bit decimal integer: leading blanks, a sign, digits; saturated at the limits.
std::int64_t Integer64Value(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && nx::text::IsSpace(text[i])) ++i;
  bool negative = false;
  // Either sign is stepped over, but only '-' makes the result negative.
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  constexpr std::uint64_t kLimit = std::uint64_t{std::numeric_limits<std::int64_t>::max()};
  std::uint64_t magnitude = 0;
  for (; i < text.size() && nx::text::IsDigit(text[i]); ++i) {
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - u'0');
    if (magnitude > kLimit)
      return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  }
  return negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

// A limit, start, end or increment: decimal text as a double; otherwise a 32-bit integer,
// or for DWord the low 32 bits of a 64-bit integer, unsigned.
double NumberValue(const Run& run, int type) {
  // The '.' decides before the type does. A decimal limit on an integer type is still read here,
  // and CheckLimitType refuses it afterwards.
  if (run.decimal) return DecimalValue(run.text);
  // "4294967295" keeps its value this way, which a signed 32-bit integer could not hold; "-1"
  // wraps to the same number.
  if (type == DATATYPE_DWORD) return static_cast<std::uint32_t>(Integer64Value(ViewOf(run.text)));
  return nx::text::ParseLong(ViewOf(run.text)).value;
}

struct IntegerRange {
  double low;
  double high;
};

// Types without an entry, such as String and Boolean, give nothing, which CheckLimitType reports
// as a bad data type. A double holds each of these bounds exactly, so comparisons at the edges are
// exact.
std::optional<IntegerRange> RangeOf(int type) {
  switch (type) {
    case DATATYPE_CHAR:
      return IntegerRange{-128, 127};
    case DATATYPE_BYTE:
      return IntegerRange{0, 255};
    case DATATYPE_SHORT:
      return IntegerRange{-32768, 32767};
    case DATATYPE_WORD:
      return IntegerRange{0, 65535};
    case DATATYPE_LONG:
      return IntegerRange{-2147483648.0, 2147483647.0};
    case DATATYPE_DWORD:
      return IntegerRange{0, 4294967295.0};
    default:
      return std::nullopt;
  }
}

// RANDOM and RAMP: Default becomes Float for decimal limits, else Long; integer types take
// limits inside their range without a decimal point; Float and Double take any.
int CheckLimitType(int& type, bool decimal, double first, double second) {
  // Settled before the range test, so a Default that becomes Long is held to the Long range as
  // well.
  if (type == DATATYPE_DEFAULT) type = decimal ? DATATYPE_FLOAT : DATATYPE_LONG;
  if (type == DATATYPE_FLOAT || type == DATATYPE_DOUBLE) return kAddressValid;
  const auto range = RangeOf(type);
  // A decimal point is enough to refuse an integer type: Word with limits "0" and "10.0" fails
  // although 10 would fit.
  if (!range || decimal) return kAddressBadDataType;
  const auto inside = [&](double value) { return value >= range->low && value <= range->high; };
  return inside(first) && inside(second) ? kAddressValid : kAddressBadDataType;
}

// The name is what stands before the '(' up to its first blank, in either case: "ramp (" and
// "RAMP(" both match. A leading blank leaves an empty name, which matches nothing.
std::optional<FunctionKind> KindOf(const CString& text, int open) {
  CString name = text.Left(open);
  for (int i = 0; i < name.GetLength(); ++i) {
    if (nx::text::IsSpace(name[i])) {
      name = name.Left(i);
      break;
    }
  }
  if (name.CompareNoCase(u"RANDOM") == 0) return kFunctionRandom;
  if (name.CompareNoCase(u"RAMP") == 0) return kFunctionRamp;
  if (name.CompareNoCase(u"USER") == 0) return kFunctionUser;
  if (name.CompareNoCase(u"SINE") == 0) return kFunctionSine;
  return std::nullopt;
}

// The rate: blanks and digits up to the first ','; at least 10 ms. Moves `pos` past the ','.
std::optional<std::int32_t> ScanRate(const CString& text, int& pos) {
  // A '.' or '-' ends the run before its ',', so such a rate is a syntax error, whereas a plain
  // number that is too small, such as 5, is raised to 10.
  const auto run = ScanRun(text, pos, u',', RunRules{.allowDot = false, .allowDash = false});
  if (!run) return std::nullopt;
  const std::int32_t rate = nx::text::ParseLong(ViewOf(run->text)).value;
  return rate < kMinRate ? kMinRate : rate;
}

int ParseRandom(const CString& text, int pos, int& type, SimFunctionParams& function) {
  const auto low = ScanRun(text, pos, u',', {});
  if (!low) return kAddressSyntaxError;
  const auto high = ScanRun(text, pos, u')', {});
  if (!high) return kAddressSyntaxError;
  // A Default type is not settled yet at this point, so text without a '.' is read as a signed
  // 32-bit integer.
  function.low = NumberValue(*low, type);
  function.high = NumberValue(*high, type);
  // The negated comparison also refuses a NaN limit. Equal limits are out of range too.
  if (!(function.high > function.low)) return kAddressOutOfRange;
  return CheckLimitType(type, low->decimal || high->decimal, function.low, function.high);
}

int ParseRamp(const CString& text, int pos, int& type, SimFunctionParams& function) {
  const auto start = ScanRun(text, pos, u',', {});
  if (!start) return kAddressSyntaxError;
  const auto end = ScanRun(text, pos, u',', {});
  if (!end) return kAddressSyntaxError;
  function.low = NumberValue(*start, type);
  function.high = NumberValue(*end, type);
  // Tested before the increment is scanned, so "RAMP (100, 10, 0, x)" is reported as out of range
  // and not as a syntax error.
  if (!(function.high > function.low)) return kAddressOutOfRange;
  const auto increment = ScanRun(text, pos, u')', {});
  if (!increment) return kAddressSyntaxError;
  function.increment = NumberValue(*increment, type);
  // A '.' in the increment counts like one in a limit: "0, 10, 0.5" makes a Default tag Float.
  // Only the two limits go on to the range test.
  const bool decimal = start->decimal || end->decimal || increment->decimal;
  return CheckLimitType(type, decimal, function.low, function.high);
}

int ParseSine(const CString& text, int pos, int& type, SimFunctionParams& function) {
  const auto low = ScanRun(text, pos, u',', {});
  if (!low) return kAddressSyntaxError;
  const auto high = ScanRun(text, pos, u',', {});
  if (!high) return kAddressSyntaxError;
  // The limits are read as doubles whatever the type is, since only Float and Double are accepted
  // at the end.
  function.low = DecimalValue(low->text);
  function.high = DecimalValue(high->text);
  if (!(function.high > function.low)) return kAddressOutOfRange;
  const auto frequency = ScanRun(text, pos, u',', RunRules{.allowDot = true, .allowDash = false});
  if (!frequency) return kAddressSyntaxError;
  function.frequency = DecimalValue(frequency->text);
  // Both bounds are allowed values. A frequency outside them gets the syntax code, unlike limits
  // in the wrong order, and NaN is refused as well.
  if (!(function.frequency >= kMinFrequency && function.frequency <= kMaxFrequency)) return kAddressSyntaxError;
  const auto phase = ScanRun(text, pos, u')', RunRules{.allowDot = false, .allowDash = false});
  if (!phase) return kAddressSyntaxError;
  // Whole degrees; a negative phase has already failed the scan, which takes no '-'.
  function.phase = nx::text::ParseLong(ViewOf(phase->text)).value;
  if (type == DATATYPE_DEFAULT) type = DATATYPE_FLOAT;
  return type == DATATYPE_FLOAT || type == DATATYPE_DOUBLE ? kAddressValid : kAddressBadDataType;
}

// How a USER value reads: as a number (digits, at most one '.' and one '-') or as text.
struct ValueClass {
  bool text = false;
  bool decimal = false;
};

// Unlike ScanRun this accepts no blanks, so "1 2" is text. An empty value has no character that
// could make it text and counts as a whole number.
ValueClass Classify(const CString& value) {
  bool dot = false;
  bool dash = false;
  for (int i = 0; i < value.GetLength(); ++i) {
    const WCHAR c = value[i];
    if (nx::text::IsDigit(c)) continue;
    if (c == u'.' && !dot) {
      dot = true;
      continue;
    }
    if (c == u'-' && !dash) {
      dash = true;
      continue;
    }
    return ValueClass{.text = true};
  }
  return ValueClass{.text = false, .decimal = dot};
}

// DATATYPE_DEFAULT needs no case, because ParseUser has replaced it before it asks.
bool IsUserType(int type) {
  switch (type) {
    case DATATYPE_STRING:
    case DATATYPE_BOOLEAN:
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
    case DATATYPE_DOUBLE:
      return true;
    default:
      return false;
  }
}

// Values after the rate, each ended by a ',' not preceded by '\' or by a ')' that ends the
// address; the list ends with that ')' or with a ',' that ends the address.
int ParseUser(const CString& text, int pos, int& type, SimFunctionParams& function) {
  const int length = text.GetLength();
  bool anyText = false;
  bool decimal = false;
  while (pos < length) {
    while (pos < length && nx::text::IsSpace(text[pos])) ++pos;
    // Blanks before a value have been skipped by now; blanks after it stay part of the value.
    int end = pos;
    for (; end < length; ++end) {
      const WCHAR c = text[end];
      // The backslash stays in the stored value: FormatUser can write it back unchanged, and
      // CSimUser turns "\," into "," for its own list.
      if (c == u',' && (end == 0 || text[end - 1] != u'\\')) break;
      // A ')' further in belongs to the value: "USER (500,f(x),b)" gives "f(x)" and "b".
      if (c == u')' && end == length - 1) break;
    }
    if (end >= length) return kAddressSyntaxError;
    const CString value = text.Mid(pos, end - pos);
    const ValueClass kind = Classify(value);
    anyText = anyText || kind.text;
    decimal = decimal || kind.decimal;
    function.userValues.push_back(value);
    if (end == length - 1) break;  // the closing ')', or a ',' that ends the address
    pos = end + 1;
  }
  // One text value outweighs the numbers: "1,on" gives String, "1,2.5" Float and "1,2" Long. A
  // type other than Default is kept whatever the values look like.
  if (type == DATATYPE_DEFAULT) type = anyText ? DATATYPE_STRING : decimal ? DATATYPE_FLOAT : DATATYPE_LONG;
  return IsUserType(type) ? kAddressValid : kAddressBadDataType;
}

int AsInteger(double value) {
  const double truncated = std::trunc(value);
  if (!(truncated >= std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (truncated > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(truncated);
}

// Works like AsInteger with 0 as the lower end, so -5 and NaN both give 0.
DWORD AsUnsigned(double value) {
  const double truncated = std::trunc(value);
  if (!(truncated >= 0)) return 0;
  if (truncated > std::numeric_limits<DWORD>::max()) return std::numeric_limits<DWORD>::max();
  return static_cast<DWORD>(truncated);
}

enum class NumberForm { Signed, Unsigned, Real };

// DWord needs a form of its own: AsInteger would turn 4294967295 into 2147483647.
NumberForm FormOf(int type) {
  if (type == DATATYPE_DWORD) return NumberForm::Unsigned;
  if (type == DATATYPE_FLOAT || type == DATATYPE_DOUBLE) return NumberForm::Real;
  return NumberForm::Signed;
}

// Limits 0 and 10 at rate 100 give "RANDOM (100, 0, 10)" for Long and "RANDOM (100, 0.000000,
// 10.000000)" for Float, so the same type must be passed each time to get the same text.
CString FormatRandom(const SimFunctionParams& f, int type) {
  CString text;
  switch (FormOf(type)) {
    case NumberForm::Signed:
      text.Format(u"RANDOM (%d, %d, %d)", f.rate, AsInteger(f.low), AsInteger(f.high));
      break;
    case NumberForm::Unsigned:
      text.Format(u"RANDOM (%d, %lu, %lu)", f.rate, AsUnsigned(f.low), AsUnsigned(f.high));
      break;
    case NumberForm::Real:
      text.Format(u"RANDOM (%d, %lf, %lf)", f.rate, f.low, f.high);
      break;
  }
  return text;
}

CString FormatRamp(const SimFunctionParams& f, int type) {
  CString text;
  switch (FormOf(type)) {
    case NumberForm::Signed:
      text.Format(u"RAMP (%d, %d, %d, %d)", f.rate, AsInteger(f.low), AsInteger(f.high), AsInteger(f.increment));
      break;
    case NumberForm::Unsigned:
      text.Format(u"RAMP (%d, %lu, %lu, %lu)", f.rate, AsUnsigned(f.low), AsUnsigned(f.high), AsUnsigned(f.increment));
      break;
    case NumberForm::Real:
      text.Format(u"RAMP (%d, %lf, %lf, %lf)", f.rate, f.low, f.high, f.increment);
      break;
  }
  return text;
}

// An empty list is written "USER (rate,)": without the ',' the text would not check again.
CString FormatUser(const SimFunctionParams& f) {
  CString text;
  text.Format(u"USER (%d", f.rate);
  // Values go out as they were stored, escapes included, so parsing the result splits it at the
  // same commas.
  for (const CString& value : f.userValues) text.AppendFormat(u",%s", value);
  if (f.userValues.empty()) text += u',';
  text += u')';
  return text;
}

}  // namespace

int ParseSimFunction(const CString& text, CSimAddress& address, int& type) {
  const int open = text.Find(u'(');
  if (open < 0) return kAddressSyntaxError;
  const auto kind = KindOf(text, open);
  if (!kind) return kAddressSyntaxError;
  int pos = open + 1;
  auto rate = ScanRate(text, pos);
  if (!rate) return kAddressSyntaxError;
  SimFunctionParams function;
  function.kind = *kind;
  // Only the sine has an upper limit: a rate of 5000 becomes 1000 there, while RAMP keeps 5000.
  function.rate = *kind == kFunctionSine && *rate > kMaxSineRate ? kMaxSineRate : *rate;
  int code = kAddressSyntaxError;
  switch (*kind) {
    case kFunctionRandom:
      code = ParseRandom(text, pos, type, function);
      break;
    case kFunctionRamp:
      code = ParseRamp(text, pos, type, function);
      break;
    case kFunctionSine:
      code = ParseSine(text, pos, type, function);
      break;
    case kFunctionUser:
      code = ParseUser(text, pos, type, function);
      break;
    case kFunctionNone:
      break;
  }
  // `address` is written only after this test, so a refused text leaves it as it was.
  if (code != kAddressValid) return code;
  address.kind = kAreaFunction;
  address.function = std::move(function);
  return kAddressValid;
}

// SINE ignores the type because ParseSine accepts only Float and Double, which share one form.
// Kind kFunctionNone gives an empty text.
CString FormatSimFunction(const SimFunctionParams& function, int type) {
  CString text;
  switch (function.kind) {
    case kFunctionRandom:
      return FormatRandom(function, type);
    case kFunctionRamp:
      return FormatRamp(function, type);
    case kFunctionUser:
      return FormatUser(function);
    case kFunctionSine:
      text.Format(u"SINE (%d, %lf, %lf, %lf, %d)", function.rate, function.low, function.high, function.frequency,
                  function.phase);
      return text;
    case kFunctionNone:
      break;
  }
  return text;
}

}  // namespace nx::dbsim
