// Item IDs as clients send them, against a small project: the suffix grammar, the lookups by
// path, the resolution without an item, the browse and the client tag name. None may crash
// or read out of bounds. One character per input byte.
#include <cstddef>
#include <cstdint>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "platform/mfc/cstring_array.h"
#include "server/computed/alias.h"
#include "server/computed/derived_tag.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/tags/tag_table.h"
#include "server/project/client_tag.h"
#include "server/project/item_suffix.h"
#include "server/project/project.h"

namespace {

class QuietLog final : public nx::model::host::EventLog {
 public:
  void AddEvent(int, const WCHAR*, const WCHAR*) override {}
};

// Channel C with device D (on a driver that is not there) and tag T, aliases A (to C.D) and X.Y (to C.D), advanced tag
// S.
struct Fixture {
  Fixture() {
    auto* channel = new CChannel();
    channel->SetName(u"C");
    project.GetChannelTable().Add(channel);
    auto* device = new CDevice(&driver);
    device->SetName(u"D");
    channel->GetDeviceTable()->Add(device);
    auto* tag = new CTag(true);
    tag->SetName(u"T");
    tag->SetAddress(u"R1");
    tag->SetValid(true);
    device->GetTagTable()->Add(tag);
    project.GetAliasTable().Add(new CAlias(u"A", u"C.D"));
    project.GetAliasTable().Add(new CAlias(u"X.Y", u"C.D"));
    auto* advanced = new CAdvancedDerivedTag();
    advanced->SetName(u"S");
    project.GetAdvancedTagRoot().AddTag(advanced, false);
  }
  QuietLog log;
  nx::model::host::ScopedRuntimeServices services{{nullptr, &log, nullptr}};
  // A driver whose module is never found: every address check fails.
  CDriver driver{u"absent_u.dll"};
  CProject project;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  CString text;
  for (std::size_t i = 0; i < size; ++i) text += static_cast<WCHAR>(data[i]);
  CProject& project = fixture.project;

  DWORD rate = 0;
  DATATYPE type = DATATYPE_DEFAULT;
  nx::project::ParseItemSuffix(text, rate, type);
  int writable = -1, complex = 0;
  type = DATATYPE_DEFAULT;
  project.AddItemReference(text, type, writable, 0, complex);
  project.FindTag(text);
  for (short kind :
       {kRecordChannel, kRecordDevice, kRecordTagGroup, kRecordTag, kRecordComputedTagGroup, kRecordComputedTag})
    project.FindObject(text, kind);
  CStringArray names;
  project.GetBranches(text, names);
  project.GetLeaves(text);
  project.IsValidBranch(text);
  nx::project::ClientTagName(text, DATATYPE_WORD, 1, rate, nullptr);
  return 0;
}
