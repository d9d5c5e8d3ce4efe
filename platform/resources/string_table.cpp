#include "platform/resources/string_table.h"

#include "platform/resources/module_registrations.h"
#include "platform/text/format.h"

namespace nx::resources {
namespace {

ModuleRegistrations<StringTableRegistrar>& Tables() {
  static auto* const tables = new ModuleRegistrations<StringTableRegistrar>;
  return *tables;
}

std::optional<std::u16string> FindInModule(ModuleKey module, UINT id) {
  return Tables().FindFirst(module, [id](const StringTableRegistrar& registrar) {
    for (const StringEntry& entry : registrar.Table()) {
      if (entry.id == id) return std::optional<std::u16string>(entry.text);
    }
    return std::optional<std::u16string>();
  });
}

}  // namespace

StringTableRegistrar::StringTableRegistrar(std::span<const StringEntry> table) : m_table(table) {
  Tables().Add(KeyOfAddress(this), this);
}

StringTableRegistrar::~StringTableRegistrar() { Tables().Remove(this); }

std::optional<std::u16string> LoadString(HMODULE module, UINT id) { return FindInModule(KeyOfModule(module), id); }

std::vector<UINT> ListStringIds(HMODULE module) {
  std::vector<UINT> ids;
  Tables().ForEach(KeyOfModule(module), [&ids](const StringTableRegistrar& registrar) {
    for (const StringEntry& entry : registrar.Table()) ids.push_back(entry.id);
  });
  return ids;
}

std::optional<std::u16string> LoadStringOfModuleAt(const void* address, UINT id) {
  return FindInModule(KeyOfAddress(address), id);
}

std::u16string MissingTextPlaceholder(UINT id) {
  return text::Format(u"<<Message text unavailable for ID '%d'>>", static_cast<int>(id));
}

std::u16string LoadStringOrPlaceholder(HMODULE module, UINT id) {
  std::optional<std::u16string> text = LoadString(module, id);
  return text ? std::move(*text) : MissingTextPlaceholder(id);
}

}  // namespace nx::resources
