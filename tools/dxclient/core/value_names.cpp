/*
 * Looks up display names of value types in two constant tables and rewrites XML timestamps as
 * local time. Both lookups walk their table from the front and differ on a miss: one returns a
 * fixed text, the other hands back its input. The timestamp code splits the text with two small
 * readers that share a running position, checks the ranges, converts through FILETIME and writes
 * to the text only after every step has succeeded.
 */
#include "tools/dxclient/core/value_names.h"

#include <array>
#include <climits>

#include "platform/win/time.h"

namespace nx::dxclient {
namespace {

struct VariantTypeName {
  VARTYPE type;
  const WCHAR* name;
};

// An array type is its element type with the VT_ARRAY bit added, and it matches only as that whole
// combination. An array of a type without its own row here is therefore unknown, even if the
// element type is listed.
constexpr std::array kVariantTypeNames{
    VariantTypeName{VT_EMPTY, u"Default"},
    VariantTypeName{VT_I2, u"Short"},
    VariantTypeName{VT_I4, u"Long"},
    VariantTypeName{VT_R4, u"Float"},
    VariantTypeName{VT_R8, u"Double"},
    VariantTypeName{VT_BSTR, u"String"},
    VariantTypeName{VT_BOOL, u"Boolean"},
    VariantTypeName{VT_I1, u"Char"},
    VariantTypeName{VT_UI1, u"Byte"},
    VariantTypeName{VT_UI2, u"Word"},
    VariantTypeName{VT_UI4, u"DWord"},
    VariantTypeName{VT_ARRAY | VT_I2, u"ShortArray"},
    VariantTypeName{VT_ARRAY | VT_I4, u"LongArray"},
    VariantTypeName{VT_ARRAY | VT_R4, u"FloatArray"},
    VariantTypeName{VT_ARRAY | VT_R8, u"DoubleArray"},
    VariantTypeName{VT_ARRAY | VT_BSTR, u"StringArray"},
    VariantTypeName{VT_ARRAY | VT_BOOL, u"BooleanArray"},
    VariantTypeName{VT_ARRAY | VT_I1, u"CharArray"},
    VariantTypeName{VT_ARRAY | VT_UI1, u"ByteArray"},
    VariantTypeName{VT_ARRAY | VT_UI2, u"WordArray"},
    VariantTypeName{VT_ARRAY | VT_UI4, u"DWordArray"},
};

struct XsdTypeName {
  const WCHAR* xmlType;
  const WCHAR* name;
};

// Several schema types may share one display name: int and long both show as "Long", unsignedInt
// and unsignedLong both as "DWord". The mapping therefore cannot be reversed from the name alone.
constexpr std::array kXsdTypeNames{
    XsdTypeName{u"xsd:boolean", u"Boolean"},
    XsdTypeName{u"xsd:unsignedByte", u"Byte"},
    XsdTypeName{u"xsd:unsignedShort", u"Word"},
    XsdTypeName{u"xsd:unsignedInt", u"DWord"},
    XsdTypeName{u"xsd:unsignedLong", u"DWord"},
    XsdTypeName{u"xsd:byte", u"Char"},
    XsdTypeName{u"xsd:short", u"Short"},
    XsdTypeName{u"xsd:int", u"Long"},
    XsdTypeName{u"xsd:long", u"Long"},
    XsdTypeName{u"xsd:float", u"Float"},
    XsdTypeName{u"xsd:double", u"Double"},
    XsdTypeName{u"xsd:string", u"String"},
    XsdTypeName{u"xsd:ArrayOfBoolean", u"BooleanArray"},
    XsdTypeName{u"xsd:base64Binary", u"ByteArray"},
    XsdTypeName{u"xsd:ArrayOfUnsignedShort", u"WordArray"},
    XsdTypeName{u"xsd:ArrayOfUnsignedInt", u"DWordArray"},
    XsdTypeName{u"xsd:ArrayOfByte", u"CharArray"},
    XsdTypeName{u"xsd:ArrayOfShort", u"ShortArray"},
    XsdTypeName{u"xsd:ArrayOfInt", u"LongArray"},
    XsdTypeName{u"xsd:ArrayOfFloat", u"FloatArray"},
    XsdTypeName{u"xsd:ArrayOfDouble", u"DoubleArray"},
    XsdTypeName{u"xsd:ArrayOfString", u"StringArray"},
};

// Reads a decimal number the way "%d" does (leading blanks, an optional sign, digits) from
// `text` at `pos`; false when no digit follows. Values beyond an int are clamped, so a long
// run of digits cannot overflow.
bool ReadNumber(const CString& text, int& pos, int& value) {
  const int length = text.GetLength();
  while (pos < length && (text[pos] == u' ' || text[pos] == u'\t' || text[pos] == u'\n' || text[pos] == u'\r')) {
    ++pos;
  }
  bool negative = false;
  if (pos < length && (text[pos] == u'-' || text[pos] == u'+')) negative = text[pos++] == u'-';
  if (pos >= length || text[pos] < u'0' || text[pos] > u'9') return false;
  long long magnitude = 0;
  while (pos < length && text[pos] >= u'0' && text[pos] <= u'9') {
    // Digits stop counting once the value exceeds INT_MAX, so it peaks at 21474836479, well within
    // a long long. The position still moves past the remaining digits, so a separator after them
    // is found.
    if (magnitude <= INT_MAX) magnitude = magnitude * 10 + (text[pos] - u'0');
    ++pos;
  }
  if (magnitude > INT_MAX) magnitude = INT_MAX;
  value = static_cast<int>(negative ? -magnitude : magnitude);
  return true;
}

// No blanks are skipped here, so a blank may follow a separator, where ReadNumber skips it, but
// not precede one. On a mismatch the position stays put.
bool ReadSeparator(const CString& text, int& pos, WCHAR separator) {
  if (pos >= text.GetLength() || text[pos] != separator) return false;
  ++pos;
  return true;
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

const WCHAR* GetVariantTypeName(unsigned type) {
  const auto lowBits = static_cast<VARTYPE>(type & 0xFFFFU);
  for (const VariantTypeName& known : kVariantTypeNames) {
    if (known.type == lowBits) return known.name;
  }
  return u"<<Unknown Type>>";
}

CString GetXsdTypeName(const CString& xmlType) {
  for (const XsdTypeName& known : kXsdTypeNames) {
    if (xmlType.CompareNoCase(known.xmlType) == 0) return CString(known.name);
  }
  return xmlType;
}

void FormatXmlTimestamp(CString& text) {
  if (text.IsEmpty()) return;
  // Year, month, day, hour, minute, second, milliseconds.
  std::array<int, 7> fields{};
  constexpr std::array<WCHAR, 6> kSeparators{u'-', u'-', u'T', u':', u':', u'.'};
  int pos = 0;
  std::size_t read = 0;
  // The first field has no separator before it; field n is preceded by separator n - 1. In
  // "2024-03-05T14:07:09.250" the '-' is consumed before ReadNumber runs, so the month is 3 and
  // not -3. Text after the seventh number is not looked at.
  while (read < fields.size() && (read == 0 || ReadSeparator(text, pos, kSeparators[read - 1])) &&
         ReadNumber(text, pos, fields[read])) {
    ++read;
  }
  if (read < fields.size()) return;
  // These bounds also make the casts to WORD below lossless. A day that its month lacks, such as
  // February 30, passes here and is left to SystemTimeToFileTime to refuse.
  if (!InRange(fields[0], 1601, 30827) || !InRange(fields[1], 1, 12) || !InRange(fields[2], 1, 31) ||
      !InRange(fields[3], 0, 23) || !InRange(fields[4], 0, 59) || !InRange(fields[5], 0, 59) ||
      !InRange(fields[6], 0, 999)) {
    return;
  }
  SYSTEMTIME universal{};
  universal.wYear = static_cast<WORD>(fields[0]);
  universal.wMonth = static_cast<WORD>(fields[1]);
  universal.wDay = static_cast<WORD>(fields[2]);
  universal.wHour = static_cast<WORD>(fields[3]);
  universal.wMinute = static_cast<WORD>(fields[4]);
  universal.wSecond = static_cast<WORD>(fields[5]);
  universal.wMilliseconds = static_cast<WORD>(fields[6]);
  FILETIME utc{};
  FILETIME local{};
  SYSTEMTIME shown{};
  if (SystemTimeToFileTime(&universal, &utc) == FALSE || FileTimeToLocalFileTime(&utc, &local) == FALSE ||
      FileTimeToSystemTime(&local, &shown) == FALSE) {
    return;
  }
  // Only minutes, seconds and milliseconds are padded: 14:07:09.250 on March 5, 2024 in local time
  // becomes "3/5/2024 14:07:09:250".
  text.Format(u"%d/%d/%d %d:%02d:%02d:%03d", shown.wMonth, shown.wDay, shown.wYear, shown.wHour, shown.wMinute,
              shown.wSecond, shown.wMilliseconds);
}

}  // namespace nx::dxclient
