/*
 * Keeps the current project services in one atomic pointer that Project() reads on each call, with
 * a static neutral object standing in for null.
 */
#include "server/computed/project_services.h"

#include <atomic>

namespace nx::computed {
namespace {

class NeutralProjectServices final : public ProjectServices {
 public:
  CTableObj* FindObject(const WCHAR*, short) override { return nullptr; }
  bool HasLeaves(const WCHAR*) override { return false; }
  bool WriteItem(CItem*, const VARIANT&) override { return false; }
};

NeutralProjectServices g_neutral;
std::atomic<ProjectServices*> g_installed{nullptr};

}  // namespace

// The exchange hands back the previous pointer, so nested scoped installs restore in reverse
// order.
ProjectServices* InstallProjectServices(ProjectServices* services) { return g_installed.exchange(services); }

ProjectServices& Project() {
  ProjectServices* services = g_installed.load();
  return services != nullptr ? *services : g_neutral;
}

}  // namespace nx::computed
