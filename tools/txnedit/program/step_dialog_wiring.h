// The step list's dialogs: every step kind that has settings opens its dialog from the step
// dialogs' library, with the editor's help, the format property dialogs over the document's
// profile and the document's global profile.
#pragma once

namespace nx::txnedit {

class CGADocument;

void WireStepDialogs(CGADocument& document);
void UnwireStepDialogs();

}  // namespace nx::txnedit
