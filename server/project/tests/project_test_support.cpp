#include "server/project/tests/project_test_support.h"

#include "server/computed/alias.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/tags/tag_table.h"
#include "server/project/project_texts.h"

namespace nx::project::test {

ProjectTest::ProjectTest() {
  driver.SetReleaseOnRemove(true);
  channel = AddChannel(u"Channel1");
  device = AddDevice(*channel, u"Device1");
  tag1 = AddTag(*device, u"Tag1", u"R1", DATATYPE_WORD);
  driver.TakeCalls();
  env.events.texts.clear();
}

ProjectTest::~ProjectTest() { project.Stop(); }

CChannel* ProjectTest::AddChannel(const WCHAR* name) {
  auto* added = new CChannel();
  added->SetName(name);
  added->SetDriver(&driver.Driver());
  project.GetChannelTable().Add(added);
  return added;
}

CDevice* ProjectTest::AddDevice(CChannel& target, const WCHAR* name) {
  auto* added = new CDevice(&driver.Driver());
  added->SetName(name);
  target.GetDeviceTable()->Add(added);
  return added;
}

CTag* ProjectTest::AddTag(CDevice& target, const WCHAR* name, const WCHAR* address, DATATYPE type) {
  auto* tag = new CTag(true);
  tag->SetName(name);
  tag->SetAddress(address);
  tag->SetRawDataType(type);
  tag->SetValid(true);
  target.GetTagTable()->Add(tag);
  return tag;
}

void ProjectTest::AddAlias(const WCHAR* name, const WCHAR* path, DWORD scanRate) {
  auto* alias = new CAlias(name, path);
  alias->SetScanRate(scanRate);
  project.GetAliasTable().Add(alias);
}

std::string Narrow(const WCHAR* text) {
  std::string narrow;
  for (; text != nullptr && *text != 0; ++text) narrow += static_cast<char>(*text);
  return narrow;
}

std::u16string EventText(UINT id, const WCHAR* argument) {
  CString text;
  text.Format(model::host::ServerText(id), argument);
  return std::u16string(static_cast<const WCHAR*>(text));
}

}  // namespace nx::project::test
