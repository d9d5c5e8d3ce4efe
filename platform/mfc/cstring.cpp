/*
 * Wraps a std::u16string, m_text, in a string class that takes int indexes and counts and reports
 * "not found" as -1. Lengths and positions count UTF-16 units, so a character outside the basic
 * plane takes two. Text pointers mostly pass through ViewOf, which turns null into empty text, and
 * out-of-range indexes are clamped or ignored before they reach m_text. Direct writing has an
 * order to keep: GetBuffer or GetBufferSetLength, then the writes, then ReleaseBuffer to settle
 * the length.
 */
#include "platform/mfc/cstring.h"

#include <algorithm>

#include "platform/text/ansi.h"
#include "platform/text/chars.h"
#include "platform/text/compare.h"
#include "platform/text/format.h"

namespace {

// The view ends at the first zero unit and borrows the caller's memory, so a method that changes
// m_text while it still needs the argument has to copy it first.
std::u16string_view ViewOf(const WCHAR* text) {
  return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

int IndexOrMinusOne(std::size_t position) { return position == std::u16string::npos ? -1 : static_cast<int>(position); }

// Comparisons may return any magnitude; this narrows them to -1, 0 or 1.
int Sign(int value) { return (value > 0) - (value < 0); }

bool IsWhiteSpace(WCHAR c) { return nx::text::IsSpace(c); }

// A predicate for "one of these units"; a null set holds nothing.
auto OneOf(const WCHAR* targets) {
  // Keeps a view and no copy, so the predicate must not outlive the targets; here it is used up
  // within the trim call.
  return [set = ViewOf(targets)](WCHAR c) { return set.find(c) != std::u16string_view::npos; };
}

template <typename Predicate>
void TrimStart(std::u16string& text, Predicate trimmed) {
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), trimmed));
}

template <typename Predicate>
void TrimEnd(std::u16string& text, Predicate trimmed) {
  // base() of the reverse position points just after the last unit kept: for "ab" and two spaces
  // it is 2, and units 2 and 3 go. If every unit matches it is the beginning, and the text becomes
  // empty.
  text.erase(std::find_if_not(text.rbegin(), text.rend(), trimmed).base(), text.end());
}

}  // namespace

CString::CString(const WCHAR* text) : m_text(ViewOf(text)) {}

CString::CString(const char* ansi) : m_text(ansi != nullptr ? nx::text::AnsiToUtf16(ansi) : std::u16string()) {}

// A negative repeat gives empty text.
CString::CString(WCHAR ch, int repeat) : m_text(static_cast<std::size_t>(std::max(repeat, 0)), ch) {}

// Takes exactly length units, zeros included, so the caller must have that many readable.
CString::CString(const WCHAR* text, int length)
    : m_text(text != nullptr && length > 0 ? std::u16string(text, static_cast<std::size_t>(length))
                                           : std::u16string()) {}

CString& CString::operator=(const WCHAR* text) {
  m_text = ViewOf(text);
  return *this;
}

CString& CString::operator=(const char* ansi) { return *this = CString(ansi); }

CString& CString::operator=(WCHAR ch) {
  m_text.assign(1, ch);
  return *this;
}

CString& CString::operator+=(const CString& text) {
  m_text += text.m_text;
  return *this;
}

CString& CString::operator+=(const WCHAR* text) {
  m_text += ViewOf(text);
  return *this;
}

CString& CString::operator+=(WCHAR ch) {
  m_text += ch;
  return *this;
}

// Returns 0 outside the text, which looks the same as a zero unit stored in it.
WCHAR CString::GetAt(int index) const {
  return index >= 0 && index < GetLength() ? m_text[static_cast<std::size_t>(index)] : 0;
}

void CString::SetAt(int index, WCHAR ch) {
  if (index >= 0 && index < GetLength()) m_text[static_cast<std::size_t>(index)] = ch;
}

