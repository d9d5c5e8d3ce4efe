#include "tools/txnedit/dialogs/steps/step_templates.h"

#include "platform/ui/dialog_template.h"
#include "tools/txnedit/dialogs/steps/form_builder.h"

namespace nx::txnedit::steps {
namespace {

std::span<const nx::ui::DialogTemplate> BuildAll() {
  AddWriteStepForms();
  AddReadUpdateForms();
  AddTestStepForms();
  AddBufferStepForms();
  AddFlowStepForms();
  return FinishedForms();
}

}  // namespace

void RegisterStepTemplates() {
  // A static of this module: the registrar finds its module from its own address.
  static const nx::ui::DialogTemplateRegistrar registrar{BuildAll()};
}

}  // namespace nx::txnedit::steps
