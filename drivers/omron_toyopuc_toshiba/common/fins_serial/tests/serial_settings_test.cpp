// The device settings as both serial FINS modules keep them: the record (the request size
// after the reserved word and version, capped at the driver's largest), and the XML, where the
// request size is an optional element.
#include <gtest/gtest.h>

#include <vector>

#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "drivers/test_host/driver_host.h"
#include "platform/files/memory_file.h"

namespace nx::omron {
namespace {

using driver_test::DriverHost;
namespace records = tables::records;
using Bytes = std::vector<BYTE>;

// One driver module the tests run against; `name` becomes the suffix of the test's name.
struct SettingsCase {
  const char* name;
  const WCHAR* module;
  WORD largest;  // also the default
};

class FinsSerialSettingsTest : public ::testing::TestWithParam<SettingsCase> {
 protected:
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(GetParam().module);
    ASSERT_TRUE(host_->Start());
    device_ = &host_->AddChannel(u"Channel1").AddDevice(u"PLC1", u"CS1", 0);
  }
  // Saves the settings and takes the request size from bytes 4 and 5, low byte first: 0x00 0x02
  // gives 512. A short record gives -1, which matches no expected size and avoids reading past the
  // end.
  int SavedSize() {
    CMemFile file;
    EXPECT_EQ(device_->CustomProp()->Save(&file), 1);
    const Bytes saved = file.Detach();
    EXPECT_EQ(saved.size(), 6u);
    return saved.size() < 6 ? -1 : saved[4] | saved[5] << 8;
  }
  // Builds the six-byte record by hand: two zero words, then the size. The file has to be rewound
  // before Load, since writing leaves its position at the end.
  void LoadRecord(WORD requestSize) {
    CMemFile file;
    records::Write<WORD>(&file, 0);
    records::Write<WORD>(&file, 0);
    records::Write<WORD>(&file, requestSize);
    file.SeekToBegin();
    ASSERT_EQ(device_->CustomProp()->Load(&file), 1);
  }
  void LoadXml(const WCHAR* fragment) {
    CXmlFile xml;
    ASSERT_TRUE(xml.OpenFragment(fragment));
    ASSERT_TRUE(device_->CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  }

  std::unique_ptr<DriverHost> host_;
  driver_test::FakeDevice* device_ = nullptr;
};

// 64 lies below both modules' largest size and is kept; 4000 lies above both 512 and 128 and is
// cut down.
TEST_P(FinsSerialSettingsTest, TheRecordHoldsTheRequestSizeCappedAtTheLargest) {
  EXPECT_EQ(SavedSize(), GetParam().largest);
  LoadRecord(64);
  EXPECT_EQ(SavedSize(), 64);
  LoadRecord(4000);
  EXPECT_EQ(SavedSize(), GetParam().largest);
}

// Loading 32 first matters: the second load then proves that a missing element restores the
// default instead of keeping the previous value.
TEST_P(FinsSerialSettingsTest, XmlWithoutTheRequestSizeHasTheDefault) {
  LoadXml(u"<Device><RequestSize>32</RequestSize></Device>");
  EXPECT_EQ(SavedSize(), 32);
  LoadXml(u"<Device></Device>");
  EXPECT_EQ(SavedSize(), GetParam().largest);
}

INSTANTIATE_TEST_SUITE_P(Drivers, FinsSerialSettingsTest,
                         ::testing::Values(SettingsCase{"HostLink", FINS_SER_MODULE, 512},
                                           SettingsCase{"Toolbus", TOOLBUS_MODULE, 128}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nx::omron
