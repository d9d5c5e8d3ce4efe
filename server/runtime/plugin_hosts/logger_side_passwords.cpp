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
  static const std::regex reference("&(#x[0-9A-Fa-f]+|#[0-9]+|lt|gt|amp|quot|apos);");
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
  // An element named Password, with or without a namespace prefix, holding text only.
  static const std::regex password("<((?:[A-Za-z_][-.\\w]*:)?Password)(\\s[^<>]*)?>([^<]*)</\\1\\s*>");
  nx::odbc::PasswordProtection protection(keyPath);
  std::string sealed;
  auto last = configuration.cbegin();
  for (std::sregex_iterator it(configuration.begin(), configuration.end(), password), end; it != end; ++it) {
    const std::string text = (*it)[3].str();
    const std::optional<std::string> plain = Unescaped(text);
    if (text.empty() || text.starts_with(kSealedMarker) || !plain.has_value()) continue;
    const std::optional<CString> protectedText = protection.Protect(CString(nx::text::Utf8ToUtf16(*plain).c_str()));
    if (!protectedText.has_value()) return configuration;
    sealed.append(last, (*it)[3].first);
    sealed += nx::text::Utf16ToUtf8(static_cast<const WCHAR*>(*protectedText));
    last = (*it)[3].second;
  }
  sealed.append(last, configuration.cend());
  return sealed;
}

}  // namespace nx::plugins
