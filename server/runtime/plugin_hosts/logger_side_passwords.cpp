#include "server/runtime/plugin_hosts/logger_side_passwords.h"

#include <algorithm>
#include <optional>
#include <regex>

#include "common/odbc/password_protection.h"
#include "platform/text/utf.h"

namespace nx::plugins {
namespace {

// The sealed form starts with this marker (common/odbc/password_protection.h).
constexpr std::string_view kSealedMarker = "nxpw1:";

// The text of an element's content with the XML character references resolved; nothing
// for a reference this does not know.
std::optional<std::string> Unescaped(const std::string& text) {
  static const std::regex reference("&(#x[0-9A-Fa-f]{1,6}|#[0-9]{1,7}|lt|gt|amp|quot|apos);");
  std::string plain;
  auto last = text.cbegin();
  size_t resolved = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it, ++resolved) {
    plain.append(last, (*it)[0].first);
    const std::string name = (*it)[1].str();
    if (name == "lt") {
      plain += '<';
    } else if (name == "gt") {
      plain += '>';
    } else if (name == "amp") {
      plain += '&';
    } else if (name == "quot") {
      plain += '"';
    } else if (name == "apos") {
      plain += '\'';
    } else {
      const unsigned long code = name[1] == 'x' ? std::stoul(name.substr(2), nullptr, 16) : std::stoul(name.substr(1));
      if (code == 0 || code > 0x10FFFF) return std::nullopt;
      plain += nx::text::Utf16ToUtf8(code > 0xFFFF ? std::u16string{static_cast<char16_t>(0xD7C0 + (code >> 10)),
                                                                    static_cast<char16_t>(0xDC00 | (code & 0x3FF))}
                                                   : std::u16string(1, static_cast<char16_t>(code)));
    }
    last = (*it)[0].second;
  }
  plain.append(last, text.cend());
  if (resolved != static_cast<size_t>(std::count(text.begin(), text.end(), '&'))) return std::nullopt;
  return plain;
}

}  // namespace

std::string SealPlainPasswords(const std::string& configuration, const std::u16string& keyPath) {
  nx::odbc::PasswordProtection protection(keyPath);
  std::string sealed;
  size_t copied = 0;
  // Each element named Password, with or without a namespace prefix, that holds text only.
  for (size_t open = configuration.find('<'); open != std::string::npos; open = configuration.find('<', open + 1)) {
    const size_t nameEnd = configuration.find_first_of(" \t\r\n/>", open + 1);
    if (nameEnd == std::string::npos) break;
    const std::string_view name(configuration.data() + open + 1, nameEnd - open - 1);
    const size_t colon = name.find(':');
    if ((colon == std::string_view::npos ? name : name.substr(colon + 1)) != "Password") continue;
    const size_t tagEnd = configuration.find_first_of("<>", nameEnd);
    if (tagEnd == std::string::npos || configuration[tagEnd] != '>' || configuration[tagEnd - 1] == '/') continue;
    const size_t textEnd = configuration.find('<', tagEnd + 1);
    const std::string closing = "</" + std::string(name);
    if (textEnd == std::string::npos || configuration.compare(textEnd, closing.size(), closing) != 0) continue;
    const size_t after = configuration.find_first_not_of(" \t\r\n", textEnd + closing.size());
    if (after == std::string::npos || configuration[after] != '>') continue;
    const std::string text = configuration.substr(tagEnd + 1, textEnd - tagEnd - 1);
    const std::optional<std::string> plain = Unescaped(text);
    if (text.empty() || text.starts_with(kSealedMarker) || !plain.has_value()) continue;
    const std::optional<CString> protectedText = protection.Protect(CString(nx::text::Utf8ToUtf16(*plain).c_str()));
    if (!protectedText.has_value()) return configuration;
    sealed.append(configuration, copied, tagEnd + 1 - copied);
    sealed += nx::text::Utf16ToUtf8(static_cast<const WCHAR*>(*protectedText));
    copied = textEnd;
  }
  sealed.append(configuration, copied, std::string::npos);
  return sealed;
}

}  // namespace nx::plugins
