/*
 * Formats the Host Link word commands as text, leaving the "@", unit, checksum and ending to
 * HostLinkFrame, and converts read answers into bytes. The same area code must be used for the
 * read, the expected character count and the conversion, since completion flags take one character
 * and words four.
 */
#include "drivers/protocols/omron/hostlink_commands.h"

#include "drivers/protocols/omron/hostlink_frame.h"

namespace nx::omron {
namespace {

constexpr std::size_t kWordCharacters = 4;

std::string Decimal4(unsigned value) {
  std::string text(4, '0');
  // Fills from the last digit backwards, so 12 becomes "0012" and only the last four digits of a
  // larger number remain.
  for (std::size_t i = 4; i-- > 0; value /= 10) text[i] = static_cast<char>('0' + value % 10);
  return text;
}

}  // namespace

std::string HostLinkReadFrame(unsigned unit, char areaCode, unsigned firstWord, unsigned count) {
  return HostLinkFrame(unit, std::string("R") + areaCode + Decimal4(firstWord) + Decimal4(count));
}

std::string HostLinkWriteFrame(unsigned unit, char areaCode, unsigned word, std::string_view data) {
  std::string text = std::string("W") + areaCode + Decimal4(word);
  text += data;
  return HostLinkFrame(unit, text);
}

std::string HostLinkMonitorModeFrame(unsigned unit) { return HostLinkFrame(unit, "SC02"); }

std::size_t HostLinkReadCharacters(char areaCode, unsigned count) {
  return areaCode == kCompletionFlagArea ? count : std::size_t{count} * kWordCharacters;
}

bool HostLinkWordData(char areaCode, std::string_view data, std::vector<std::uint8_t>& bytes) {
  if (areaCode == kCompletionFlagArea) {
    bytes.clear();
    for (const char c : data) {
      bytes.push_back(0);
      bytes.push_back(c == '1' ? 1 : 0);
    }
    return true;
  }
  // HexToBytes alone would accept half a word such as "12". After a false result `bytes` may hold
  // old or partial content.
  return data.size() % kWordCharacters == 0 && HexToBytes(data, bytes);
}

}  // namespace nx::omron
