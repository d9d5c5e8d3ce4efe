/*
 * Reads a stream byte by byte into lines, storing a bounded part of each, and converts them to
 * UTF-16.
 */
#include "drivers/adkoyo/common/elemdoc/line_reader.h"

#include "platform/text/ansi.h"

namespace nx::adkoyo {

bool ElementLineReader::Next(std::u16string& line) {
  std::string bytes;
  bool any = false;
  for (int c = m_in.get(); c != std::char_traits<char>::eof(); c = m_in.get()) {
    any = true;
    if (c == '\n') break;
    if (bytes.size() < kMaxLineLength + 1) bytes.push_back(static_cast<char>(c));
  }
  // The LF of an empty line has set any, so only the end gives false.
  if (!any) return false;
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  if (bytes.size() > kMaxLineLength) bytes.resize(kMaxLineLength);
  line = text::AnsiToUtf16(bytes);
  return true;
}

}  // namespace nx::adkoyo
