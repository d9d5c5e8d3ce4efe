/*
 * Parses the text after the first '@' of an item ID into an optional data type and an optional
 * scan rate. ParseItemSuffix drives a SuffixReader through one element and, after a comma, a
 * second one. Results gather in locals and reach the caller only once the whole suffix is
 * accepted, so a refused suffix changes neither output.
 */
#include "server/project/item_suffix.h"

namespace nx::project {

namespace {

constexpr int kMaxTypeNameLength = 31;

bool IsBlank(WCHAR c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }
bool IsLetter(WCHAR c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

// Reads the suffix text left to right.
class SuffixReader {
 public:
  // Keeps only a reference, so the text must outlive the reader.
  explicit SuffixReader(const CString& text) : m_text(text) {}

  bool AtEnd() const { return m_pos >= m_text.GetLength(); }
  // The 0 at the end is neither letter, digit nor comma, which stops the scanning loops without a
  // bounds check of their own.
  WCHAR Peek() const { return AtEnd() ? 0 : m_text[m_pos]; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(m_text[m_pos])) ++m_pos;
  }
  bool Take(WCHAR c) {
    if (Peek() != c) return false;
    ++m_pos;
    return true;
  }
  // One data type name or one scan rate; false for anything else.
  bool ReadElement(bool& haveType, DATATYPE& type, bool& haveRate, DWORD& rate) {
    if (IsLetter(Peek())) {
      const int start = m_pos;
      while (IsLetter(Peek())) ++m_pos;
      // An earlier type makes a second name fail, so "@Word,Float" is refused.
      if (haveType || m_pos - start > kMaxTypeNameLength) return false;
      type = ParseDataTypeName(m_text.Mid(start, m_pos - start));
      haveType = true;
      return type != DATATYPE_DEFAULT;
    }
    if (IsDigit(Peek())) {
      if (haveRate) return false;
      rate = 0;
      while (IsDigit(Peek())) rate = rate * 10 + static_cast<DWORD>(m_text[m_pos++] - u'0');
      haveRate = true;
      return true;
    }
    return false;
  }

 private:
  const CString& m_text;
  int m_pos = 0;
};

}  // namespace

bool ParseItemSuffix(const WCHAR* itemId, DWORD& rate, DATATYPE& type) {
  const CString id(itemId);
  const int at = id.Find(u'@');
  if (at < 0) return true;
  // The cut comes before parsing, so characters past the limit are never checked.
  CString suffix = id.Mid(at + 1).Left(kMaxItemSuffixLength);
  suffix.MakeUpper();
  SuffixReader reader(suffix);
  bool haveType = false, haveRate = false;
  DATATYPE suffixType = DATATYPE_DEFAULT;
  DWORD suffixRate = 0;
  reader.SkipBlanks();
  if (!reader.ReadElement(haveType, suffixType, haveRate, suffixRate)) return false;
  reader.SkipBlanks();
  if (reader.Take(u',')) {
    reader.SkipBlanks();
    if (!reader.ReadElement(haveType, suffixType, haveRate, suffixRate)) return false;
    reader.SkipBlanks();
  }
  // Leftover text refuses the suffix: in "@500 600" the blank is skipped, no comma follows, and
  // the reader stops at the 6.
  if (!reader.AtEnd()) return false;
  if (haveType) type = suffixType;
  if (haveRate) rate = suffixRate;
  return true;
}

}  // namespace nx::project