// Grows the text with zero units but never shortens it, and GetLength counts them until
// ReleaseBuffer. With "abc", GetBuffer(10) makes the length 10; after writing "hello" and a zero,
// ReleaseBuffer(-1) sets it to 5. The pointer holds only until the text is next reallocated.
WCHAR* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_text.resize(static_cast<std::size_t>(minLength));
  return m_text.data();
}

// Unlike GetBuffer this also cuts a longer text to length.
WCHAR* CString::GetBufferSetLength(int length) {
  m_text.resize(static_cast<std::size_t>(std::max(length, 0)));
  return m_text.data();
}

// A negative newLength measures up to the first zero unit. A larger one than the present length is
// capped, so this call never lengthens the text.
void CString::ReleaseBuffer(int newLength) {
  const std::size_t length = newLength < 0 ? std::u16string_view(m_text.c_str()).size()
                                           : std::min(static_cast<std::size_t>(newLength), m_text.size());
  m_text.resize(length);
}

// The result is complete before m_text is replaced, so an argument may point into this string.
void CString::FormatV(const WCHAR* format, va_list args) { m_text = nx::text::FormatV(format, args); }

void CString::AppendFormatV(const WCHAR* format, va_list args) { m_text += nx::text::FormatV(format, args); }

void CString::FormatArguments(const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::AppendFormatArguments(const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}

// The right end goes first, which leaves fewer units to move when the front is erased.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(WCHAR target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(const WCHAR* targets) { return TrimRight(targets).TrimLeft(targets); }

CString& CString::TrimLeft() {
  TrimStart(m_text, IsWhiteSpace);
  return *this;
}

CString& CString::TrimLeft(WCHAR target) {
  TrimStart(m_text, [target](WCHAR c) { return c == target; });
  return *this;
}

CString& CString::TrimLeft(const WCHAR* targets) {
  TrimStart(m_text, OneOf(targets));
  return *this;
}

CString& CString::TrimRight() {
  TrimEnd(m_text, IsWhiteSpace);
  return *this;
}

CString& CString::TrimRight(WCHAR target) {
  TrimEnd(m_text, [target](WCHAR c) { return c == target; });
  return *this;
}

CString& CString::TrimRight(const WCHAR* targets) {
  TrimEnd(m_text, OneOf(targets));
  return *this;
}

CString& CString::MakeUpper() {
  nx::text::MakeUpper(m_text);
  return *this;
}

CString& CString::MakeLower() {
  nx::text::MakeLower(m_text);
  return *this;
}

// Orders by unit value, without regard to language. This text counts in full, even past a zero
// unit, while other ends at its first.
int CString::Compare(const WCHAR* other) const { return Sign(std::u16string_view(m_text).compare(ViewOf(other))); }

int CString::CompareNoCase(const WCHAR* other) const { return nx::text::CompareNoCase(m_text, ViewOf(other)); }

int CString::Find(WCHAR ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  return IndexOrMinusOne(m_text.find(ch, static_cast<std::size_t>(start)));
}

int CString::Find(const WCHAR* sub, int start) const {
  // Unlike the search for one unit, start may equal the length: an empty sub is found there, so
  // searching "abc" from 3 gives 3.
  if (sub == nullptr || start < 0 || start > GetLength()) return -1;
  return IndexOrMinusOne(m_text.find(sub, static_cast<std::size_t>(start)));
}

int CString::ReverseFind(WCHAR ch) const { return IndexOrMinusOne(m_text.rfind(ch)); }

int CString::FindOneOf(const WCHAR* set) const {
  const std::u16string_view targets = ViewOf(set);
  return targets.empty() ? -1 : IndexOrMinusOne(m_text.find_first_of(targets));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // first is clamped before count, which keeps substr from throwing. For "hello", Mid(3, 10) gives
  // "lo"; Mid(-2, 3) gives "hel", as a negative first does not use up any of count.
  const long long length = GetLength();
  const long long from = std::clamp<long long>(first, 0, length);
  const long long n = std::clamp<long long>(count, 0, length - from);
  return CString(m_text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(n)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
  const int n = std::clamp(count, 0, GetLength());
  return Mid(GetLength() - n, n);
}

CString CString::SpanIncluding(const WCHAR* set) const {
  // When every unit belongs to the set the result is npos, and substr then takes the whole text.
  // An empty set gives empty text.
  const std::size_t end = m_text.find_first_not_of(ViewOf(set));
  return CString(m_text.substr(0, end));
}

CString CString::SpanExcluding(const WCHAR* set) const {
  // With no unit of the set present, or an empty set, the whole text is returned.
  const std::size_t end = m_text.find_first_of(ViewOf(set));
  return CString(m_text.substr(0, end));
}

int CString::Replace(WCHAR oldChar, WCHAR newChar) {
  if (oldChar == newChar) return 0;
  int count = 0;
  for (WCHAR& c : m_text) {
    if (c == oldChar) {
      c = newChar;
      ++count;
    }
  }
  return count;
}

int CString::Replace(const WCHAR* oldText, const WCHAR* newText) {
  const std::u16string from(ViewOf(oldText));  // copies: either may point into this text
  const std::u16string to(ViewOf(newText));
  // An empty search text matches everywhere, and the loop below would never end.
  if (from.empty()) return 0;
  int count = 0;
  // The search goes on after the inserted text, so a replacement that contains the old text is not
  // replaced again: "a" to "aa" turns "aba" into "aabaa" with a count of 2.
  for (std::size_t at = m_text.find(from); at != std::u16string::npos; at = m_text.find(from, at + to.size())) {
    m_text.replace(at, from.size(), to);
    ++count;
  }
  return count;
}

int CString::Remove(WCHAR ch) {
  const auto removed = std::erase(m_text, ch);
  return static_cast<int>(removed);
}

int CString::Insert(int index, WCHAR ch) {
  // A zero ch makes this an empty text, so nothing is inserted.
  const WCHAR text[] = {ch, 0};
  return Insert(index, text);
}

int CString::Insert(int index, const WCHAR* text) {
  const std::u16string inserted(ViewOf(text));  // may point into this text
  m_text.insert(static_cast<std::size_t>(std::clamp(index, 0, GetLength())), inserted);
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) {
    // Comparing count with what is left avoids adding it to index, which could overflow. Delete(3,
    // 10) on "hello" removes 2 units and returns 3.
    m_text.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(std::min(count, GetLength() - index)));
  }
  return GetLength();
}

