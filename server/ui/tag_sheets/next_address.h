// The address after a tag's address, for the tag sheet's duplicate-with-the-next-address
// button: the number in the address counts up by one. A trailing part after the last '.'
// that is not a digit run ("40001.F": ".F") stays as it is; a digit run after the last '.'
// ("N7:0.1": "1") is itself the number. Otherwise the number starts at the first digit not
// followed by white space, and it and all after it give way to the number plus one ("N7:0"
// gives "N8"). The number has as many digits as the address holds: it counts on in decimal
// text and never overflows.
#pragma once

#include "platform/mfc/cstring.h"

namespace nx::ui::tags {

// The next address; the address itself when it holds no number.
CString NextTagAddress(const CString& address);

}  // namespace nx::ui::tags
