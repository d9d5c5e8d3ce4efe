/*
 * Binds the CX address parser to the address hooks the recorder drivers share. Both hooks first
 * find the device's model index, then pass CheckCxAddress to a shared routine, so typed and stored
 * addresses obey one grammar with the same model limits. They differ in the last step: a typed
 * address is written back in canonical form, a stored one is placed in its tag.
 */
#include "drivers/yokogawa/yk_cx_eth/grammar.h"

#include "drivers/vallib_3/tag_address_hooks.h"
#include "drivers/yokogawa/yk_cx_eth/addresses.h"
#include "drivers/yokogawa/yk_cx_eth/hints.h"
#include "drivers/yokogawa/yk_cx_eth/tables.h"
#include "drivers/yokogawa/yk_cx_eth/tag_fields.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

int CheckText(CDevice* device, CString& address, int& dataType, int& access) {
  const int model = recorder::ModelOf(kModels, device);
  return CheckTypedAddress<CxAddress>(
      address, dataType, access,
      [&](std::u16string_view text, int& type, int& rights, CxAddress& parsed) {
        return CheckCxAddress(model, text, type, rights, parsed);
      },
      [](const CxAddress& parsed) { return CanonicalCxText(parsed); });
}

int ParseTag(CScanTag* record) {
  // Must come first: the model lookup below reads record->device.
  if (record == nullptr) return 0;
  const int model = recorder::ModelOf(kModels, record->device);
  return ParseStoredAddress<CxAddress>(
      *record,
      [&](std::u16string_view text, int& type, int& rights, CxAddress& parsed) {
        return CheckCxAddress(model, text, type, rights, parsed);
      },
      [](CScanTag& tag, const CxAddress& parsed, int deviceNumber) { PlaceCxTag(tag, parsed, deviceNumber); });
}

}  // namespace

// A constexpr object has internal linkage by default; the extern declaration in grammar.h, seen
// first, is what lets other sources link to this one.
constexpr recorder::AddressGrammar kGrammar{.checkText = CheckText, .parseTag = ParseTag, .hints = AddCxHints};

}  // namespace nx::yokogawa::yk_cx_eth
