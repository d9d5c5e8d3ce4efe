#include "drivers/protocols/toshiba/frames.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace nx::toshiba {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

Text Decimal(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*u", digits, value);
  return text;
}

void PutHex(Text& text, unsigned value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text.push_back(kHex[(value >> shift) & 0xF]);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<unsigned> HexAt(std::string_view text, std::size_t at, std::size_t digits) {
  if (text.size() < at + digits) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<unsigned>(digit);
  }
  return value;
}

Text HeaderOf(const Header& header, int station) {
  Text text = "(";
  if (header.a) text.push_back('A');
  text += Decimal(static_cast<unsigned>(station), header.stationDigits);
  return text;
}

const char* NameOf(Register r) {
  static constexpr const char* kNames[] = {"C", "T",  "D", "F",  "W", "X",  "XW", "Y", "YW",
                                           "R", "RW", "S", "SW", "L", "LW", "Z",  "ZW"};
  return kNames[static_cast<std::size_t>(r)];
}

// The register's name in a read: bit registers by their word.
Text ReadNameOf(const Dialect& dialect, Register r) {
  switch (r) {
    case Register::D:
      return dialect.ex ? "" : "D";
    case Register::X:
    case Register::Y:
    case Register::R:
    case Register::S:
    case Register::L:
      return Text(NameOf(r)) + "W";
    case Register::Z:
      return dialect.ex ? "ZW" : "W";
    default:
      return NameOf(r);
  }
}

int ReadWidthOf(const Dialect& dialect, Register r) {
  if (!dialect.ex) return 4;
  switch (r) {
    case Register::D:
      return 4;
    case Register::T:
    case Register::F:
    case Register::W:
    case Register::S:
    case Register::SW:
    case Register::L:
    case Register::LW:
      return 3;
    default:
      return 2;
  }
}

// The EX series' narrow write fields; F, W, S, SW, L and LW keep the T series' form.
bool NarrowOnEx(Register r) {
  switch (r) {
    case Register::F:
    case Register::W:
    case Register::S:
    case Register::SW:
    case Register::L:
    case Register::LW:
      return false;
    default:
      return true;
  }
}

}  // namespace

bool IsBitRegister(Register r) {
  switch (r) {
    case Register::X:
    case Register::Y:
    case Register::R:
    case Register::S:
    case Register::L:
    case Register::Z:
      return true;
    default:
      return false;
  }
}

std::uint8_t SumOf(std::string_view text) {
  std::uint8_t sum = 0;
  for (const char c : text) sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(c));
  return sum;
}

Text WithTrailer(Text body) {
  body.push_back('&');
  PutHex(body, SumOf(body), 2);
  body += ")\r";
  return body;
}

Text ReadRequest(const Dialect& dialect, int station, Register r, std::uint16_t start, std::uint16_t count) {
  Text text = HeaderOf(dialect.read, station) + "DR" + ReadNameOf(dialect, r) + Decimal(start, ReadWidthOf(dialect, r));
  text += "," + Decimal(count, 2);
  return WithTrailer(std::move(text));
}

Text WriteHead(const Dialect& dialect, int station, Register r, std::uint16_t number, std::uint8_t bit) {
  const bool narrow = dialect.ex && NarrowOnEx(r);
  Text text = HeaderOf(dialect.write, station) + "DW";
  if (!(narrow && r == Register::D)) text += NameOf(r);
  if (IsBitRegister(r)) {
    text += Decimal(number, narrow ? 2 : 3);
    text.push_back(kHex[bit & 0xF]);
    return text;
  }
  int width = 4;
  if (narrow) width = r == Register::C || r == Register::T ? 3 : r == Register::D ? 4 : 2;
  return text + Decimal(number, width);
}

Text WriteData(const Dialect& dialect, WriteForm form, std::span<const std::uint16_t> words) {
  Text text = ",";
  text += form == WriteForm::String ? Decimal(static_cast<unsigned>(words.size()), 2) : std::to_string(words.size());
  for (const std::uint16_t word : words) {
    text.push_back(',');
    PutHex(text, word, 4);
  }
  if (form == WriteForm::CounterOrTimer && !dialect.ex) text += ",00";
  return text;
}

Text WriteRequest(const Dialect& dialect, int station, Register r, std::uint16_t number, std::uint8_t bit,
                  WriteForm form, std::span<const std::uint16_t> words) {
  return WithTrailer(WriteHead(dialect, station, r, number, bit) + WriteData(dialect, form, words));
}

std::array<std::uint16_t, 2> SplitLong(const Dialect& dialect, std::uint32_t value) {
  const auto low = static_cast<std::uint16_t>(value & 0xFFFF);
  const auto high = static_cast<std::uint16_t>(value >> 16);
  if (dialect.ex) return {high, low};
  return {low, high};
}

std::uint32_t JoinLong(const Dialect& dialect, std::uint16_t first, std::uint16_t second) {
  if (dialect.ex) return static_cast<std::uint32_t>(first) << 16 | second;
  return static_cast<std::uint32_t>(second) << 16 | first;
}

float FloatOfBits(std::uint32_t bits) {
  const std::uint32_t exponent = bits >> 23 & 0xFF;
  if (exponent == 0 || exponent == 0xFF) return 0.0F;
  return std::bit_cast<float>(bits);
}

std::vector<std::uint16_t> StringWords(std::string_view text, std::size_t maxBytes, bool lowFirst) {
  std::size_t bytes = text.size() + 2 - text.size() % 2;
  bytes = std::min(bytes, maxBytes - maxBytes % 2);
  std::vector<std::uint16_t> words;
  words.reserve(bytes / 2);
  const auto at = [&](std::size_t i) -> std::uint16_t {
    return i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
  };
  for (std::size_t i = 0; i < bytes; i += 2) {
    const std::uint16_t first = at(i);
    const std::uint16_t second = at(i + 1);
    words.push_back(lowFirst ? static_cast<std::uint16_t>(second << 8 | first)
                             : static_cast<std::uint16_t>(first << 8 | second));
  }
  return words;
}

std::vector<std::uint8_t> StringBytes(std::span<const std::uint16_t> words, bool lowFirst) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(words.size() * 2);
  for (const std::uint16_t word : words) {
    const auto low = static_cast<std::uint8_t>(word & 0xFF);
    const auto high = static_cast<std::uint8_t>(word >> 8);
    bytes.push_back(lowFirst ? low : high);
    bytes.push_back(lowFirst ? high : low);
  }
  return bytes;
}

std::optional<std::vector<std::uint16_t>> WordsOf(std::string_view data, std::size_t count) {
  std::vector<std::uint16_t> words;
  words.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto word = HexAt(data, 4 * i, 4);
    if (!word) return std::nullopt;
    words.push_back(static_cast<std::uint16_t>(*word));
  }
  return words;
}

std::optional<std::vector<Element>> ElementsOf(std::string_view data, std::size_t count) {
  const auto values = WordsOf(data, count);
  if (!values || data.size() < ReadDataLength(count, true)) return std::nullopt;
  std::vector<Element> elements;
  elements.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    elements.push_back({.value = (*values)[i], .contact = data[4 * count + 2 * i + 1] == '1'});
  }
  return elements;
}

}  // namespace nx::toshiba
