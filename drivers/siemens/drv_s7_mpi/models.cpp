#include "drivers/siemens/drv_s7_mpi/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/siemens/drv_s7_mpi/addresses.h"
#include "drivers/siemens/drv_s7_mpi/channel_prop.h"

namespace nx::s7mpi {
namespace {

constexpr int kMaxDevices = 127;

}  // namespace

int ModelIndex(std::u16string_view name) { return kit::UpperAscii(name) == kit::UpperAscii(kModelName) ? 0 : -1; }

bool FillModelInfo(int index, CModelInfo& info) {
  if (index != 0) return false;
  const std::u16string name(kModelName);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetNumIDFormat(CModelInfo::IDFORMAT_DECIMAL);
  info.SetMinID(0);
  info.SetMaxID(kMaxStation);
  info.SetDefID(kDefaultStation);
  info.SetMaxDevices(kMaxDevices);
  for (const AddressHint& hint : AddressHints()) {
    info.AddHint(hint.text.c_str(), static_cast<DATATYPE>(hint.type), hint.readWrite);
  }
  return true;
}

}  // namespace nx::s7mpi
