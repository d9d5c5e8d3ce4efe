// An ini file's text as lines, changed in place so that everything a change does not
// touch (comments, blank lines, order, line ends) stays as it was.
//
//   [Section]        a section header; the name is trimmed
//   Key = Value      a key; key and value are trimmed, and a value enclosed in a pair of
//                    double or single quotes loses them
//   ; comment        ignored, as is any line without '='
//
// Sections and keys compare without case; the first of equal sections or keys counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nx::registry {

class IniDocument {
 public:
  // A UTF-8 text (a leading byte-order mark is kept and ignored).
  static IniDocument Parse(std::string_view utf8);

  std::optional<std::u16string> Find(std::u16string_view section, std::u16string_view key) const;

  // Replaces the key's line, or adds the key at the end of its section, or adds the
  // section at the end of the text.
  void Set(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  void EraseKey(std::u16string_view section, std::u16string_view key);
  void EraseSection(std::u16string_view section);

  std::string Text() const;

 private:
  struct Range {
    std::size_t header;  // the section's header line
    std::size_t end;     // the line after its last line
  };

  std::optional<Range> FindSection(std::u16string_view section) const;
  std::optional<std::size_t> FindKey(const Range& range, std::u16string_view key) const;

  std::vector<std::u16string> m_lines;
  std::string m_lineEnd = "\n";
  bool m_byteOrderMark = false;
};

}  // namespace nx::registry
