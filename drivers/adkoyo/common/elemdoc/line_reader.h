// The lines of an element documentation or program export file, read in text mode: a CR before
// the LF is dropped, a last line without its LF still counts, and a line longer than
// kMaxLineLength characters keeps its first ones while the rest up to its end is skipped. The
// bytes are the 8-bit code page of the programming software.
#pragma once

#include <istream>
#include <string>

namespace nx::adkoyo {

inline constexpr std::size_t kMaxLineLength = 2047;

class ElementLineReader {
 public:
  explicit ElementLineReader(std::istream& in) : m_in(in) {}

  // The next line; false at the end of the file.
  bool Next(std::u16string& line);

 private:
  std::istream& m_in;
};

}  // namespace nx::adkoyo
