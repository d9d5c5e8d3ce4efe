// MFC's CString: UTF-16 text over std::u16string, with the members the server, the
// framework and the drivers call. Formatting goes through nx::text's formatter.
//
// Differences from the original that callers may notice:
// - Indexes outside the text are harmless: GetAt and operator[] give 0, SetAt does
//   nothing, and Mid/Left/Right/Find/Insert/Delete clamp or report -1.
// - Between GetBuffer(n) (n above the length) and ReleaseBuffer, GetLength reports n.
// - Format and AppendFormat accept CString arguments for "%s" directly (they pass the
//   text pointer); any other argument must be trivially copyable, as C varargs require.
#pragma once

#include <compare>
#include <cstdarg>
#include <string>
#include <type_traits>

#include "platform/win/types.h"

class CString {
 public:
  CString() = default;
  CString(const WCHAR* text);  // null gives the empty text
  CString(const char* ansi);   // Windows-1252 text, widened
  CString(WCHAR ch, int repeat = 1);
  CString(const WCHAR* text, int length);  // `length` units, embedded zeros kept

  CString& operator=(const WCHAR* text);
  CString& operator=(const char* ansi);
  CString& operator=(WCHAR ch);

  CString& operator+=(const CString& text);
  CString& operator+=(const WCHAR* text);
  CString& operator+=(WCHAR ch);

  operator const WCHAR*() const { return m_text.c_str(); }

  int GetLength() const { return static_cast<int>(m_text.size()); }
  BOOL IsEmpty() const { return m_text.empty() ? TRUE : FALSE; }
  void Empty() { m_text.clear(); }
  WCHAR GetAt(int index) const;
  void SetAt(int index, WCHAR ch);
  WCHAR operator[](int index) const { return GetAt(index); }

  // A writable buffer of at least `minLength` units plus a terminator; ReleaseBuffer then
  // sets the length (to the first zero unit when `newLength` is negative).
  WCHAR* GetBuffer(int minLength);
  WCHAR* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  // Loads text `id` of a module's string table: without a module, of the module that makes
  // the call (a driver's own texts in a driver, the program's in the program). FALSE, and
  // the text left as it was, when the module has no such ID.
  BOOL LoadString(UINT id);
  BOOL LoadString(HMODULE module, UINT id);

  template <typename... Args>
  void Format(const WCHAR* format, const Args&... args) {
    FormatArguments(format, FormatArgument(args)...);
  }
  template <typename... Args>
  void AppendFormat(const WCHAR* format, const Args&... args) {
    AppendFormatArguments(format, FormatArgument(args)...);
  }
  void FormatV(const WCHAR* format, va_list args);
  void AppendFormatV(const WCHAR* format, va_list args);

  // Without an argument these remove white space (space, tab, CR, LF, VT, FF).
  CString& Trim();
  CString& Trim(WCHAR target);
  CString& Trim(const WCHAR* targets);
  CString& TrimLeft();
  CString& TrimLeft(WCHAR target);
  CString& TrimLeft(const WCHAR* targets);
  CString& TrimRight();
  CString& TrimRight(WCHAR target);
  CString& TrimRight(const WCHAR* targets);

  CString& MakeUpper();
  CString& MakeLower();

  // <0, 0 or >0; ordinal, or on the lower-case folding (compare.h). Null compares as empty.
  int Compare(const WCHAR* other) const;
  int CompareNoCase(const WCHAR* other) const;

  // Index of the first match at or after `start`, or -1.
  int Find(WCHAR ch, int start = 0) const;
  int Find(const WCHAR* sub, int start = 0) const;
  int ReverseFind(WCHAR ch) const;
  int FindOneOf(const WCHAR* set) const;

  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const WCHAR* set) const;
  CString SpanExcluding(const WCHAR* set) const;

  // These return the number of replacements or removals.
  int Replace(WCHAR oldChar, WCHAR newChar);
  int Replace(const WCHAR* oldText, const WCHAR* newText);
  int Remove(WCHAR ch);
  // These return the new length.
  int Insert(int index, WCHAR ch);
  int Insert(int index, const WCHAR* text);
  int Delete(int index, int count = 1);

  // The next token after `start`, skipping leading delimiters; `start` moves past it, and
  // becomes -1 (with an empty result) when no token is left. Without delimiters the rest
  // of the text is the one token.
  CString Tokenize(const WCHAR* delimiters, int& start) const;

  friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
  friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.m_text <=> b.m_text; }

 private:
  explicit CString(std::u16string text) : m_text(std::move(text)) {}

  static const WCHAR* FormatArgument(const CString& text) { return text; }
  template <typename T>
  static T FormatArgument(T value) {
    static_assert(std::is_trivially_copyable_v<T>, "pass text to Format as a pointer or a CString");
    return value;
  }
  void FormatArguments(const WCHAR* format, ...);
  void AppendFormatArguments(const WCHAR* format, ...);

  std::u16string m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const WCHAR* b);
CString operator+(const WCHAR* a, const CString& b);
CString operator+(const CString& a, WCHAR b);
CString operator+(WCHAR a, const CString& b);

// A null text compares as empty.
bool operator==(const CString& a, const WCHAR* b);
std::strong_ordering operator<=>(const CString& a, const WCHAR* b);
