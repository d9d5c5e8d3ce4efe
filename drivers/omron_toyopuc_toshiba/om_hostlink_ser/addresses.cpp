#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/addresses.h"

#include <array>
#include <cstdio>

#include "common/values/datatype.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::omron::hostlink {
namespace {

constexpr std::size_t kShortest = 3;
constexpr std::size_t kLongest = 18;
constexpr std::uint64_t kHighestNumber = 65535;
constexpr int kHighestBit = 15;
constexpr std::uint32_t kC20hReadOnlyFrom = 1000;
constexpr std::array<std::u16string_view, kModelCount> kModelNames{u"C20H", u"C200H", u"CQM1", u"Open"};

struct Area {
  char16_t letters[2];
  char code;
  // Highest word by model, in model order.
  std::array<std::uint32_t, kModelCount> highest;
};

constexpr Area kAreas[] = {
    {{u'I', u'R'}, 'R', {255, 999, 255, 9999}},    {{u'H', u'R'}, 'H', {99, 999, 99, 9999}},
    {{u'A', u'R'}, 'J', {27, 999, 27, 9999}},      {{u'L', u'R'}, 'L', {63, 999, 63, 9999}},
    {{u'D', u'M'}, 'D', {1999, 9999, 6655, 9999}}, {{u'T', u'C'}, 'G', {511, 999, 511, 9999}},
    {{u'R', u'C'}, 'C', {511, 999, 511, 9999}},
};

const Area* AreaOf(char16_t first, char16_t second) {
  for (const Area& area : kAreas) {
    if (area.letters[0] == first && area.letters[1] == second) return &area;
  }
  // Any other letter before "C" names the present values.
  if (second == u'C' && first >= u'A' && first <= u'Z') return &kAreas[6];
  return nullptr;
}

bool IsFourByte(int type) {
  return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT || type == DATATYPE_LBCD;
}
bool IsTwoByte(int type) { return type == DATATYPE_SHORT || type == DATATYPE_WORD || type == DATATYPE_BCD; }

// What the text says beyond the area and word.
struct Parsed {
  const Area* area = nullptr;
  std::uint32_t word = 0;
  bool hasDot = false;
  std::uint64_t dotNumber = 0;
  char16_t lengthLetter = 0;
  bool hasArray = false;
  kit::ArrayDimensions dimensions;
};

int Parse(std::u16string_view text, Parsed& parsed) {
  if (text.size() < kShortest || text.size() > kLongest) return kAddressSyntaxError;
  parsed.area = AreaOf(text[0], text[1]);
  if (parsed.area == nullptr) return kAddressSyntaxError;
  kit::TextCursor cursor(text.substr(2));
  // A word number is needed: "." or "[" right after the letters is no address.
  const auto word = cursor.Number({.base = 10, .cap = kHighestNumber + 1});
  if (!word || *word > kHighestNumber) return kAddressSyntaxError;
  parsed.word = static_cast<std::uint32_t>(*word);
  kit::DotSuffix dot;
  switch (kit::ReadDotSuffix(cursor, {.base = 10, .cap = kHighestNumber + 1}, u"HL", dot)) {
    case kit::SuffixRead::Read:
      parsed.hasDot = true;
      parsed.dotNumber = dot.number;
      parsed.lengthLetter = dot.letter;
      return cursor.AtEnd() ? kAddressValid : kAddressSyntaxError;
    case kit::SuffixRead::Absent:
      break;
    default:
      return kAddressSyntaxError;
  }
  const kit::ArrayRules rules{.number = {.base = 10, .cap = kHighestNumber + 1}};
  switch (kit::ReadArraySuffix(cursor, rules, parsed.dimensions)) {
    case kit::SuffixRead::Read:
      parsed.hasArray = true;
      break;
    case kit::SuffixRead::Absent:
      break;
    default:
      return kAddressSyntaxError;
  }
  return cursor.AtEnd() ? kAddressValid : kAddressSyntaxError;
}

// The element type the text and the asked type come to (Default resolved); a kAddress* code.
int ResolveType(const Parsed& parsed, int asked, int& type) {
  const char code = parsed.area->code;
  const bool bit = parsed.hasDot && parsed.lengthLetter == 0;
  const bool length = parsed.hasDot && parsed.lengthLetter != 0;
  if (code == 'G') {
    if (parsed.hasDot || parsed.hasArray) return kAddressSyntaxError;
    type = asked == DATATYPE_DEFAULT ? DATATYPE_BOOLEAN : asked;
    return type == DATATYPE_BOOLEAN ? kAddressValid : kAddressBadDataType;
  }
  if (code == 'C' && (length || parsed.hasArray)) return kAddressSyntaxError;
  type = asked;
  if (type == DATATYPE_DEFAULT) {
    type = length ? DATATYPE_STRING : bit ? DATATYPE_BOOLEAN : code == 'C' ? DATATYPE_BCD : DATATYPE_WORD;
  }
  if (type == DATATYPE_STRING) {
    if (code == 'C') return kAddressBadDataType;
    if (parsed.hasArray) return kAddressBadDataType;
    return length ? kAddressValid : kAddressSyntaxError;
  }
  if (type == DATATYPE_BOOLEAN) {
    if (length) return kAddressSyntaxError;
    return bit || parsed.hasArray ? kAddressValid : kAddressBadDataType;
  }
  if (IsTwoByte(type)) return parsed.hasDot ? kAddressBadDataType : kAddressValid;
  if (IsFourByte(type)) return parsed.hasDot || code == 'C' ? kAddressBadDataType : kAddressValid;
  return kAddressBadDataType;
}

int CheckRange(const Parsed& parsed, int type, Model model, std::uint32_t& words, HostLinkAddress& address) {
  const char code = parsed.area->code;
  const std::uint32_t highest = HighestWord(model, code);
  words = 1;
  if (type == DATATYPE_STRING) {
    const auto length = parsed.dotNumber;
    if (length < 2 || length > kMaxStringLength || length % 2 != 0) return kAddressOutOfRange;
    address.bit = static_cast<int>(length);
    address.order = parsed.lengthLetter == u'H' ? StringOrder::High : StringOrder::Low;
    words = static_cast<std::uint32_t>((length + 1) / 2);
  } else if (parsed.hasArray) {
    if (type == DATATYPE_BOOLEAN) return kAddressOutOfRange;
    const auto& d = parsed.dimensions;
    const std::uint64_t bytes = d.rows * d.columns * (IsFourByte(type) ? 4u : 2u);
    if (d.rows == 0 || d.columns == 0 || bytes > kMaxArrayBytes) return kAddressOutOfRange;
    address.rows = static_cast<int>(d.rows);
    address.columns = static_cast<int>(d.columns);
    address.arrayBytes = static_cast<int>(bytes);
    words = static_cast<std::uint32_t>(bytes / 2);
  } else if (type == DATATYPE_BOOLEAN && code != 'G') {
    if (parsed.dotNumber > kHighestBit) return kAddressOutOfRange;
    address.bit = static_cast<int>(parsed.dotNumber);
    address.mask = static_cast<std::uint16_t>(1u << parsed.dotNumber);
  } else if (IsFourByte(type)) {
    words = 2;
  }
  return parsed.word + words - 1 <= highest ? kAddressValid : kAddressOutOfRange;
}

}  // namespace

int HostLinkModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (std::size_t i = 0; i < kModelNames.size(); ++i) {
    if (kit::UpperAscii(kModelNames[i]) == upper) return static_cast<int>(i);
  }
  return -1;
}

std::uint32_t HighestWord(Model model, char areaCode) {
  for (const Area& area : kAreas) {
    if (area.code == areaCode) return area.highest[static_cast<std::size_t>(model)];
  }
  return 0;
}

int CheckHostLinkAddress(std::u16string_view text, Model model, int& dataType, int& access, HostLinkAddress& address) {
  const std::u16string upper = kit::UpperAscii(text);
  Parsed parsed;
  if (const int code = Parse(upper, parsed); code != kAddressValid) return code;
  const int asked = kit::ScalarType(dataType);
  if (dataType >= kArrayDataTypeOffset && !parsed.hasArray) return kAddressBadDataType;
  int type = DATATYPE_DEFAULT;
  if (const int code = ResolveType(parsed, asked, type); code != kAddressValid) return code;
  HostLinkAddress out;
  out.word = parsed.word;
  out.letters[0] = static_cast<char>(parsed.area->letters[0]);
  out.letters[1] = static_cast<char>(parsed.area->letters[1]);
  out.areaCode = parsed.area->code;
  std::uint32_t words = 1;
  if (const int code = CheckRange(parsed, type, model, words, out); code != kAddressValid) return code;
  // DM 1000-1999 of a C20H can be read only.
  const bool touchesReadOnly = model == Model::C20H && out.areaCode == 'D' && parsed.word + words > kC20hReadOnlyFrom;
  if (access == -1) access = touchesReadOnly ? kAccessReadOnly : kAccessReadWrite;
  if (access == kAccessReadWrite && touchesReadOnly) return kAddressReadOnly;
  dataType = parsed.hasArray ? type + kArrayDataTypeOffset : type;
  address = out;
  return kAddressValid;
}

std::u16string HostLinkNormalForm(const HostLinkAddress& address) {
  char text[40] = {};
  const char first = address.letters[0];
  const char second = address.letters[1];
  const unsigned word = address.word;
  if (address.IsArray()) {
    std::snprintf(text, sizeof text, "%c%c%03u[%d][%d]", first, second, word, address.rows, address.columns);
  } else if (address.IsString()) {
    std::snprintf(text, sizeof text, "%c%c%03u.%02d%c", first, second, word, address.bit,
                  address.order == StringOrder::High ? 'H' : 'L');
  } else if (address.bit >= 0) {
    std::snprintf(text, sizeof text, "%c%c%03u.%02d", first, second, word, address.bit);
  } else if (address.areaCode == 'D') {
    std::snprintf(text, sizeof text, "DM%04u", word);
  } else {
    std::snprintf(text, sizeof text, "%c%c%03u", first, second, word);
  }
  const std::string narrow(text);
  return {narrow.begin(), narrow.end()};
}

}  // namespace nx::omron::hostlink
