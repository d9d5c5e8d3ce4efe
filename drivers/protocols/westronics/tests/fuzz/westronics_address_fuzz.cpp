// Address text of both grammars: whatever either reads must keep its limits and print a normal
// form that the same grammar reads back to the same parts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/protocols/westronics/address_grammar.h"

namespace {

using namespace nx::westronics;

bool SameParts(const AddressParts& a, const AddressParts& b) {
  return a.area == b.area && a.hex == b.hex && a.number == b.number && a.rows == b.rows && a.columns == b.columns &&
         a.bit == b.bit && a.order == b.order;
}

void Check(ParsedAddress (*parse)(std::u16string_view), std::u16string_view text) {
  const ParsedAddress parsed = parse(text);
  if (parsed.outcome != ParseOutcome::Ok) return;
  const AddressParts& p = parsed.parts;
  if (p.number > kHighestNumber || p.bit > 255) std::abort();
  if (p.order == StringOrder::None && p.bit >= kBitsPerRegister) std::abort();
  const ParsedAddress again = parse(FormatAddress(p));
  if (again.outcome != ParseOutcome::Ok || !SameParts(again.parts, p)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i < size; ++i) text.push_back(static_cast<char16_t>(data[i]));
  Check(ParseSerialAddress, text);
  Check(ParseEthernetAddress, text);
  return 0;
}
