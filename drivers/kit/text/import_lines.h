// The lines of an 8-bit import file (tag exports of programming tools and the like), one after
// another: LF or CR LF ends a line, a line longer than the reader's limit is cut and flagged (its
// rest read and dropped), and a last line without a line end counts as a line. The text is
// Windows-1252; a line's UTF-16 form comes from the platform's conversion.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nx::kit {

struct ImportLine {
  std::string_view bytes;  // without its line end, at most the reader's limit
  bool cut = false;        // the line was longer than the limit

  std::u16string Text() const;
};

class ImportLineReader {
 public:
  // `contents`: the whole file, which must outlive the reader and its lines.
  ImportLineReader(std::string_view contents, std::size_t maxCharacters)
      : m_contents(contents), m_maxCharacters(maxCharacters) {}

  // Nothing at the end of the file.
  std::optional<ImportLine> Next();

  // Where the next line starts, to come back to with Seek (a reader that reads a part of the
  // file again).
  std::size_t Position() const { return m_at; }
  void Seek(std::size_t position) { m_at = position; }
  bool AtEnd() const { return m_at >= m_contents.size(); }

 private:
  std::string_view m_contents;
  std::size_t m_maxCharacters;
  std::size_t m_at = 0;
};

}  // namespace nx::kit
