// What an AT-command modem says: its result lines, split out of the received bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace nx::tapi {

enum class ModemReply { Ok, Connect, Ring, NoCarrier, Busy, NoAnswer, NoDialTone, Error, Other };

struct ModemResult {
  ModemReply reply = ModemReply::Other;
  DWORD rate = 0;             // "CONNECT <rate>"; 0 when not given
  bool errorControl = false;  // "/ARQ", "/LAPM", "/MNP..."
  bool compression = false;   // "/V42BIS", "/V44", "/MNP5"
};

ModemResult ParseModemReply(std::string_view line);

// Collects received bytes into lines ended by CR or LF; empty lines are skipped. A line
// longer than kLongestLine is cut there.
class ModemLineReader {
 public:
  static constexpr std::size_t kLongestLine = 255;
  void Feed(const BYTE* bytes, std::size_t count);
  // The next complete line, if any.
  std::optional<std::string> Next();
  void Clear();

 private:
  std::string m_pending;
  std::string m_lines;  // complete lines, each ended by '\n'
};

}  // namespace nx::tapi
