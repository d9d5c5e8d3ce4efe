/*
 * Describes one E5 model to the server: its name, its range of device IDs and one hint for each
 * parameter the catalogue lists for it.
 */
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/catalogue.h"

namespace nx::omron::e5ser {

bool FillE5ModelInfo(int index, CModelInfo& info) {
  if (index < 0 || index >= kModelCount) return false;
  // The copy gives SetName a null-terminated string.
  const std::u16string name(kModelNames[static_cast<std::size_t>(index)]);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(0);
  info.SetMaxID(kHighestUnit);
  info.SetDefID(0);
  // IDs 0 to 99 make 100 devices, hence the + 1.
  info.SetMaxDevices(kHighestUnit + 1);
  for (const E5Parameter& parameter : E5ParametersOf(index)) {
    CString description;
    description.LoadString(parameter.description);
    CString text;
    text.Format(u"%s - %s", parameter.mnemonic, static_cast<const WCHAR*>(description));
    info.AddHint(text, parameter.dataType, true);
  }
  return true;
}

}  // namespace nx::omron::e5ser
