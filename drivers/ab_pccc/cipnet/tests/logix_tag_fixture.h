// Scan tag records of Logix tags as the framework hands them to the driver's parse hook, on a
// fake ControlLogix device without a settings object (the driver's defaults apply); released
// at the end as the framework releases them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/tags/logix_tag_area.h"
#include "drivers/ab_pccc/cipnet/tags/tag_attach.h"
#include "drivers/test_host/fake_channel.h"
#include "drivers/test_host/fake_device.h"
#include "drivers/test_host/fake_tag.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::cipnet {

class LogixTagFixture : public ::testing::Test {
 protected:
  ~LogixTagFixture() override {
    for (auto& record : records_) ReleaseLogixTag(*record);
  }

  // The record of a tag of that address, attached (null when the hook refuses it).
  CScanTag* Attach(const WCHAR* address, DATATYPE type = DATATYPE_LONG, driver_test::FakeDevice* device = nullptr) {
    if (device == nullptr) device = &device_;
    auto record = std::make_unique<CScanTag>();
    const std::u16string name = u"Tag" + std::u16string(1, static_cast<char16_t>(u'A' + records_.size() % 26)) +
                                std::u16string(records_.size() / 26 + 1, u'x');
    record->tag = &device->AddTag(name.c_str(), address, type, 100);
    record->device = device;
    record->dataType = type;
    if (!AttachLogixTag(*record)) return nullptr;
    records_.push_back(std::move(record));
    return records_.back().get();
  }

  // What the framework's block record of `member` starts from: a copy, at the block's start.
  static CScanTag BlockRequestOf(const CScanTag& member, int elements) {
    CScanTag request = member;
    request.flags = ScanTagFlags();
    request.flags.blockRecord = true;
    request.offset = 0;
    request.dataSize = 8 * elements;
    return request;
  }

  driver_test::FakeChannel channel_{u"Channel1", u"ControlLogix Ethernet"};
  driver_test::FakeDevice& device_ = channel_.AddDevice(u"Device1", u"ControlLogix 5500", 1);
  std::vector<std::unique_ptr<CScanTag>> records_;
};

}  // namespace nx::cipnet
