/*
 * Keeps the registered tables of dialog templates by module, finds a template in them by ID and
 * makes its controls in a window. A registrar enters itself under the module its own address lies
 * in and takes itself out when destroyed. Lookups return pointers into the registered tables, not
 * copies.
 */
#include "platform/ui/dialog_template.h"

#include <optional>

#include "platform/resources/module_key.h"
#include "platform/resources/module_registrations.h"
#include "platform/ui/gdi.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_functions.h"

namespace nx::ui {
namespace {

resources::ModuleRegistrations<DialogTemplateRegistrar>& Registrations() {
  // Never deleted, so that static registrars can register and remove themselves in whatever order
  // static objects are made and destroyed.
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

DialogTemplateRegistrar::DialogTemplateRegistrar(std::span<const DialogTemplate> templates) : m_templates(templates) {
  Registrations().Add(resources::KeyOfAddress(this), this);
}

DialogTemplateRegistrar::~DialogTemplateRegistrar() { Registrations().Remove(this); }

const DialogTemplate* FindDialogTemplate(HINSTANCE module, UINT id) {
  if (const DialogTemplate* found = FindInModule(module, id)) return found;
  // A null module already means the program, so a second search would only repeat the first.
  return module ? FindInModule(nullptr, id) : nullptr;
}

std::vector<UINT> ListDialogTemplateIds(HINSTANCE module) {
  std::vector<UINT> ids;
  Registrations().ForEach(resources::KeyOfModule(module), [&ids](const DialogTemplateRegistrar& registrar) {
    for (const DialogTemplate& entry : registrar.Templates()) ids.push_back(entry.id);
  });
  return ids;
}

void CreateTemplateControls(HWND window, const DialogTemplate& form) {
  HFONT font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  for (const ControlTemplate& control : form.controls) {
    WindowCreation creation;
    creation.className = control.className;
    creation.text = control.text;
    // WS_VISIBLE is left out for a hidden control but not taken away, so a hidden entry must not
    // name it in its own style.
    creation.style = control.style | WS_CHILD | (control.hidden ? 0 : WS_VISIBLE);
    creation.rect = control.rect;
    creation.parent = window;
    creation.id = control.id;
    if (HWND made = CreateWindowObject(creation, nullptr))
      SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  }
}

}  // namespace nx::ui
