#include "drivers/bacnet/drv_bacnet_ip/value_conversion.h"

#include <algorithm>
#include <cstdio>

#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/text/ansi.h"
#include "platform/win/time.h"

namespace nx::bacnet {
namespace {

constexpr std::size_t kTextLimit = 64;  // a text this long or longer is not shown
constexpr char kNullText[] = "NULL";
constexpr char kAnyText[] = "ANY";

bool All(const DateTimeBytes& bytes, std::uint8_t value) {
  return std::all_of(bytes.begin(), bytes.end(), [&](std::uint8_t b) { return b == value; });
}

// The system's text of a date and time, as a date value converts to a string; nothing when the
// fields are no calendar date.
std::optional<std::string> SystemDateText(const DateTimeBytes& date, const DateTimeBytes& time) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(date[0] + 1900);
  st.wMonth = date[1];
  st.wDay = date[2];
  st.wHour = time[0];
  st.wMinute = time[1];
  st.wSecond = time[2];
  st.wMilliseconds = static_cast<WORD>(time[3] * 10);
  DATE value = 0;
  if (st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 || st.wDay > 31 || st.wHour > 23 || st.wMinute > 59 ||
      st.wSecond > 59 || st.wMilliseconds > 999 || !SystemTimeToVariantTime(&st, &value)) {
    return std::nullopt;
  }
  VARIANT in;
  VariantInit(&in);
  in.vt = VT_DATE;
  in.date = value;
  VARIANT out;
  VariantInit(&out);
  if (VariantChangeType(&out, &in, 0, VT_BSTR) != S_OK || out.vt != VT_BSTR) return std::nullopt;
  const std::string text = nx::text::Utf16ToAnsi(std::u16string_view(out.bstrVal != nullptr ? out.bstrVal : u""));
  VariantClear(&out);
  return text;
}

bool SetText(CVariantValue& tag, const std::string& text) {
  if (text.empty()) return false;
  tag.SetStringA(text.size() < kTextLimit ? text.c_str() : "");
  return true;
}

}  // namespace

std::string FormatDate(const DateTimeBytes& date) {
  if (All(date, 255)) return kAnyText;
  if (date[0] == 0 && date[1] == 0 && date[2] == 0) return kNullText;
  return SystemDateText(date, {0, 0, 0, 0}).value_or(kNullText);
}

std::string FormatTime(const DateTimeBytes& time) {
  if (All(time, 255)) return kAnyText;
  if (All(time, 0)) return kNullText;
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d.%02d", time[0], time[1], time[2], time[3]);
  return text;
}

std::string FormatDateTime(const DateTimeBytes& date, const DateTimeBytes& time) {
  if (All(date, 255) && All(time, 255)) return kAnyText;
  if (date[0] == 0 && date[1] == 0 && date[2] == 0 && All(time, 0)) return kNullText;
  return SystemDateText(date, time).value_or(kNullText);
}

std::optional<std::string> FormatTimeStamp(const Value& stamp) {
  if (stamp.items.empty()) return std::nullopt;
  const Value& part = stamp.items[0];
  switch (stamp.choice) {
    case 0:
      return FormatTime(part.time);
    case 1:
      return "SEQUENCE: " + std::to_string(part.number);
    case 2:
      if (part.items.size() < 2) return std::nullopt;
      return FormatDateTime(part.items[0].date, part.items[1].time);
    default:
      return std::nullopt;
  }
}

bool ConvertToTag(const Value& value, CVariantValue& tag) {
  switch (value.kind) {
    case Kind::Null:
      return true;
    case Kind::Boolean:
      tag.SetByte(value.boolean ? 1 : 0);
      return true;
    case Kind::Unsigned:
    case Kind::Enumerated:
      tag.SetDWord(value.number);
      return true;
    case Kind::Signed:
      tag.SetLong(value.integer);
      return true;
    case Kind::Real:
      tag.SetFloat(value.real);
      return true;
    case Kind::Double:
      tag.SetDouble(value.dbl);
      return true;
    case Kind::CharacterString:
      return SetText(tag, value.text.value_or(std::string()));
    case Kind::BitString: {
      if (value.bits.size() > 32) return false;
      DWORD packed = 0;
      for (std::size_t i = 0; i < value.bits.size(); ++i) {
        if (value.bits[i]) packed |= DWORD{1} << i;
      }
      tag.SetDWord(packed);
      return true;
    }
    case Kind::Date:
      return SetText(tag, FormatDate(value.date));
    case Kind::Time:
      return SetText(tag, FormatTime(value.time));
    case Kind::ObjectIdentifier:
      tag.SetDWord((value.object.type << 22) | (value.object.instance & kMaxInstance));
      return true;
    case Kind::DateTime:
      return value.items.size() == 2 && SetText(tag, FormatDateTime(value.items[0].date, value.items[1].time));
    case Kind::TimeStamp: {
      const std::optional<std::string> text = FormatTimeStamp(value);
      return text && SetText(tag, *text);
    }
    default:
      return false;
  }
}

std::optional<Value> ConvertFromTag(ValueKind kind, bool relinquish, std::uint16_t bitCount,
                                    const CVariantValue& written) {
  if (relinquish) return Value(Kind::Null);
  if (IsEnumerationKind(kind)) return Value::Enumerated(written.GetDWord());
  if (IsBitStringKind(kind)) {
    const DWORD bits = written.GetDWord();
    std::vector<bool> out;
    for (std::uint16_t i = 0; i < bitCount; ++i) out.push_back(i < 32 && ((bits >> i) & 1) != 0);
    return Value::Bits(std::move(out));
  }
  switch (kind) {
    case ValueKind::Boolean:
      return Value::Boolean(written.GetBool());
    case ValueKind::Unsigned:
      return Value::Unsigned(written.GetDWord());
    case ValueKind::Signed:
      return Value::Signed(written.GetLong());
    case ValueKind::Real:
      return Value::Real(written.GetFloat());
    case ValueKind::Double:
      return Value::Double(written.GetDouble());
    case ValueKind::CharacterString: {
      // A number written to a text tag sends an empty text.
      if (written.vt != VT_BSTR) return Value::Text(std::string());
      return Value::Text(
          nx::text::Utf16ToAnsi(std::u16string_view(written.bstrVal != nullptr ? written.bstrVal : u"")));
    }
    case ValueKind::ObjectIdentifier: {
      const DWORD v = written.GetDWord();
      return Value::Object(v >> 22, v & kMaxInstance);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace nx::bacnet
