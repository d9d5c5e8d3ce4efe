#include "drivers/protocols/pccc/plc2_commands.h"

namespace nx::pccc::plc2 {

Answer AnswerCommand(std::uint8_t cmd, std::uint16_t address, std::span<const std::uint8_t> parameters,
                     WordTable& table) {
  Answer answer;
  const std::size_t first = address / 2u;
  if (cmd == kUnprotectedRead) {
    const std::size_t words = parameters.empty() ? 0 : parameters[0] / 2u;
    if (first + words > kTableWords) {
      answer.sts = kStatusRange;
      return answer;
    }
    std::vector<std::uint16_t> read(words);
    table.Read(first, read);
    for (std::uint16_t w : read) {
      answer.data.push_back(static_cast<std::uint8_t>(w & 0xFF));
      answer.data.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return answer;
  }
  if (cmd == kUnprotectedWrite) {
    const std::size_t words = parameters.size() / 2;
    if (first + words > kTableWords) {
      answer.sts = kStatusRange;
      return answer;
    }
    std::vector<std::uint16_t> written(words);
    for (std::size_t i = 0; i < words; ++i) {
      written[i] = static_cast<std::uint16_t>(parameters[2 * i] | (parameters[2 * i + 1] << 8));
    }
    table.Write(first, written);
    return answer;
  }
  answer.sts = kStatusIllegalCommand;
  return answer;
}

}  // namespace nx::pccc::plc2
