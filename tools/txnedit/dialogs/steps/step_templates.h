// The templates of the step dialogs, registered once as the first dialog is made.
#pragma once

namespace nx::txnedit::steps {

void RegisterStepTemplates();

// Each group of dialogs adds its templates.
void AddWriteStepForms();
void AddReadUpdateForms();
void AddTestStepForms();
void AddBufferStepForms();
void AddFlowStepForms();

}  // namespace nx::txnedit::steps
