/*
 * Looks up the GE serial models by name and describes one, by its index, to the server. The hints
 * are built from the same GeModel entry as the name, so both follow the list.
 */
#include "drivers/ge/common/serial/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/ge/common/addressing/hints.h"
#include "drivers/ge/common/addressing/serial.h"

namespace nx::ge {
namespace {

constexpr int kMaxDevices = 128;

}  // namespace

int GeSerialModelIndex(std::u16string_view name) { return GeModelIndex(GeSerialModels(), name); }

bool FillGeSerialModelInfo(int index, CModelInfo& info) {
  const auto models = GeSerialModels();
  // A bad index returns before `info` is touched, so the caller's object stays as it was.
  if (index < 0 || static_cast<std::size_t>(index) >= models.size()) return false;
  const GeModel& model = models[static_cast<std::size_t>(index)];
  const std::u16string name(model.name);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetMaxDevices(kMaxDevices);
  // The serial grammar leaves out forms these drivers do not accept, such as bits of a word and
  // strings.
  AddGeAddressHints(info, model, kGeSerialGrammar);
  return true;
}

}  // namespace nx::ge
