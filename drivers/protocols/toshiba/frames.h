// The Toshiba computer-link commands in their ASCII form: the data read "DR" and data write
// "DW" requests with their checksum trailer, the data of writes, and the data of read answers
// (words, the present values and contacts of counters and timers, strings, floats).
//
// A request is "(", "A" (not on every model), the station, the command, the register field, the
// data, then "&", the 8-bit sum of every character from "(" through "&" as two upper-case
// hexadecimal digits, ")" and CR. Numbers in the header are decimal, data words four upper-case
// hexadecimal digits. The T and S series use one form; the EX series narrower fields, its own
// header per model and the high word of a 32-bit value first (`Dialect`). Pure code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nx::toshiba {

using Text = std::string;

inline constexpr char kEnd = '\r';
// "&", two checksum digits, ")" and CR.
inline constexpr std::size_t kTrailerLength = 5;

// The registers a frame names. The driver's contacts are their counter or timer, its input and
// output names X and Y, its double-word view RW, its D bits D.
enum class Register : std::uint8_t { C, T, D, F, W, X, XW, Y, YW, R, RW, S, SW, L, LW, Z, ZW };

// Whether the register is a bit register (written with a bit digit, read as its word).
bool IsBitRegister(Register r);

// A header: "(", optionally "A", then the station in `stationDigits` decimal digits.
struct Header {
  bool a = true;
  int stationDigits = 2;
};

// How one model family frames its requests and answers.
struct Dialect {
  bool ex = false;  // the EX series: narrow register fields, high word first, no ",00"
  Header read;
  Header write;
  Header answer;
  std::size_t errorCodeDigits = 4;
};

inline constexpr Dialect kTSeries{.read = {}, .write = {}, .answer = {}};
inline constexpr Dialect kEx100{.ex = true, .read = {}, .write = {}, .answer = {}};
inline constexpr Dialect kEx200{.ex = true,
                                .read = {.a = false, .stationDigits = 1},
                                .write = {.a = true, .stationDigits = 1},
                                .answer = {.a = false, .stationDigits = 1},
                                .errorCodeDigits = 2};
inline constexpr Dialect kEx500{.ex = true,
                                .read = {.a = false, .stationDigits = 1},
                                .write = {.a = false, .stationDigits = 1},
                                .answer = {.a = false, .stationDigits = 1},
                                .errorCodeDigits = 2};

// The 8-bit sum of the characters.
std::uint8_t SumOf(std::string_view text);
// "&", the sum of `body` and the "&" as two hexadecimal digits, ")" and CR appended to `body`.
Text WithTrailer(Text body);

// The read of `count` registers (elements) from `start`: header, "DR", the register field,
// ",%02d" and the trailer.
Text ReadRequest(const Dialect& dialect, int station, Register r, std::uint16_t start, std::uint16_t count);

// The write header and register field, without data or trailer. `bit`: the bit digit of a bit
// register.
Text WriteHead(const Dialect& dialect, int station, Register r, std::uint16_t number, std::uint8_t bit = 0);
// The data of a write of `words`: ",1,%04X" for one, ",2,%04X,%04X" for two (in the order
// given), ",%02d," and the words for a string; with `counterOrTimer` on the T series, ",00"
// after the value.
enum class WriteForm : std::uint8_t { Value, CounterOrTimer, String };
Text WriteData(const Dialect& dialect, WriteForm form, std::span<const std::uint16_t> words);
// The whole write request.
Text WriteRequest(const Dialect& dialect, int station, Register r, std::uint16_t number, std::uint8_t bit,
                  WriteForm form, std::span<const std::uint16_t> words);

// The two registers of a 32-bit value, in the order the dialect sends and reads them.
std::array<std::uint16_t, 2> SplitLong(const Dialect& dialect, std::uint32_t value);
std::uint32_t JoinLong(const Dialect& dialect, std::uint16_t first, std::uint16_t second);
// A float read from its IEEE bits: infinities, NaNs, zeros and denormals read as 0.0.
float FloatOfBits(std::uint32_t bits);

// A string's registers: its 8-bit characters padded with zeros to an even count that leaves
// room for a terminating zero, at most `maxBytes`; in "H" order (`lowFirst`) the first
// character of each pair is its register's low byte.
std::vector<std::uint16_t> StringWords(std::string_view text, std::size_t maxBytes, bool lowFirst);
// The bytes of string registers in buffer order, low byte first in "H" order.
std::vector<std::uint8_t> StringBytes(std::span<const std::uint16_t> words, bool lowFirst);

// `count` registers of four hexadecimal characters each; nothing when a character is no digit
// or the text is shorter.
std::optional<std::vector<std::uint16_t>> WordsOf(std::string_view data, std::size_t count);

// A counter's or timer's element: its present value and contact.
struct Element {
  std::uint16_t value = 0;
  bool contact = false;
};
// `count` elements: the present values as groups of four characters, then the contacts as
// groups of two (on when the second is "1").
std::optional<std::vector<Element>> ElementsOf(std::string_view data, std::size_t count);
// The data characters of a read answer of `count` registers or elements.
inline std::size_t ReadDataLength(std::size_t count, bool elements) { return count * (elements ? 6 : 4); }

}  // namespace nx::toshiba
