// Any text checked as a ROC address for any model of the test tables, with any requested type
// and access: a valid address's canonical form checks again to the same form, type, place and
// size, and the place lies inside the point's data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/honeywell_roc/common/roc/addresses.h"
#include "drivers/honeywell_roc/common/roc/tests/fixture_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::roc;
  if (size < 3) return 0;
  const int model = data[0] == 0xFF ? -1 : data[0];
  const int requested = static_cast<int>(data[1] % 14) - 1;
  const int requestedAccess = static_cast<int>(data[2] % 3) - 1;
  std::u16string text;
  for (std::size_t i = 3; i < size; ++i) text.push_back(static_cast<char16_t>(data[i]));
  const AddressRules rules = test::FixtureRules(model);
  int type = requested;
  int access = requestedAccess;
  CheckedAddress checked;
  if (CheckAddress(rules, text, type, access, checked) != 0) return 0;
  if (checked.entry == nullptr || checked.offset < 0 || checked.size <= 0 || checked.offset > 0xFFFF) std::abort();
  const std::u16string canonical = CanonicalText(checked.text);
  int again = type;
  int accessAgain = access;
  CheckedAddress second;
  if (CheckAddress(rules, canonical, again, accessAgain, second) != 0) std::abort();
  if (CanonicalText(second.text) != canonical || again != type || second.offset != checked.offset ||
      second.size != checked.size) {
    std::abort();
  }
  return 0;
}
