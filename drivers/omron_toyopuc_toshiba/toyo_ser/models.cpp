/*
 * Describes the driver's single model to the framework: its device ID limits and the address hints
 * offered for it. The hints are generated from the same area table that the address check uses, so
 * a change to an area's limits reaches both.
 */
#include "drivers/omron_toyopuc_toshiba/toyo_ser/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/omron_toyopuc_toshiba/common/toyopuc/statistics.h"
#include "drivers/omron_toyopuc_toshiba/toyo_ser/addresses.h"
#include "platform/mfc/cstring.h"

namespace nx::toyopuc::serial {
namespace {

constexpr DATATYPE kWordTypes[] = {DATATYPE_BYTE, DATATYPE_WORD, DATATYPE_SHORT, DATATYPE_BCD};
constexpr DATATYPE kLongTypes[] = {DATATYPE_DWORD, DATATYPE_LONG, DATATYPE_LBCD};

// The plain and the "#" hint of the area's addresses 0 to `last` as `type`.
void AddHints(CModelInfo& info, const SerialArea& area, DATATYPE type, unsigned last) {
  // The format's %s needs a terminated string, so the single letter gets a closing zero.
  const WCHAR name[] = {static_cast<WCHAR>(area.letter), 0};
  // Area D with last 0x2FFF gives "D0000-D2FFF" and "#D0000-#D2FFF", each followed by the type's
  // name.
  for (const WCHAR* format : {u"%s0000-%s%04X %s", u"#%s0000-#%s%04X %s"}) {
    CString text;
    text.Format(format, name, name, last, GetDataTypeName(type));
    info.AddHint(text, type, true);
  }
}

}  // namespace

void FillModelInfo(CModelInfo& info) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(0);
  // The channel keeps kMaxDevices statistics records indexed by device ID, so the highest ID is
  // one less.
  info.SetMaxID(kMaxDevices - 1);
  info.SetDefID(0);
  info.SetMaxDevices(kMaxDevices);
  info.SetNumIDFormat(CModelInfo::IDFORMAT_OCTAL);
  for (const SerialArea& area : kAreas) {
    if (area.kind == AreaKind::Bit) AddHints(info, area, DATATYPE_BOOLEAN, area.maxBit);
    for (const DATATYPE type : kWordTypes) AddHints(info, area, type, area.maxWord);
    // One lower because a 32-bit value needs two words, matching InRange: D ends at 2FFE here.
    for (const DATATYPE type : kLongTypes) AddHints(info, area, type, area.maxWord - 1u);
  }
  for (const StatisticName& statistic : StatisticNames()) {
    CString text;
    text.Format(u"%s %s", std::u16string(statistic.name).c_str(), GetDataTypeName(DATATYPE_LONG));
    info.AddHint(text, DATATYPE_LONG, true);
  }
}

}  // namespace nx::toyopuc::serial
