/*
 * Keeps the one slot through which the tag code reaches its services. Tags() returns a reference,
 * so callers need no null check.
 */
#include "server/model/tags/tag_services.h"

#include "platform/sync/thread.h"

namespace nx::model {
namespace {

// Refuses every item request, so with this object in place CTagValue::Connect fails at its first
// step.
class NeutralTagServices final : public TagServices {
 public:
  bool ResolveItem(const WCHAR*, DWORD, CItem*) override { return false; }
  bool ActivateItem(CItem*, bool) override { return false; }
  bool ReleaseItem(CItem*) override { return false; }
  CTag* FindTag(const WCHAR*) override { return nullptr; }
  void CreateInternalAliases(CTableObj*) override {}
  void RunTagPropertySheet(CTagTable*, CWnd*, CString*) override {}
  CTagGroup* RunTagGroupNameDialog(CTagGroupTable*, CTagGroup*, CWnd*) override { return nullptr; }
  void Pause(DWORD milliseconds) override { ::Sleep(milliseconds); }
};

// Must stay above g_slot, whose constructor takes a reference to it.
NeutralTagServices g_neutral;
host::ServiceSlot<TagServices> g_slot{"the tag services", g_neutral};

}  // namespace

TagServices* InstallTagServices(TagServices* services) { return g_slot.Install(services); }

TagServices& Tags() { return g_slot.Get(); }

}  // namespace nx::model