// start is the cursor between calls, and -1 marks the end. For "a,,b" split at commas from 0, the
// calls return "a" (start 2), "b" (start 5), then empty text (start -1). Runs of delimiters are
// skipped, so no empty token comes back before the end.
CString CString::Tokenize(const WCHAR* delimiters, int& start) const {
  const std::u16string_view set = ViewOf(delimiters);
  if (start >= 0 && start < GetLength()) {
    const std::size_t from = m_text.find_first_not_of(set, static_cast<std::size_t>(start));
    if (from != std::u16string::npos) {
      // The last token has no delimiter after it; npos becomes the length, which also keeps the
      // conversion to int in range.
      const std::size_t end = std::min(m_text.find_first_of(set, from), m_text.size());
      start = static_cast<int>(end) + 1;
      return CString(m_text.substr(from, end - from));
    }
  }
  start = -1;
  return CString();
}

// Each of these appends to a copy of the left side, so neither operand changes.
CString operator+(const CString& a, const CString& b) { return CString(a) += b; }
CString operator+(const CString& a, const WCHAR* b) { return CString(a) += b; }
CString operator+(const WCHAR* a, const CString& b) { return CString(a) += b; }
CString operator+(const CString& a, WCHAR b) { return CString(a) += b; }
CString operator+(WCHAR a, const CString& b) { return CString(a) += b; }

// Null equals empty text, as in Compare.
bool operator==(const CString& a, const WCHAR* b) { return a.Compare(b) == 0; }

std::strong_ordering operator<=>(const CString& a, const WCHAR* b) { return a.Compare(b) <=> 0; }
