/*
 * Serves typed and stored addresses from one parser, CheckMwAddress: a typed address is parsed and
 * rewritten in its canonical form, a stored one is parsed again and put into its tag by
 * PlaceMwTag.
 */
#include "drivers/yokogawa/yk_mw_eth/grammar.h"

#include "drivers/vallib_3/tag_address_hooks.h"
#include "drivers/yokogawa/yk_mw_eth/addresses.h"
#include "drivers/yokogawa/yk_mw_eth/hints.h"
#include "drivers/yokogawa/yk_mw_eth/tag_fields.h"

namespace nx::yokogawa::yk_mw_eth {
namespace {

int CheckText(CDevice* /*device*/, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<MwAddress>(address, dataType, access, CheckMwAddress,
                                      [](const MwAddress& parsed) { return CanonicalMwText(parsed); });
}

int ParseTag(CScanTag* record) {
  // A null record gives 0 before it is dereferenced below.
  if (record == nullptr) return 0;
  return ParseStoredAddress<MwAddress>(*record, CheckMwAddress, PlaceMwTag);
}

}  // namespace

constexpr recorder::AddressGrammar kGrammar{.checkText = CheckText, .parseTag = ParseTag, .hints = AddMwHints};

}  // namespace nx::yokogawa::yk_mw_eth
