// The parameter catalogue and the address check as a table: the records per model, data types a
// parameter takes, read-only parameters, a model without parameters, and the model records.
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "common/contract/model_info.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/addresses.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/models.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::omron::e5ser {
namespace {

// Names are matched without regard to case, so "e5cn_pt" finds its model, and an unknown name
// gives -1. Index 13 has no parameters, and the lookup answers it with an empty list instead of
// failing.
TEST(E5CatalogueTest, RecordsGoInModelOrderWithTheirModelsParameters) {
  EXPECT_EQ(E5Catalogue().size(), kParameterRecords);
  EXPECT_EQ(E5ParametersOf(E5ModelIndex(u"E5AF_A")).size(), 32u);
  EXPECT_EQ(E5ParametersOf(E5ModelIndex(u"e5cn_pt")).size(), 30u);
  EXPECT_TRUE(E5ParametersOf(13).empty());
  EXPECT_EQ(E5ModelIndex(u"E5XX"), -1);
  int model = 0;
  // The model index may stay or rise from one record to the next but not fall, which keeps a
  // model's parameters side by side in the catalogue.
  for (const E5Parameter& p : E5Catalogue()) {
    EXPECT_GE(p.model, model);
    model = p.model;
  }
}

TEST(E5CatalogueTest, AddressCheckTable) {
  struct Case {
    const char* model;
    const char16_t* text;
    int type;
    int access;
    int code;
    // These two defaults stand in the rows whose address is refused; the loop does not compare
    // them there.
    int resolvedType = DATATYPE_DEFAULT;
    int resolvedAccess = -1;
  };
  // A row shows how open requests are settled: the default type becomes the parameter's own and
  // access -1 its widest. So "sv" comes back as Float and read/write, and "PV" with -1 as
  // read-only, while "PV" asked for as read/write is refused.
  const Case cases[] = {
      {"E5CN_TC", u"sv", DATATYPE_DEFAULT, -1, kAddressValid, DATATYPE_FLOAT, kAccessReadWrite},
      {"E5CN_TC", u"PV", DATATYPE_DEFAULT, kAccessReadWrite, kAddressReadOnly},
      {"E5CN_TC", u"PV", DATATYPE_BOOLEAN, -1, kAddressBadDataType},
      {"E5CN_TC", u"PV", DATATYPE_LONG, -1, kAddressValid, DATATYPE_LONG, kAccessReadOnly},
      {"E5CN_PT", u"FU", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {"E5AF_A", u"FU", DATATYPE_DEFAULT, -1, kAddressValid, DATATYPE_SHORT, kAccessReadWrite},
      {"E5XX", u"SV", DATATYPE_DEFAULT, -1, kAddressModelNotServed},
      {"E5CN_TC", u"I", DATATYPE_WORD, -1, kAddressValid, DATATYPE_WORD, kAccessReadWrite},
      {"E5CN_TC", u"I", DATATYPE_FLOAT, -1, kAddressBadDataType},
      {"E5CN_TC", u"AT", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {"E5AX_PRR", u"o-md-s", DATATYPE_BOOLEAN, kAccessReadWrite, kAddressValid, DATATYPE_BOOLEAN, kAccessReadWrite},
      {"E5AX_PRR", u"O-MD-S", DATATYPE_WORD, -1, kAddressBadDataType},
      {"E5AF_AH", u"AL-2", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {"E5CN_TC", u"INITIALSTATUS", DATATYPE_DEFAULT, -1, kAddressValid, DATATYPE_SHORT, kAccessReadOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    const std::string model(c.model);
    // The check writes the settled type and access back through its arguments, so it gets copies
    // and the table stays const.
    int type = c.type;
    int access = c.access;
    const E5Parameter* parameter = nullptr;
    ASSERT_EQ(
        ValidateE5Address(E5ModelIndex(std::u16string(model.begin(), model.end())), c.text, type, access, parameter),
        c.code);
    // A refused address has no settled type or access to compare.
    if (c.code != kAddressValid) continue;
    EXPECT_EQ(type, c.resolvedType);
    EXPECT_EQ(access, c.resolvedAccess);
  }
}

TEST(E5CatalogueTest, ModelRecordsHintEveryParameter) {
  CModelInfo info;
  ASSERT_TRUE(FillE5ModelInfo(E5ModelIndex(u"E5CN_TC"), info));
  EXPECT_EQ(std::u16string(info.GetName()), u"E5CN_TC");
  // Unit numbers run from 0 to 99, which makes the 100 devices of the next check.
  EXPECT_EQ(info.GetMaxID(), 99);
  EXPECT_EQ(info.GetMaxDevices(), 100);
  ASSERT_EQ(info.GetNumHints(), static_cast<UINT>(E5ParametersOf(E5ModelIndex(u"E5CN_TC")).size()));
  EXPECT_EQ(std::u16string(info.GetHint(0).GetText()), u"AL-1 - Alarm 1 set temp");
  EXPECT_FALSE(FillE5ModelInfo(13, info));
}

}  // namespace
}  // namespace nx::omron::e5ser
