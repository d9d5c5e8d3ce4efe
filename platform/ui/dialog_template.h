// Dialog templates: the controls of a dialog or property page, in their dialog order, with
// classes, IDs, texts, styles and places. A module keeps its templates in C++ tables and
// registers them for itself with a static registrar, as it does its string tables:
//
//   namespace {
//   constexpr nx::ui::ControlTemplate kBlockSizes[] = {
//       {WC_EDIT, 5001, u"", ES_NUMBER | WS_TABSTOP, {10, 10, 60, 22}},
//       {UPDOWN_CLASS, 5005, u"", UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS, {60, 10, 76, 22}},
//   };
//   constexpr nx::ui::DialogTemplate kTemplates[] = {{5000, u"Block Sizes", {250, 150}, kBlockSizes}};
//   const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};
//   }  // namespace
//
// The registrar finds its module from its own address; the tables must outlive it.
#pragma once

#include <span>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/win/types.h"

namespace nx::ui {

struct ControlTemplate {
  const WCHAR* className;
  UINT id;
  const WCHAR* text;
  DWORD style;          // the class's styles and WS_ flags; WS_CHILD and WS_VISIBLE are added
  RECT rect;            // in the dialog's client area, pixels
  bool hidden = false;  // made without WS_VISIBLE
};

struct DialogTemplate {
  UINT id;
  const WCHAR* caption;
  SIZE size;
  std::span<const ControlTemplate> controls;
};

class DialogTemplateRegistrar {
 public:
  explicit DialogTemplateRegistrar(std::span<const DialogTemplate> templates);
  ~DialogTemplateRegistrar();
  DialogTemplateRegistrar(const DialogTemplateRegistrar&) = delete;
  DialogTemplateRegistrar& operator=(const DialogTemplateRegistrar&) = delete;

  std::span<const DialogTemplate> Templates() const { return m_templates; }

 private:
  std::span<const DialogTemplate> m_templates;
};

// The template `id` of the module (null: the program), else of the program; null when
// neither has it. Valid while the module that registered it stays loaded.
const DialogTemplate* FindDialogTemplate(HINSTANCE module, UINT id);

// The IDs of every template of the module, in registration order: an ID given twice appears
// twice (only its first template is ever found).
std::vector<UINT> ListDialogTemplateIds(HINSTANCE module);

// Gives `window` the dialog font and makes the template's controls in it, in order.
void CreateTemplateControls(HWND window, const DialogTemplate& form);

}  // namespace nx::ui
