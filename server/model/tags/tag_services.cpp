#include "server/model/tags/tag_services.h"

#include <atomic>

#include "platform/sync/thread.h"

namespace nx::model {
namespace {

class NeutralTagServices final : public TagServices {
 public:
  bool ResolveItem(const WCHAR*, DWORD, CItem*) override { return false; }
  bool ActivateItem(CItem*, bool) override { return false; }
  bool ReleaseItem(CItem*) override { return false; }
  CTag* FindTag(const WCHAR*) override { return nullptr; }
  WCHAR GetCsvDelimiter() override { return u','; }
  void CreateInternalAliases(CTableObj*) override {}
  void RunTagPropertySheet(CTagTable*, CWnd*, CString*) override {}
  CTagGroup* RunTagGroupNameDialog(CTagGroupTable*, CTagGroup*, CWnd*) override { return nullptr; }
  void Pause(DWORD milliseconds) override { ::Sleep(milliseconds); }
};

NeutralTagServices g_neutral;
std::atomic<TagServices*> g_installed{nullptr};

}  // namespace

TagServices* InstallTagServices(TagServices* services) { return g_installed.exchange(services); }

TagServices& Tags() {
  TagServices* services = g_installed.load();
  return services != nullptr ? *services : g_neutral;
}

}  // namespace nx::model
