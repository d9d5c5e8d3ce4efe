// The channel settings record: its name and version, a version 1 record whose one further
// value is dropped, and another driver's record that is left for the next reader.
#include "drivers/ab_pccc/pcccnet/channel_prop.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/tables/file_string.h"
#include "platform/files/memory_file.h"

namespace nx::pcccnet {
namespace {

std::vector<BYTE> Record(const CString& name, std::initializer_list<BYTE> after) {
  CMemFile file;
  WriteFileString(&file, name);
  std::vector<BYTE> bytes = file.Detach();
  bytes.insert(bytes.end(), after);
  return bytes;
}

TEST(PcccnetChannelProp, RecordOfItsNameAndVersions) {
  CAbEthChannelProp prop(nullptr, nullptr);
  CMemFile saved;
  prop.Save(&saved);
  const std::vector<BYTE> record = saved.Detach();
  const std::vector<BYTE> version2 = Record(u"ABEthernet_Channel_Prop", {0, 0, 2, 0});
  EXPECT_EQ(record, version2);

  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    ULONGLONG position;  // where the next record starts
  } cases[] = {
      {"version 2", Record(u"ABEthernet_Channel_Prop", {0, 0, 2, 0, 0x55}), version2.size()},
      {"version 1 with its dropped value", Record(u"ABEthernet_Channel_Prop", {0, 0, 1, 0, 9, 8, 7, 6, 0x55}),
       version2.size() + 4},
      {"another record", Record(u"Other", {1, 2}), 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAbEthChannelProp loaded(nullptr, nullptr);
    CMemFile file(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
    EXPECT_EQ(loaded.Load(&file), 1);
    EXPECT_EQ(file.GetPosition(), c.position);
  }
}

}  // namespace
}  // namespace nx::pcccnet
