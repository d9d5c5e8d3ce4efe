// The project's item service in miniature, for tests of the object model with real driver
// modules: "<channel>.<device>.<address>" names a dynamic address of a device, for which a
// runtime tag is made and handed to the driver; activation starts the driver's scan of the tag.
#pragma once

#include "common/contract/tag.h"
#include "server/model/channels/channel_table.h"
#include "server/model/tags/tag_services.h"

namespace nx::model::records_test {

// A runtime tag as the project's item service makes it for a client item.
class RuntimeTag final : public CTag {
 public:
  RuntimeTag(const CString& address, int dataType, int access, DWORD scanRate);
};

class ItemService final : public TagServices {
 public:
  explicit ItemService(CChannelTable& channels) : m_channels(channels) {}

  bool ResolveItem(const WCHAR* itemId, DWORD scanRate, CItem* item) override;
  bool ActivateItem(CItem* item, bool active) override;
  bool ReleaseItem(CItem* item) override;
  CTag* FindTag(const WCHAR*) override { return nullptr; }
  void CreateInternalAliases(CTableObj*) override {}
  void RunTagPropertySheet(CTagTable*, CWnd*, CString*) override {}
  CTagGroup* RunTagGroupNameDialog(CTagGroupTable*, CTagGroup*, CWnd*) override { return nullptr; }
  void Pause(DWORD milliseconds) override;

 private:
  CChannelTable& m_channels;
};

}  // namespace nx::model::records_test
