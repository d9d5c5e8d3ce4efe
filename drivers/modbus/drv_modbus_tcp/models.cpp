#include "drivers/modbus/drv_modbus_tcp/models.h"

namespace nx::modbus_tcp {
namespace {

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace

int ModelIndex(std::u16string_view name) {
  for (int i = 0; i < kModelCount; ++i) {
    if (EqualNoCase(name, kModelNames[static_cast<std::size_t>(i)])) return i;
  }
  return -1;
}

bool IsRegisterMapModel(Model model) {
  return model == Model::Instromet || model == Model::RoxarRfm || model == Model::FluentaFgm;
}

DeviceKind KindOfDevice(Model model, const DeviceId& id, const LocalHost& local) {
  if (model == Model::Mailbox) return DeviceKind::Mailbox;
  if (model == Model::Modbus && NamesThisComputer(id, local)) return DeviceKind::LocalSlave;
  return DeviceKind::Remote;
}

}  // namespace nx::modbus_tcp
