#include "platform/ui/dialog_template.h"

#include <optional>

#include "platform/resources/module_key.h"
#include "platform/resources/module_registrations.h"

namespace nx::ui {
namespace {

resources::ModuleRegistrations<DialogTemplateRegistrar>& Registrations() {
  static auto* registrations = new resources::ModuleRegistrations<DialogTemplateRegistrar>();
  return *registrations;
}

const DialogTemplate* FindInModule(HINSTANCE module, UINT id) {
  auto found =
      Registrations().FindFirst(resources::KeyOfModule(module), [id](const DialogTemplateRegistrar& registrar) {
        for (const DialogTemplate& entry : registrar.Templates()) {
          if (entry.id == id) return std::optional<const DialogTemplate*>(&entry);
        }
        return std::optional<const DialogTemplate*>();
      });
  return found.value_or(nullptr);
}

}  // namespace

DialogTemplateRegistrar::DialogTemplateRegistrar(std::span<const DialogTemplate> templates) : templates_(templates) {
  Registrations().Add(resources::KeyOfAddress(this), this);
}

DialogTemplateRegistrar::~DialogTemplateRegistrar() { Registrations().Remove(this); }

const DialogTemplate* FindDialogTemplate(HINSTANCE module, UINT id) {
  if (const DialogTemplate* found = FindInModule(module, id)) return found;
  return module ? FindInModule(nullptr, id) : nullptr;
}

}  // namespace nx::ui
