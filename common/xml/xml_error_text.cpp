/*
 * Composes the messages from a line number, a piece of the document and a reason. An open error
 * finds and cleans the document line itself, while a refusal inserts its element name and reason
 * as given.
 */
#include "common/xml/xml_error_text.h"

#include "platform/text/utf.h"

namespace nx::xml {

namespace {

constexpr int kMaxSourceText = 256;

// Line `number` (counted from 1) of the text, without its line end; empty when the text
// has no such line.
std::string_view LineOf(std::string_view text, int number) {
  if (number < 1) return {};
  std::size_t start = 0;
  for (int line = 1; line < number; ++line) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return {};
    start = end + 1;
  }
  const std::size_t end = text.find('\n', start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

CString Cleaned(std::string_view utf8) {
  CString text(nx::text::Utf8ToUtf16(utf8).c_str());
  // Tabs go before the trim, so spaces behind a leading tab are trimmed as well.
  text.Remove(u'\t');
  text.Remove(u'\r');
  text.Remove(u'\n');
  text.TrimLeft(u' ');
  return text;
}

}  // namespace

CString OpenErrorText(const XmlProblem& problem, std::string_view document) {
  CString source = Cleaned(LineOf(document, problem.line));
  // The cut counts cleaned characters; the reason is not cut.
  if (source.GetLength() > kMaxSourceText) source = source.Left(kMaxSourceText) + u"...";
  CString text;
  text.Format(u"Line = %d, Text = %s, Reason = %s", problem.line, source, Cleaned(problem.reason));
  return text;
}

CString RefusalText(int line, std::string_view element, const CString& reason) {
  CString text;
  text.Format(u"Line = %d, Element = %s, Reason = %s", line, CString(nx::text::Utf8ToUtf16(element).c_str()), reason);
  return text;
}

}  // namespace nx::xml
