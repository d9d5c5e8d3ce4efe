#include "drivers/protocols/opto22_engine/commands.h"

#include <cstdio>

namespace nx::protocols::opto22_engine {
namespace {

constexpr char kEnd = '\r';

std::string Number(std::int64_t value) { return std::to_string(value); }

// The text's length with its closing zero (least significant byte first), the text and the zero.
std::string StringTail(std::string_view text) {
  const std::string_view sent = text.substr(0, kMaxStringBytes);
  const auto length = static_cast<std::uint32_t>(sent.size() + 1);
  std::string tail;
  for (int i = 0; i < 4; ++i) tail.push_back(static_cast<char>(length >> (8 * i) & 0xFF));
  tail.append(sent);
  tail.push_back('\0');
  return tail;
}

}  // namespace

std::string BatchEcho(int batchNumber) { return "TX.OBJS" + Number(batchNumber); }

std::string BatchReadCommand(int batchNumber, std::span<const std::string> references) {
  std::string command = "0.0 TX.OBJS\r" + Number(batchNumber);
  for (const std::string& reference : references) command += " " + reference;
  return command + kEnd;
}

std::string IntegerBitCommand(std::string_view reference, int bit, bool set) {
  const std::string ref(reference);
  return ref + " @@ " + Number(bit) + (set ? " >MASK OR " : " >MASK NOT AND ") + ref + " @!" + kEnd;
}

std::string TableBitCommand(std::uint32_t element, std::string_view reference, int bit, bool set) {
  return Number(element) + " " + std::string(reference) + " " + Number(bit) +
         (set ? " TableBitSet" : " TableBitClear") + kEnd;
}

std::string IntegerWriteCommand(std::int32_t value, std::string_view reference) {
  return Number(value) + " " + std::string(reference) + " @!" + kEnd;
}

std::string Integer64WriteCommand(std::int32_t high, std::int32_t low, std::string_view reference) {
  return Number(high) + " " + Number(low) + " HiLo32>D " + std::string(reference) + " @!" + kEnd;
}

std::string FloatWriteCommand(double value, std::string_view reference) {
  char number[320];
  std::snprintf(number, sizeof number, "%f", value);
  return std::string(number) + " " + std::string(reference) + " @!" + kEnd;
}

std::string StringWriteCommand(std::string_view reference, std::string_view text) {
  return std::string(reference) + " $#IN" + kEnd + StringTail(text);
}

std::string StringTableWriteCommand(std::uint32_t element, std::string_view reference, std::string_view text) {
  return Number(element) + " " + std::string(reference) + " $TABLE@ $#IN" + kEnd + StringTail(text);
}

std::string TableRangeWriteCommand(std::uint32_t first, std::uint32_t last, std::string_view reference,
                                   std::span<const std::uint8_t> raw) {
  std::string command =
      Number(std::int64_t{last} + 1) + " " + Number(first) + " " + std::string(reference) + " TRange!" + kEnd;
  command.append(raw.begin(), raw.end());
  return command + kEnd;
}

std::string PowerUpClearCommand() { return std::string("A") + kEnd; }

}  // namespace nx::protocols::opto22_engine
