// The numbering that makes a taken record name free: the part after the last period gets a
// decimal number appended, or its trailing number raised, until no record has the name (Ramp
// becomes Ramp1, Ramp1 Ramp2, Ramp09 Ramp10, Area.Ramp7 Area.Ramp8). Tables number their
// records' names with it, and so do the drivers' tag builders over the names they generate.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/mfc/cstring.h"

namespace nx::tables {

// Numbers `name` until `taken` says no; a free name stays as it is. False, with the name
// unchanged, when no free name fits 256 characters after the last period.
bool MakeUniqueName(CString& name, const std::function<bool(const CString&)>& taken);

// The same numbering over a set of names that only grows (a name once taken stays taken): the
// names it gives are MakeUniqueName's, but it remembers the number it last gave each stem and
// goes on from there, so that many equal names do not each count up from the start.
class UniqueNamer {
 public:
  bool Make(CString& name, const std::function<bool(const CString&)>& taken);

 private:
  std::map<std::u16string, std::uint32_t> m_lastGiven;  // by prefix, stem and first number
};

}  // namespace nx::tables
