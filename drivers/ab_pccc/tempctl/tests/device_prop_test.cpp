// The device's settings: binary records of both versions, the XML element of the standard and
// the enhanced models, settings refused and records read past while the device is in use, and
// the summary.
#include "drivers/ab_pccc/tempctl/device_prop.h"

#include <gtest/gtest.h>

#include <bit>

#include "common/tables/record_fields.h"
#include "drivers/ab_pccc/tempctl/models.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"

namespace nx::tempctl {
namespace {

using S = Bulletin900DeviceSettings;
using kit::test::LoadDeviceXml;
using kit::test::ModelDevice;

void WriteRecord(CMemFile& file, WORD version, float factor, DWORD scaling, std::optional<DWORD> input) {
  tables::records::Write<WORD>(&file, 0);
  tables::records::Write<WORD>(&file, version);
  tables::records::Write<DWORD>(&file, std::bit_cast<DWORD>(factor));
  tables::records::Write<DWORD>(&file, scaling);
  if (input) tables::records::Write<DWORD>(&file, *input);
  file.SeekToBegin();
}

TEST(TempctlDeviceProp, RecordsOfBothVersions) {
  {
    CMemFile file;
    WriteRecord(file, 0, 2.5F, 1, std::nullopt);
    CBulletin900DeviceProp prop(nullptr, nullptr);
    ASSERT_EQ(prop.Load(&file), 1);
    const S s = prop.Get();
    EXPECT_FLOAT_EQ(s.scalingFactor, 2.5F);
    EXPECT_EQ(s.processValueScaling, 1u);
    EXPECT_EQ(s.inputType, kInputTcPt) << "a version 0 record loads InputType 0";
  }
  CMemFile file;
  WriteRecord(file, 1, 100.0F, 0, kInputAnalog);
  CBulletin900DeviceProp prop(nullptr, nullptr);
  ASSERT_EQ(prop.Load(&file), 1);
  EXPECT_EQ(prop.Get().inputType, kInputAnalog);
  CMemFile saved;
  prop.Save(&saved);
  saved.SeekToBegin();
  CBulletin900DeviceProp again(nullptr, nullptr);
  ASSERT_EQ(again.Load(&saved), 1);
  EXPECT_FLOAT_EQ(again.Get().scalingFactor, 100.0F);
  EXPECT_EQ(again.Get().inputType, kInputAnalog);
}

TEST(TempctlDeviceProp, XmlElementOfTheModel) {
  struct Case {
    const char16_t* model;
    const char16_t* body;
    float factor;
    std::uint32_t scaling;
    std::uint32_t input;
  };
  const Case cases[] = {
      {u"900-TC8", u"", 10.0F, 0, kInputTcPt},
      {u"900-TC8",
       u"<Standard><ProcessValueScaling>true</ProcessValueScaling><ScalingFactor>2.5</ScalingFactor></Standard>", 2.5F,
       1, kInputTcPt},
      {u"900-TC8", u"<Enhanced><ScalingFactor>2.5</ScalingFactor></Enhanced>", 10.0F, 0, kInputTcPt},
      {u"900-TC16 Enhanced", u"<Enhanced><InputType>analog INPUT</InputType></Enhanced>", 10.0F, 0, kInputAnalog},
      {u"900-TC16 Enhanced", u"<Enhanced><InputType>Thermocouple</InputType></Enhanced>", 10.0F, 0, kInputTcPt},
      {u"900-TC16 Enhanced", u"<Enhanced><ScalingFactor>-3</ScalingFactor></Enhanced>", 1.0F, 0, kInputTcPt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.body, c.body + std::u16string_view(c.body).size()));
    ModelDevice device(c.model);
    CBulletin900DeviceProp prop(&device, nullptr);
    LoadDeviceXml(prop, c.body);
    const S s = prop.Get();
    EXPECT_FLOAT_EQ(s.scalingFactor, c.factor);
    EXPECT_EQ(s.processValueScaling, c.scaling);
    EXPECT_EQ(s.inputType, c.input);
  }
}

TEST(TempctlDeviceProp, NothingChangesWhileTheDeviceIsInUse) {
  ModelDevice device(u"900-TC16 Enhanced");
  CBulletin900DeviceProp prop(&device, nullptr);
  prop.SetModified(false);
  device.AddRef();
  EXPECT_FALSE(prop.Set({.scalingFactor = 5.0F, .processValueScaling = 1, .inputType = kInputAnalog}));
  CMemFile file;
  WriteRecord(file, 1, 3.0F, 1, kInputAnalog);
  ASSERT_EQ(prop.Load(&file), 1);
  EXPECT_EQ(file.GetPosition(), file.GetLength()) << "read past";
  EXPECT_FLOAT_EQ(prop.Get().scalingFactor, 10.0F);
  EXPECT_EQ(prop.Get().processValueScaling, 0u);
  EXPECT_FALSE(prop.IsModified());
  device.Release();
  EXPECT_TRUE(prop.Set({.scalingFactor = 0.0F, .processValueScaling = 1, .inputType = kInputAnalog}));
  EXPECT_FLOAT_EQ(prop.Get().scalingFactor, 1.0F) << "a factor of 0 is stored as 1";
  EXPECT_TRUE(prop.IsModified());
}

TEST(TempctlDeviceProp, Summary) {
  ModelDevice device(u"900-TC8 Enhanced");
  CBulletin900DeviceProp prop(&device, nullptr);
  prop.Set({.scalingFactor = 2.5F, .processValueScaling = 1, .inputType = kInputAnalog});
  CString text;
  prop.GetSettingsText(text);
  EXPECT_EQ(
      std::u16string(static_cast<const WCHAR*>(text)),
      u"\r\nProcess Value Scaling: Enabled\r\nProcess Value Scaling Factor: 2.50\r\nInputType : Analog Input\r\n");
}

}  // namespace
}  // namespace nx::tempctl
