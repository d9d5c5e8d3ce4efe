#include "drivers/ab_pccc/upsnet/addresses.h"

#include "common/values/datatype.h"

namespace nx::upsnet {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool TakesDataType(bool trapValue, DATATYPE type) {
  switch (type) {
    case DATATYPE_STRING:
    case DATATYPE_DWORD:
    case DATATYPE_LONG:
    case DATATYPE_SHORT:
      return true;
    case DATATYPE_WORD:
      return !trapValue;
    default:
      return false;
  }
}

// The object identifier's arcs: decimal numbers below 2^32 between single dots.
AddressCode ReadArcs(std::u16string_view oid, std::vector<std::uint32_t>& arcs) {
  std::uint64_t arc = 0;
  bool digits = false;
  bool tooLarge = false;
  for (const char16_t c : oid) {
    if (IsDigit(c)) {
      arc = arc * 10 + static_cast<std::uint64_t>(c - u'0');
      if (arc > 0xFFFFFFFFu) {
        tooLarge = true;
        arc = 0;
      }
      digits = true;
    } else if (c == u'.' && digits) {
      arcs.push_back(static_cast<std::uint32_t>(arc));
      arc = 0;
      digits = false;
    } else {
      return AddressCode::Syntax;
    }
  }
  if (!digits) return AddressCode::Syntax;
  arcs.push_back(static_cast<std::uint32_t>(arc));
  return tooLarge ? AddressCode::Range : AddressCode::Valid;
}

// What follows the colon: an index, or TV and anything after it.
AddressCode ReadIndex(std::u16string_view rest, UpsAddress& out) {
  if (rest.empty()) return AddressCode::Valid;
  if (rest[0] == u'[') return AddressCode::Array;
  if (rest[0] == u'T' || rest[0] == u't') {
    if (rest.size() < 2 || (rest[1] != u'V' && rest[1] != u'v')) return AddressCode::Syntax;
    out.trapValue = true;
    return AddressCode::Valid;
  }
  int index = 0;
  for (const char16_t c : rest) {
    if (!IsDigit(c)) return AddressCode::Syntax;
    index = std::min(index * 10 + (c - u'0'), 0x10000);
  }
  if (index > kMaxIndex) return AddressCode::Range;
  out.index = index;
  return AddressCode::Valid;
}

}  // namespace

AddressCode ParseUpsAddress(std::u16string_view text, DATATYPE& dataType, UpsAddress& out) {
  out = UpsAddress{};
  if (text.size() >= kMaxAddressText) return AddressCode::Range;
  std::u16string compact;
  for (const char16_t c : text) {
    if (c != u' ' && c != u'\t') compact += c;
  }
  if (compact.empty()) return AddressCode::Syntax;
  const std::size_t colon = compact.find(u':');
  const std::u16string_view oid = std::u16string_view(compact).substr(0, colon);
  const AddressCode arcs = ReadArcs(oid, out.arcs);
  if (arcs != AddressCode::Valid) return arcs;
  if (colon != std::u16string::npos) {
    const AddressCode index = ReadIndex(std::u16string_view(compact).substr(colon + 1), out);
    if (index != AddressCode::Valid) return index;
  }
  if (out.arcs.size() < 2 || out.arcs[0] != 1 || out.arcs[1] != 3) return AddressCode::Range;
  out.oidText.assign(oid);

  DATATYPE type = dataType;
  if (type == DATATYPE_DEFAULT) type = out.trapValue ? DATATYPE_STRING : DATATYPE_DWORD;
  type = ScalarType(type);
  if (!TakesDataType(out.trapValue, type)) return AddressCode::DataType;
  dataType = type;
  return AddressCode::Valid;
}

std::u16string StoredAddress(const UpsAddress& address) {
  if (address.trapValue) return address.oidText + u":TV";
  std::u16string index;
  for (char c : std::to_string(address.index)) index += static_cast<char16_t>(c);
  return address.oidText + u":" + index;
}

}  // namespace nx::upsnet
