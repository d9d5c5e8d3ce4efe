#include "drivers/dbsim/sim_common/register_address.h"

#include <algorithm>
#include <limits>

#include "platform/text/chars.h"
#include "platform/text/compare.h"

namespace sim {
namespace {

constexpr int kSyntaxError = 1;
constexpr int kOutOfRange = 5;

// Numbers stop growing just above the 32-bit range, so that a long run of digits can
// neither wrap round to a valid register nor overflow the accumulator.
constexpr std::int64_t kNumberCap = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;

enum class State {
  Start,        // a letter
  Letter,       // the first digit of the register number
  Number,       // digits, '.' or '['
  BitStart,     // the first digit of the bit
  Bit,          // digits
  FirstStart,   // the first digit of the first dimension
  First,        // digits or ']'
  SecondOpen,   // '['
  SecondStart,  // the first digit of the second dimension
  Second,       // digits or ']'
  Closed,       // nothing more
};

bool IsLetter(WCHAR c) {
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
  return c > 0x7F && nx::text::ToUpper(c) != nx::text::ToLower(c);
}

void Accumulate(std::int64_t& value, WCHAR digit) { value = std::min(value * 10 + (digit - u'0'), kNumberCap); }

int Clamped(std::int64_t value) {
  return static_cast<int>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

bool IsAccepting(State state) {
  switch (state) {
    case State::Number:
    case State::Bit:
    case State::First:
    case State::SecondOpen:
    case State::Second:
    case State::Closed:
      return true;
    default:
      return false;
  }
}

struct Numbers {
  std::int64_t number = 0;
  std::int64_t bit = 0;
  std::int64_t first = 0;
  std::int64_t second = 0;
};

// One character in a state: the next state, or nothing for a character the state refuses.
bool Step(State& state, WCHAR c, Numbers& numbers, WCHAR& letter) {
  const bool digit = nx::text::IsDigit(c);
  switch (state) {
    case State::Start:
      if (!IsLetter(c)) return false;
      letter = c;
      state = State::Letter;
      return true;
    case State::Letter:
      if (!digit) return false;
      Accumulate(numbers.number, c);
      state = State::Number;
      return true;
    case State::Number:
      if (digit) {
        Accumulate(numbers.number, c);
      } else if (c == u'.') {
        state = State::BitStart;
      } else if (c == u'[') {
        state = State::FirstStart;
      } else {
        return false;
      }
      return true;
    case State::BitStart:
    case State::Bit:
      if (!digit) return false;
      Accumulate(numbers.bit, c);
      state = State::Bit;
      return true;
    case State::FirstStart:
      if (!digit) return false;
      Accumulate(numbers.first, c);
      state = State::First;
      return true;
    case State::First:
      if (digit) {
        Accumulate(numbers.first, c);
      } else if (c == u']') {
        state = State::SecondOpen;
      } else {
        return false;
      }
      return true;
    case State::SecondOpen:
      if (c != u'[') return false;
      state = State::SecondStart;
      return true;
    case State::SecondStart:
      if (!digit) return false;
      Accumulate(numbers.second, c);
      state = State::Second;
      return true;
    case State::Second:
      if (digit) {
        Accumulate(numbers.second, c);
      } else if (c == u']') {
        state = State::Closed;
      } else {
        return false;
      }
      return true;
    case State::Closed:
      return false;
  }
  return false;
}

}  // namespace

int ParseSimRegister(const CString& text, RegisterAddress& address) {
  address = RegisterAddress{};
  State state = State::Start;
  Numbers numbers;
  for (int i = 0; i < text.GetLength(); ++i) {
    const WCHAR c = text[i];
    if (nx::text::IsSpace(c)) continue;
    if (!Step(state, c, numbers, address.letter)) return kSyntaxError;
  }
  if (!IsAccepting(state)) return kSyntaxError;
  if (numbers.number >= kNumberCap) return kOutOfRange;
  address.number = static_cast<int>(numbers.number);
  if (state == State::Bit) address.bit = Clamped(numbers.bit);

  const bool twoDimensions = state == State::Second || state == State::Closed;
  const bool oneDimension = state == State::First || state == State::SecondOpen;
  if (twoDimensions) {
    address.rows = Clamped(numbers.first);
    address.columns = Clamped(numbers.second);
  } else if (oneDimension) {
    address.rows = 1;
    address.columns = Clamped(numbers.first);
  }
  if (address.IsArray()) {
    address.count = std::int64_t{address.rows} * address.columns;
    if (address.count == 1) {
      address.rows = -1;
      address.columns = -1;
      address.count = 0;
    }
  }
  return 0;
}

CString FormatRegisterAddress(const RegisterAddress& address) {
  CString text;
  if (address.HasBit()) {
    text.Format(u"%c%04d.%02d", address.letter, address.number, address.bit);
  } else if (!address.IsArray()) {
    text.Format(u"%c%04d", address.letter, address.number);
  } else if (address.rows == 1) {
    text.Format(u"%c%04d [%d]", address.letter, address.number, address.columns);
  } else {
    text.Format(u"%c%04d [%d] [%d]", address.letter, address.number, address.rows, address.columns);
  }
  return text;
}

}  // namespace sim
