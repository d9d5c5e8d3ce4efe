/*
 * Splits UTF-8 text into UTF-16 lines, looks up and edits single lines, and joins them again.
 * Nothing but the lines is stored about sections and keys: lookups and edits first find the
 * section's range and, where a key is concerned, the key's line within it, by scanning afresh. A
 * range or line index is therefore valid only until the next insertion or removal. The line end
 * and byte-order mark seen by Parse are kept beside the lines for Text to put back.
 */
#include "platform/registry/ini_document.h"

#include "platform/text/chars.h"
#include "platform/text/compare.h"
#include "platform/text/utf.h"

namespace nx::registry {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The result is a view into the given text, as are the names, keys and values cut out below; it
// must not be used once the line is changed.
std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && text::IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && text::IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool SameName(std::u16string_view a, std::u16string_view b) { return text::CompareNoCase(a, b) == 0; }

// The section name of a header line, or nothing for any other line.
std::optional<std::u16string_view> HeaderName(std::u16string_view line) {
  // "[ Net ]" gives "Net", and "[]" is a header with an empty name. The closing bracket must be
  // the last character, so "[Net] ; note" is not a header.
  line = Trim(line);
  if (line.size() < 2 || line.front() != u'[' || line.back() != u']') return std::nullopt;
  return Trim(line.substr(1, line.size() - 2));
}

struct KeyLine {
  std::u16string_view key;
  std::u16string_view value;
};

std::optional<KeyLine> ParseKeyLine(std::u16string_view line) {
  const std::u16string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == u';') return std::nullopt;
  // The first '=' splits the line, so a value may contain more of them: "a=b=c" is key "a" with
  // value "b=c".
  const std::size_t equals = trimmed.find(u'=');
  if (equals == std::u16string_view::npos) return std::nullopt;
  return KeyLine{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

std::u16string_view Unquoted(std::u16string_view value) {
  // The size check keeps a lone quote from counting as its own pair. Only one pair is removed, and
  // spaces inside it stay, since trimming came before.
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::u16string KeyLineText(std::u16string_view key, std::u16string_view value) {
  return std::u16string(key) + u"=" + std::u16string(value);
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view utf8) {
  IniDocument document;
  if (utf8.starts_with(kByteOrderMark)) {
    document.m_byteOrderMark = true;
    utf8.remove_prefix(kByteOrderMark.size());
  }
  const std::size_t firstLineEnd = utf8.find('\n');
  // The first line decides the line end for the whole document. A newline at position 0 has no
  // character before it to look at.
  if (firstLineEnd != std::string_view::npos && firstLineEnd > 0 && utf8[firstLineEnd - 1] == '\r') {
    document.m_lineEnd = "\r\n";
  }
  while (!utf8.empty()) {
    // Without a further newline, find gives npos and min turns it into the rest of the text. The
    // min below likewise stops at the end, so "a\n" and "a" both give one line.
    const std::size_t end = std::min(utf8.find('\n'), utf8.size());
    std::string_view line = utf8.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    document.m_lines.push_back(text::Utf8ToUtf16(line));
    utf8.remove_prefix(std::min(end + 1, utf8.size()));
  }
  return document;
}

std::optional<IniDocument::Range> IniDocument::FindSection(std::u16string_view section) const {
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const std::optional<std::u16string_view> name = HeaderName(m_lines[i]);
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < m_lines.size() && !HeaderName(m_lines[end])) ++end;
    // The range is half-open and runs to the next header of any name, or to the end of the lines.
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> IniDocument::FindKey(const Range& range, std::u16string_view key) const {
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    const std::optional<KeyLine> line = ParseKeyLine(m_lines[i]);
    if (line && SameName(line->key, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::u16string> IniDocument::Find(std::u16string_view section, std::u16string_view key) const {
  const std::optional<Range> range = FindSection(section);
  if (!range) return std::nullopt;
  const std::optional<std::size_t> at = FindKey(*range, key);
  if (!at) return std::nullopt;
  // FindKey returns only lines that ParseKeyLine accepts, so parsing the line again yields a
  // value. The copy stays valid through later edits.
  return std::u16string(Unquoted(ParseKeyLine(m_lines[*at])->value));
}

void IniDocument::Set(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  const std::optional<Range> range = FindSection(section);
  if (!range) {
    // Sets the new section off with a blank line, unless the text is empty or already ends in one.
    if (!m_lines.empty() && !Trim(m_lines.back()).empty()) m_lines.emplace_back();
    m_lines.push_back(u"[" + std::u16string(section) + u"]");
    m_lines.push_back(KeyLineText(key, value));
    return;
  }
  if (const std::optional<std::size_t> at = FindKey(*range, key)) {
    // Keeps the key as the file spells it; the rest of the line is written anew, so "Key = 1" set
    // to 2 becomes "Key=2". The new text is built before the assignment frees the line that the
    // key's view points into.
    m_lines[*at] = KeyLineText(ParseKeyLine(m_lines[*at])->key, value);
    return;
  }
  // Goes back over the blank lines that end the section, so that they still separate it from the
  // next one. With the header at 0, "a=1" at 1, a blank line at 2 and end 3, the key goes in at 2.
  // The header itself is never passed.
  std::size_t insertAt = range->end;
  while (insertAt > range->header + 1 && Trim(m_lines[insertAt - 1]).empty()) --insertAt;
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), KeyLineText(key, value));
}

void IniDocument::EraseKey(std::u16string_view section, std::u16string_view key) {
  const std::optional<Range> range = FindSection(section);
  if (!range) return;
  if (const std::optional<std::size_t> at = FindKey(*range, key)) {
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*at));
  }
}

void IniDocument::EraseSection(std::u16string_view section) {
  const std::optional<Range> range = FindSection(section);
  if (!range) return;
  // Takes the header and everything up to the next one, comments and blank lines included.
  m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                m_lines.begin() + static_cast<std::ptrdiff_t>(range->end));
}

std::string IniDocument::Text() const {
  std::string text = m_byteOrderMark ? std::string(kByteOrderMark) : std::string();
  for (const std::u16string& line : m_lines) {
    text += text::Utf16ToUtf8(line);
    // The last line gets a line end too, even if the parsed text had none there.
    text += m_lineEnd;
  }
  return text;
}

}  // namespace nx::registry
