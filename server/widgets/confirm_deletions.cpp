/*
 * Keeps the one source in an atomic pointer that it does not own; an installed source must outlive
 * its installation, and with none the answer is yes.
 */
#include "server/widgets/confirm_deletions.h"

#include <atomic>

namespace nx::widgets {
namespace {

std::atomic<ConfirmDeletionsSource*> g_source{nullptr};

}  // namespace

bool ConfirmDeletions() {
  ConfirmDeletionsSource* source = g_source.load();
  return source == nullptr || source->ConfirmDeletions();
}

ConfirmDeletionsSource* InstallConfirmDeletionsSource(ConfirmDeletionsSource* source) {
  return g_source.exchange(source);
}

}  // namespace nx::widgets
