/*
 * Cuts the modem's byte stream into text lines and sorts each line into a reply code. The reader
 * keeps unfinished text between calls, so a line may arrive in several pieces, and hands out
 * finished lines oldest first. The parser works on one such line without state: fixed result words
 * must match whole, CONNECT may carry a rate and protocols, and the rest becomes Other.
 */
#include "platform/tapi/modem_reply.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace nx::tapi {
namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  // toupper is undefined for negative values, which bytes above 0x7F would give through a signed
  // char.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

// "CONNECT 9600/ARQ/V42BIS": the rate and the protocols after it.
ModemResult ParseConnect(std::string_view rest) {
  ModemResult result{ModemReply::Connect};
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  DWORD rate = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), rate);
  // Without leading digits, from_chars fails with end at the start, so the rate stays 0 and the
  // tags are still searched. "9600/ARQ/V42BIS" gives rate 9600, and "/ARQ/V42BIS" sets both flags.
  if (error == std::errc()) result.rate = rate;
  const std::string_view protocols(end, static_cast<std::size_t>(rest.data() + rest.size() - end));
  const auto has = [&](std::string_view tag) { return protocols.find(tag) != std::string_view::npos; };
  result.errorControl = has("ARQ") || has("LAPM") || has("MNP");
  result.compression = has("V42BIS") || has("V44") || has("MNP5");
  return result;
}

}  // namespace

ModemResult ParseModemReply(std::string_view line) {
  const std::string text = Upper(line);
  struct Word {
    std::string_view text;
    ModemReply reply;
  };
  static constexpr Word kWords[] = {
      {"OK", ModemReply::Ok},
      {"RING", ModemReply::Ring},
      {"NO CARRIER", ModemReply::NoCarrier},
      {"BUSY", ModemReply::Busy},
      {"NO ANSWER", ModemReply::NoAnswer},
      {"NO DIALTONE", ModemReply::NoDialTone},
      {"NO DIAL TONE", ModemReply::NoDialTone},
      {"ERROR", ModemReply::Error},
  };
  for (const Word& word : kWords) {
    if (text == word.text) return ModemResult{word.reply};
  }
  constexpr std::string_view kConnect = "CONNECT";
  if (text.starts_with(kConnect)) {
    const std::string_view rest = std::string_view(text).substr(kConnect.size());
    // Text such as CONNECTED falls through to Other.
    if (rest.empty() || rest.front() == ' ') return ParseConnect(rest);
  }
  return ModemResult{ModemReply::Other};
}

void ModemLineReader::Feed(const BYTE* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (c == '\r' || c == '\n') {
      // For CR LF, CR finishes the line and LF finds nothing pending.
      if (!m_pending.empty()) m_lines += m_pending + '\n';
      m_pending.clear();
    } else if (m_pending.size() < kLongestLine) {
      m_pending += c;
    }
  }
}

std::optional<std::string> ModemLineReader::Next() {
  const std::size_t end = m_lines.find('\n');
  if (end == std::string::npos) return std::nullopt;
  std::string line = m_lines.substr(0, end);
  m_lines.erase(0, end + 1);
  return line;
}

void ModemLineReader::Clear() {
  m_pending.clear();
  m_lines.clear();
}

}  // namespace nx::tapi
