#include "tools/txnedit/editor/step_dialog_registry.h"

#include <map>

namespace nx::txnedit {
namespace {

// Filled on the UI thread only, as the dialogs run there.
std::map<unsigned, StepDialogOpener>& Openers() {
  static std::map<unsigned, StepDialogOpener> openers;
  return openers;
}

}  // namespace

void RegisterStepDialog(unsigned kind, StepDialogOpener opener) {
  if (opener) {
    Openers()[kind] = std::move(opener);
  } else {
    Openers().erase(kind);
  }
}

const StepDialogOpener* FindStepDialog(unsigned kind) {
  const auto found = Openers().find(kind);
  return found != Openers().end() ? &found->second : nullptr;
}

}  // namespace nx::txnedit
