#include "server/widgets/confirm_deletions.h"

#include <atomic>

namespace nx::widgets {
namespace {

std::atomic<bool> g_confirmDeletions{true};

}  // namespace

bool ConfirmDeletions() { return g_confirmDeletions.load(); }

void SetConfirmDeletions(bool on) { g_confirmDeletions.store(on); }

}  // namespace nx::widgets
