/*
 * Decides whether one trigger condition holds for an item's state. Bad quality and unchanged time
 * are settled from the state alone; the other known conditions go through a three-way comparison
 * of the value with an operand. An item that cannot be compared makes each of those conditions
 * false, and so does an unknown condition code.
 */
#include "plugins/tablogger/runtime/trigger_condition.h"

#include <optional>

#include "platform/com/bstr.h"
#include "plugins/tablogger/config/wide_text.h"

namespace nx::tablogger {
namespace {

constexpr ULONGLONG kTicksPerMs = 10'000;

bool IsNumericType(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_R8:
    case VT_DATE:
      return true;
    default:
      return false;
  }
}

// The length is taken from the BSTR itself, so embedded null characters survive.
std::optional<std::u16string> AsText(const VARIANT& value) {
  VARIANT text;
  VariantInit(&text);
  if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) return std::nullopt;
  std::u16string result(text.bstrVal, SysStringLen(text.bstrVal));
  VariantClear(&text);
  return result;
}

// The text read as the item's type, then widened to a double for the comparison.
std::optional<double> AsNumber(const std::u16string& text, VARTYPE type) {
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BSTR;
  source.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  VARIANT typed;
  VariantInit(&typed);
  VARIANT number;
  VariantInit(&number);
  std::optional<double> result;
  if (SUCCEEDED(VariantChangeType(&typed, &source, 0, type)) && SUCCEEDED(VariantChangeType(&number, &typed, 0, VT_R8)))
    result = number.dblVal;
  VariantClear(&source);
  VariantClear(&typed);
  VariantClear(&number);
  return result;
}

// -1, 0 or 1 as the item's value compares with the operand; nothing when either cannot be
// read as the item's type.
std::optional<int> Compare(const CLogItem::State& item, const std::u16string& operand) {
  if ((item.dataType & VT_ARRAY) != 0) return std::nullopt;
  const auto value = AsText(item.value.Get());
  if (!value.has_value()) return std::nullopt;
  // Types outside the numeric list compare as text, by code unit and with regard to case, so "10"
  // sorts before "9".
  if (!IsNumericType(item.dataType)) return value->compare(operand) < 0 ? -1 : (*value == operand ? 0 : 1);
  // Both sides take the same way from text through the item's type to double. For a VT_R4 item the
  // operand "0.1" is thus rounded to single precision just as the value is, and the two can be
  // equal.
  const auto left = AsNumber(*value, item.dataType);
  const auto right = AsNumber(operand, item.dataType);
  if (!left.has_value() || !right.has_value()) return std::nullopt;
  return *left < *right ? -1 : (*left == *right ? 0 : 1);
}

// Leading blanks, a sign and decimal digits; what follows is ignored, and no digits read 0.
long long ParseDecimal(const std::u16string& text) {
  size_t at = text.find_first_not_of(u" \t");
  if (at == std::u16string::npos) return 0;
  const bool negative = text[at] == u'-';
  if (text[at] == u'-' || text[at] == u'+') ++at;
  long long value = 0;
  // Stopping once the value reaches 2^50 keeps the next multiplication by ten far from overflow;
  // further digits are ignored. The text " -15 s" reads as -15.
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9' && value < (1LL << 50); ++at)
    value = value * 10 + (text[at] - u'0');
  return negative ? -value : value;
}

}  // namespace

bool ConditionHolds(int32_t condition, const CString& operand, const CLogItem::State& item, ULONGLONG nowTicks) {
  switch (condition) {
    case kConditionBadQuality:
      // All bits of the good mask must be set for the quality to count as good.
      return (item.quality & kQualityGood) != kQualityGood;
    case kConditionUnchanged: {
      const ULONGLONG changed = nx::win::FileTimeToTicks(item.lastChange);
      // A change time later than now counts as no time elapsed, since the unsigned difference
      // would wrap. A difference of 25,000,000 ticks is 2500 ms, which meets the operand "2500"
      // but not "2501". An operand of zero or less holds at once.
      const ULONGLONG elapsedMs = nowTicks > changed ? (nowTicks - changed) / kTicksPerMs : 0;
      return static_cast<long long>(elapsedMs) >= ParseDecimal(ToU16(operand));
    }
    default:
      break;
  }
  std::optional<int> order;
  switch (condition) {
    case kConditionTrue:
      // A Boolean VARIANT stores true as -1, hence the operand. An empty order is unequal to 0, so
      // no separate check is needed.
      order = Compare(item, u"-1");
      return order == 0;
    case kConditionFalse:
      order = Compare(item, u"0");
      return order == 0;
    default:
      order = Compare(item, ToU16(operand));
      break;
  }
  // This comes before the not-equal case, so an unreadable value does not pass as different.
  if (!order.has_value()) return false;
  switch (condition) {
    case kConditionEqual:
      return *order == 0;
    case kConditionNotEqual:
      return *order != 0;
    case kConditionGreater:
      return *order > 0;
    case kConditionLess:
      return *order < 0;
    default:
      return false;
  }
}

}  // namespace nx::tablogger
