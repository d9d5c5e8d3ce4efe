#include "drivers/kit/values/element_type.h"

#include <gtest/gtest.h>

namespace {

TEST(ElementTypes, ArrayCodesGiveTheirElementsType) {
  struct Case {
    int type;
    bool isArray;
    int scalar;   // from the code alone
    int element;  // of a record with this code and array flag
  };
  const Case cases[] = {
      {DATATYPE_WORD, false, DATATYPE_WORD, DATATYPE_WORD},
      {DATATYPE_WORD_ARRAY, true, DATATYPE_WORD, DATATYPE_WORD},
      {DATATYPE_STRING_ARRAY, true, DATATYPE_STRING, DATATYPE_STRING},
      {DATATYPE_LBCD_ARRAY, true, DATATYPE_LBCD, DATATYPE_LBCD},
      // A record that is no array keeps its code, whatever it is.
      {DATATYPE_WORD_ARRAY, false, DATATYPE_WORD, DATATYPE_WORD_ARRAY},
      {DATATYPE_DEFAULT, false, DATATYPE_DEFAULT, DATATYPE_DEFAULT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nx::kit::ScalarType(c.type), c.scalar) << c.type;
    CScanTag record;
    record.dataType = static_cast<DATATYPE>(c.type);
    record.flags.isArray = c.isArray;
    EXPECT_EQ(nx::kit::ElementType(record), c.element) << c.type;
  }
}

}  // namespace
