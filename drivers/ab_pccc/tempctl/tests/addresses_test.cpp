// The address check as a table of addresses on each model, the rewrite of valid addresses, the
// status bits, and the models' address hints and renamed old model names.
#include "drivers/ab_pccc/tempctl/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "common/contract/model_info.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "platform/text/utf.h"

namespace nx::tempctl {
namespace {

struct AddressCase {
  int model;
  const char16_t* text;
  int type;    // in
  int access;  // in
  int code;
  const char16_t* normal = u"";
  int typeOut = DATATYPE_DEFAULT;
  int accessOut = kAccessDriverChooses;
};

constexpr int kDefault = DATATYPE_DEFAULT;
constexpr int kChooses = kAccessDriverChooses;

TEST(TempctlAddresses, TableOfAddresses) {
  const AddressCase cases[] = {
      {kModelTc8, u"C1:3", kDefault, kChooses, kAddressValid, u"C1:0003", DATATYPE_FLOAT, kAccessReadWrite},
      {kModelTc8, u"C1:00003", kDefault, kChooses, kAddressSyntaxError},
      {kModelTc8, u"c1:000e", kDefault, kChooses, kAddressValid, u"C1:000E", DATATYPE_FLOAT, kAccessReadWrite},
      {kModelTc8, u"C1", kDefault, kChooses, kAddressSyntaxError},
      {kModelTc8, u"C1:000G", kDefault, kChooses, kAddressSyntaxError},
      {kModelTc8, u"C1:0003 ", kDefault, kChooses, kAddressSyntaxError},
      {kModelTc8, u"C2:0000", kDefault, kChooses, kAddressOutOfRange},
      {kModelTc8, u"C1:00FF", kDefault, kChooses, kAddressOutOfRange},
      {kModelTc8, u"C0:0001/24", DATATYPE_BOOLEAN, kChooses, kAddressValid, u"C0:0001/24", DATATYPE_BOOLEAN,
       kAccessReadOnly},
      {kModelTc8, u"C0:0001/6", kDefault, kChooses, kAddressValid, u"C0:0001/6", DATATYPE_BOOLEAN, kAccessReadOnly},
      {kModelTc8, u"C0:0001/4", kDefault, kChooses, kAddressNotSupportedByModel},
      {kModelTc8, u"C0:0001/32", kDefault, kChooses, kAddressOutOfRange},
      {kModelTc8, u"C0:0001/3", kDefault, kChooses, kAddressNotSupportedByModel},
      {kModelTc8Enhanced, u"C0:0001/3", kDefault, kChooses, kAddressValid, u"C0:0001/3", DATATYPE_BOOLEAN,
       kAccessReadOnly},
      {kModelTc8, u"C0:0001/24", DATATYPE_DWORD, kChooses, kAddressBadDataType},
      {kModelTc8, u"C1:0003/1", kDefault, kChooses, kAddressSyntaxError},
      {kModelTc16, u"C1:000A", kDefault, kChooses, kAddressNotSupportedByModel},
      {kModelTc8, u"C1:000A", kDefault, kChooses, kAddressValid, u"C1:000A", DATATYPE_FLOAT, kAccessReadWrite},
      {kModelTc32, u"C1:0007", kDefault, kChooses, kAddressNotSupportedByModel},
      {kModelTc16Enhanced, u"SV:0503", kDefault, kAccessReadWrite, kAddressReadOnly},
      {kModelTc16Enhanced, u"SV:0503", DATATYPE_FLOAT, kAccessReadOnly, kAddressBadDataType},
      {kModelTc16Enhanced, u"sv:503", kDefault, kChooses, kAddressValid, u"SV:0503", DATATYPE_STRING, kAccessReadOnly},
      {kModelTc8, u"SV:0503", kDefault, kChooses, kAddressNotSupportedByModel},
      {kModelTc8, u"C0:0000", kDefault, kAccessReadWrite, kAddressReadOnly},
      {kModelTc8, u"C0:0000", DATATYPE_BOOLEAN, kChooses, kAddressBadDataType},
      {kModelTc8, u"C1:0002", DATATYPE_LONG, kAccessReadWrite, kAddressValid, u"C1:0002", DATATYPE_LONG,
       kAccessReadWrite},
      {kModelTc8, u"SV:0006", kDefault, kChooses, kAddressValid, u"SV:0006", DATATYPE_BYTE, kAccessReadWrite},
      {kModelTc8, u"SV:0006", DATATYPE_WORD, kChooses, kAddressBadDataType},
      {-1, u"C1:0003", kDefault, kChooses, kAddressModelNotServed},
      {kModelCount, u"C1:0003", kDefault, kChooses, kAddressModelNotServed},
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.text) + " on model " + std::to_string(c.model));
    int type = c.type;
    int access = c.access;
    const CheckedAddress checked = CheckAddress(c.model, c.text, type, access);
    EXPECT_EQ(checked.code, c.code);
    if (c.code != kAddressValid) continue;
    EXPECT_EQ(checked.normal, c.normal);
    EXPECT_EQ(type, c.typeOut);
    EXPECT_EQ(access, c.accessOut);
  }
}

TEST(TempctlAddresses, StatusBitsNameRunStopAndExistPerModel) {
  EXPECT_EQ(StatusBitAt(24).name, u"Run_Stop");
  int standard = 0;
  int enhanced = 0;
  for (int bit = 0; bit < kStatusBits; ++bit) {
    standard += HasModel(StatusBitAt(bit).models, kModelTc32) ? 1 : 0;
    enhanced += HasModel(StatusBitAt(bit).models, kModelTc16Enhanced) ? 1 : 0;
  }
  EXPECT_EQ(standard, 11);
  EXPECT_EQ(enhanced, 26);
}

TEST(TempctlModels, HintsOfATc32AreTheAllParametersAndOldNamesAreRenamed) {
  CModelInfo info;
  ASSERT_TRUE(FillModelInfo(kModelTc32, info));
  std::size_t all = 0;
  for (const Parameter& parameter : Parameters()) all += parameter.models == kAllModels ? 1 : 0;
  EXPECT_EQ(info.GetNumHints(), static_cast<UINT>(all) + 1) << "and the status bits' range";
  EXPECT_EQ(info.GetMaxID(), 99);
  EXPECT_EQ(info.GetDefID(), 1);
  EXPECT_EQ(info.GetMaxDevices(), 31);

  EXPECT_EQ(NewModelName(u"A-B Bulletin 900-TC8"), u"900-TC8");
  EXPECT_EQ(NewModelName(u"A-B Bulletin 900-TC16"), u"900-TC16");
  EXPECT_EQ(NewModelName(u"A-B Bulletin 900-TC32"), u"900-TC32");
  EXPECT_EQ(NewModelName(u"900-TC8 Enhanced"), u"900-TC8 Enhanced");
  EXPECT_EQ(ModelIndex(u"900-tc16 enhanced"), kModelTc16Enhanced);
}

}  // namespace
}  // namespace nx::tempctl
