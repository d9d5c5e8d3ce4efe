#include "platform/resources/version.h"

#include "platform/resources/module_registrations.h"

namespace nx::resources {
namespace {

ModuleRegistrations<ModuleVersionRegistrar>& Records() {
  static auto* const records = new ModuleRegistrations<ModuleVersionRegistrar>;
  return *records;
}

std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

ModuleVersion Copy(const ModuleVersionRecord& record) {
  return ModuleVersion{
      .fileVersion = record.fileVersion,
      .productVersion = record.productVersion,
      .fileFlags = record.fileFlags,
      .companyName = Text(record.companyName),
      .productName = Text(record.productName),
      .fileDescription = Text(record.fileDescription),
      .comments = Text(record.comments),
      .internalName = Text(record.internalName),
      .legalCopyright = Text(record.legalCopyright),
      .fileVersionText = Text(record.fileVersionText),
      .productVersionText = Text(record.productVersionText),
  };
}

}  // namespace

ModuleVersionRegistrar::ModuleVersionRegistrar(const ModuleVersionRecord& record) : m_record(record) {
  Records().Add(KeyOfAddress(this), this);
}

ModuleVersionRegistrar::~ModuleVersionRegistrar() { Records().Remove(this); }

std::optional<ModuleVersion> GetModuleVersion(HMODULE module) {
  return Records().FindFirst(KeyOfModule(module), [](const ModuleVersionRegistrar& registrar) {
    return std::optional<ModuleVersion>(Copy(registrar.Record()));
  });
}

}  // namespace nx::resources
