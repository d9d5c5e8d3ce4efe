/*
 * Lists the address ranges a model offers as hint texts. For each register that the driver knows
 * and the model has, it goes through the data types, drops those Takes refuses and formats the
 * range in the notation of that register.
 */
#include "drivers/omron_toyopuc_toshiba/common/toshiba/hints.h"

#include <string>

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"

namespace nx::toshiba {
namespace {

constexpr DATATYPE kTypes[] = {DATATYPE_STRING, DATATYPE_BOOLEAN, DATATYPE_SHORT, DATATYPE_WORD,
                               DATATYPE_LONG,   DATATYPE_DWORD,   DATATYPE_FLOAT};

// The Boolean test comes before the bit registers are refused, so they and the contacts end up
// with Boolean alone.
bool Takes(Name name, DATATYPE type) {
  if (type == DATATYPE_STRING) return name == Name::D;
  if (type == DATATYPE_BOOLEAN) return IsBitName(name) || IsContact(name) || name == Name::DBit;
  if (IsBitName(name) || IsContact(name) || name == Name::DBit) return false;
  if (name == Name::C || name == Name::T) return type == DATATYPE_SHORT || type == DATATYPE_WORD;
  return true;
}

bool Writable(Name name) { return !IsContact(name) && name != Name::I && name != Name::DBit; }

}  // namespace

void AddToshibaHints(ToshibaDriver driver, const ToshibaModel& model, CModelInfo& info) {
  for (std::size_t i = 0; i < kNameCount; ++i) {
    const auto name = static_cast<Name>(i);
    if (!TypeOf(driver, name) || model.MaxOf(name) == 0) continue;
    const std::u16string text(TextOf(name));
    const WCHAR* n = text.c_str();
    for (const DATATYPE type : kTypes) {
      if (!Takes(name, type)) continue;
      // A four-byte type needs the following register as well, so its range ends one earlier: 8190
      // for a maximum of 8191.
      const int reach = static_cast<int>(GetDataTypeSize(type)) / 4;
      const auto max = static_cast<unsigned>(std::max(0, model.MaxOf(name) - reach));
      const WCHAR* typeName = GetDataTypeName(type);
      CString hint;
      if (type == DATATYPE_STRING) {
        // Strings get two hints, one for each byte order, both for the longest length of 64.
        for (const WCHAR* format : {u"%s0-%u.64H %s", u"%s0-%u.64L %s"}) {
          hint.Format(format, n, max, typeName);
          info.AddHint(hint, type, true);
        }
        continue;
      }
      if (name == Name::DBit) {
        hint.Format(u"%s[0].B[0]- %s[%u].B[F] %s", n, n, max, typeName);
      } else if (IsBitName(name)) {
        // For X with a maximum of 127 this reads "X0 0...0 F-X127 0...127 F" and the type name.
        hint.Format(u"%s0 0...0 F-%s%u 0...%u F %s", n, n, max, max, typeName);
      } else if (name == Name::DW) {
        hint.Format(u"%s[0]-[%u] %s", n, max, typeName);
      } else {
        hint.Format(u"%s0-%u %s", n, max, typeName);
      }
      info.AddHint(hint, type, Writable(name));
    }
  }
}

}  // namespace nx::toshiba
