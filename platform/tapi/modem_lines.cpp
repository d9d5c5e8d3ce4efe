/*
 * Passes new line lists to the provider and keeps the two functions that stand in for the user in
 * the line dialogs. The setters swap an answerer under one mutex and hand back the old one, which
 * a caller can reinstall later; the run functions copy it under that mutex and call the copy.
 */
#include "platform/tapi/modem_lines.h"

#include <mutex>
#include <utility>

#include "platform/sync/ordered_mutex.h"
#include "platform/tapi/provider.h"

namespace nx::tapi {
namespace {

struct Answerers {
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kPlatformState};
  ConfigDialogAnswerer config;
  TranslateDialogAnswerer translate;
};

Answerers& TheAnswerers() {
  static Answerers answerers;
  return answerers;
}

}  // namespace

void SetModemLines(std::vector<ModemLine> lines) { Provider::Get().SetLines(std::move(lines)); }

ConfigDialogAnswerer SetConfigDialogAnswerer(ConfigDialogAnswerer answerer) {
  std::lock_guard lock(TheAnswerers().mutex);
  return std::exchange(TheAnswerers().config, std::move(answerer));
}

TranslateDialogAnswerer SetTranslateDialogAnswerer(TranslateDialogAnswerer answerer) {
  std::lock_guard lock(TheAnswerers().mutex);
  return std::exchange(TheAnswerers().translate, std::move(answerer));
}

std::optional<std::vector<BYTE>> RunConfigDialog(DWORD deviceID, const std::vector<BYTE>& config) {
  ConfigDialogAnswerer answerer;
  {
    // Only the copy needs the lock; the answerer runs after it is released, so it may itself
    // install another one.
    std::lock_guard lock(TheAnswerers().mutex);
    answerer = TheAnswerers().config;
  }
  return answerer ? answerer(deviceID, config) : config;
}

bool RunTranslateDialog(DWORD deviceID, const std::u16string& address) {
  TranslateDialogAnswerer answerer;
  {
    std::lock_guard lock(TheAnswerers().mutex);
    answerer = TheAnswerers().translate;
  }
  return answerer ? answerer(deviceID, address) : true;
}

}  // namespace nx::tapi
