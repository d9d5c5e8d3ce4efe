/*
 * Saves settings through CWagoDeviceProp into a memory file and loads them again, or loads records
 * written by hand field by field, and checks which values survive. Set and Load can both leave a
 * request to generate tags, which TakeGenerateRequest hands out once. A device that is referenced
 * changes the rules: the record is still read to its end, but only its port is taken over.
 */
#include "drivers/modbus/drv_wago_tcp/device_prop.h"

#include <gtest/gtest.h>

#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "platform/files/memory_file.h"

namespace nx::wago {
namespace {

using tables::records::Write;

TEST(WagoDeviceProp, SavesAndLoadsTheSlotList) {
  CWagoDeviceProp saved(nullptr, nullptr);
  WagoSettings s;
  s.port = 1502;
  s.holdingBlock = 500;  // clamped to 120
  s.oneBased = false;
  s.slots[0] = ModuleFromCatalogue(3);
  s.slots[7] = ModuleFromCatalogue(100);
  s.slots[7].inputType = DATATYPE_BYTE;
  s.slots[9] = ModuleFromCatalogue(kGenericModule);
  s.slots[9].counts.analogInputs = 7;
  saved.Set(s);
  EXPECT_TRUE(saved.TakeGenerateRequest());
  EXPECT_FALSE(saved.TakeGenerateRequest());

  CMemFile file;
  saved.Save(&file);
  // Two 16-bit words, four block sizes, three flag bytes, the module count, 36 bytes for each of
  // the three occupied slots, and the port; empty slots are not stored.
  EXPECT_EQ(file.GetLength(), 4u + 16 + 3 + 4 + 3 * 36 + 4);
  file.SeekToBegin();
  CWagoDeviceProp loaded(nullptr, nullptr);
  loaded.Load(&file);
  const WagoSettings l = loaded.Get();
  EXPECT_EQ(l.port, 1502);
  EXPECT_EQ(l.holdingBlock, 120);
  EXPECT_FALSE(l.oneBased);
  EXPECT_EQ(l.slots, saved.Get().slots);
  EXPECT_EQ(l.slots[7].inputType, DATATYPE_BYTE) << "a serial module keeps its value types";
  EXPECT_TRUE(loaded.TakeGenerateRequest()) << "a project with modules generates its tags";
}

// Writes all that comes before the modules: a zero word, the version, four block sizes of 32 and
// three flags that are on. The port follows the modules and is left to the caller.
void WriteHead(CMemFile& file, WORD version, std::int32_t modules) {
  Write<WORD>(&file, 0);
  Write<WORD>(&file, version);
  for (int i = 0; i < 4; ++i) Write<std::int32_t>(&file, 32);
  for (int i = 0; i < 3; ++i) Write<BYTE>(&file, 1);
  Write<std::int32_t>(&file, modules);
}

// Makes 36 bytes, the size Save uses: slot and index, two 16-bit fields, eight counts of which
// only the digital inputs are set, and four 32-bit fields.
void WriteModule(CMemFile& file, std::int32_t slot, std::int32_t index, std::uint8_t digitalInputs) {
  Write<std::int32_t>(&file, slot);
  Write<std::int32_t>(&file, index);
  Write<std::uint16_t>(&file, 0);
  Write<std::uint16_t>(&file, 0);
  Write<std::uint8_t>(&file, digitalInputs);
  for (int i = 0; i < 7; ++i) Write<std::uint8_t>(&file, 0);
  for (int i = 0; i < 4; ++i) Write<std::int32_t>(&file, 0);
}

TEST(WagoDeviceProp, StoredModulesAreRefilledFromTheCatalogue) {
  CMemFile file;
  WriteHead(file, 2, 2);
  WriteModule(file, 0, 3, 99);             // 750-402 with a wrong count
  WriteModule(file, 1, kBinarySpacer, 6);  // the spacer keeps its own
  Write<std::int32_t>(&file, 502);
  file.SeekToBegin();
  CWagoDeviceProp prop(nullptr, nullptr);
  prop.Load(&file);
  // The stored 99 gives way to the catalogue's 4, so the file's count does not matter for a module
  // of fixed size; the spacer has none, and its stored 6 stands.
  EXPECT_EQ(prop.Get().slots[0].counts.digitalInputs, 4);
  EXPECT_EQ(prop.Get().slots[0].displayNameId, 6003);
  EXPECT_EQ(prop.Get().slots[1].counts.digitalInputs, 6);
}

TEST(WagoDeviceProp, UnusableRecordsFailTheLoad) {
  struct Case {
    const char* name;
    WORD version;
    std::int32_t modules;
    std::int32_t slot;
    std::int32_t index;
  };
  // One module follows the head in each case, whatever count the head announces, so the last case
  // runs out of bytes where its second module should start.
  const Case cases[] = {
      {"65 modules", 2, 65, 0, 1}, {"negative count", 2, -1, 0, 1},       {"modules in version 1", 1, 1, 0, 1},
      {"slot 64", 2, 1, 64, 1},    {"catalogue index 108", 2, 1, 0, 108}, {"short record", 2, 2, 0, 1},
  };
  for (const Case& c : cases) {
    CMemFile file;
    WriteHead(file, c.version, c.modules);
    WriteModule(file, c.slot, c.index, 0);
    file.SeekToBegin();
    CWagoDeviceProp prop(nullptr, nullptr);
    EXPECT_THROW(prop.Load(&file), int) << c.name;
  }
}

TEST(WagoDeviceProp, WhileTheDeviceIsInUseOnlyThePortFollows) {
  CWagoDeviceProp source(nullptr, nullptr);
  WagoSettings other;
  other.port = 1502;
  other.holdingBlock = 64;
  other.slots[2] = ModuleFromCatalogue(3);
  source.Set(other);
  CMemFile file;
  source.Save(&file);

  // Declared before the prop that points to it, so that it is destroyed after it.
  nx::kit::test::ModelDevice device(u"750-842");
  CWagoDeviceProp prop(&device, nullptr);
  // This reference is what makes the device count as in use; Release at the end gives it back.
  device.AddRef();
  file.SeekToBegin();
  prop.Load(&file);
  EXPECT_EQ(file.GetPosition(), file.GetLength()) << "the whole record is read";
  EXPECT_EQ(prop.Get().port, 1502u);
  EXPECT_EQ(prop.Get().holdingBlock, 32u);
  EXPECT_TRUE(prop.Get().slots[2].Empty());
  EXPECT_FALSE(prop.TakeGenerateRequest()) << "no generation for a device in use";

  WagoSettings asked = prop.Get();
  asked.port = 503;
  asked.slots[0] = ModuleFromCatalogue(3);
  // False does not mean that nothing changed: the port is taken over, while the module is dropped.
  EXPECT_FALSE(prop.Set(asked));
  EXPECT_EQ(prop.Get().port, 503u);
  EXPECT_TRUE(prop.Get().slots[0].Empty());
  EXPECT_FALSE(prop.TakeGenerateRequest());
  device.Release();
}

}  // namespace
}  // namespace nx::wago
