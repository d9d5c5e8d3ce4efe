/*
 * Checks the model record and the hint list: starting values, plain storage through setters and
 * getters, list growth, and ownership of texts and lists. The tests use the public methods only
 * and compare texts by content through Text. Hints and tags are added through separate calls and
 * read by index. The copy tests change the source afterwards, so storage shared between two
 * records would show as a changed copy.
 */
#include "common/contract/model_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/hint_list.h"

namespace {

// Makes a string of the text so that EXPECT_EQ compares characters instead of pointers. The
// pointer must not be null.
std::u16string Text(const WCHAR* text) { return text; }

// The texts must start as empty strings and not as null, since Text reads through the pointer. The
// defaults lie within their limits, for example a request timeout of 1000 between 100 and 30000.
TEST(ModelInfo, NewRecordHasTheDefaults) {
  const CModelInfo model;
  EXPECT_EQ(Text(model.GetName()), u"");
  EXPECT_EQ(Text(model.GetDefStringID()), u"");
  EXPECT_EQ(model.GetIDType(), CModelInfo::IDTYPE_NUMERIC);
  EXPECT_EQ(model.GetNumIDFormat(), CModelInfo::IDFORMAT_DECIMAL);
  EXPECT_EQ(model.GetMaxDevices(), 0);
  EXPECT_EQ(model.GetMinID(), 0);
  EXPECT_EQ(model.GetMaxID(), 0);
  EXPECT_EQ(model.GetDefID(), 0);
  EXPECT_EQ(model.GetMinAttempts(), 1);
  EXPECT_EQ(model.GetMaxAttempts(), 10);
  EXPECT_EQ(model.GetDefAttempts(), 3);
  EXPECT_EQ(model.GetMinConnectTimeout(), 1);
  EXPECT_EQ(model.GetMaxConnectTimeout(), 30);
  EXPECT_EQ(model.GetDefConnectTimeout(), 3);
  EXPECT_EQ(model.GetMinRequestTimeout(), 100);
  EXPECT_EQ(model.GetMaxRequestTimeout(), 30000);
  EXPECT_EQ(model.GetDefRequestTimeout(), 1000);
  EXPECT_EQ(model.GetMinInterRequestDelayMS(), 0);
  EXPECT_EQ(model.GetMaxInterRequestDelayMS(), 300000);
  EXPECT_EQ(model.GetDefInterRequestDelayMS(), 0);
  EXPECT_EQ(model.GetNumHints(), 0u);
  EXPECT_EQ(model.GetNumTags(), 0u);
}

// Each number is set through its setter and read back through its getter, both called
// through the virtual table as a driver calls them; the values lie outside any sensible
// range, since the record checks none.
TEST(ModelInfo, SettersStoreValuesUnchecked) {
  // Pairs a setter with its getter as member pointers, so one loop covers all the int properties.
  // A new int property needs a row in the table to be covered.
  struct Field {
    const char* name;
    void (CModelInfo::*set)(int);
    int (CModelInfo::*get)() const;
  };
  const Field fields[] = {
      {"MinID", &CModelInfo::SetMinID, &CModelInfo::GetMinID},
      {"MaxID", &CModelInfo::SetMaxID, &CModelInfo::GetMaxID},
      {"DefID", &CModelInfo::SetDefID, &CModelInfo::GetDefID},
      {"MaxDevices", &CModelInfo::SetMaxDevices, &CModelInfo::GetMaxDevices},
      {"MinAttempts", &CModelInfo::SetMinAttempts, &CModelInfo::GetMinAttempts},
      {"MaxAttempts", &CModelInfo::SetMaxAttempts, &CModelInfo::GetMaxAttempts},
      {"DefAttempts", &CModelInfo::SetDefAttempts, &CModelInfo::GetDefAttempts},
      {"MinConnectTimeout", &CModelInfo::SetMinConnectTimeout, &CModelInfo::GetMinConnectTimeout},
      {"MaxConnectTimeout", &CModelInfo::SetMaxConnectTimeout, &CModelInfo::GetMaxConnectTimeout},
      {"DefConnectTimeout", &CModelInfo::SetDefConnectTimeout, &CModelInfo::GetDefConnectTimeout},
      {"MinRequestTimeout", &CModelInfo::SetMinRequestTimeout, &CModelInfo::GetMinRequestTimeout},
      {"MaxRequestTimeout", &CModelInfo::SetMaxRequestTimeout, &CModelInfo::GetMaxRequestTimeout},
      {"DefRequestTimeout", &CModelInfo::SetDefRequestTimeout, &CModelInfo::GetDefRequestTimeout},
      {"MinInterRequestDelayMS", &CModelInfo::SetMinInterRequestDelayMS, &CModelInfo::GetMinInterRequestDelayMS},
      {"MaxInterRequestDelayMS", &CModelInfo::SetMaxInterRequestDelayMS, &CModelInfo::GetMaxInterRequestDelayMS},
      {"DefInterRequestDelayMS", &CModelInfo::SetDefInterRequestDelayMS, &CModelInfo::GetDefInterRequestDelayMS},
  };
  CModelInfo model;
  // The 16 rows get -7001 down to -7016. All are set before the first is read, so two properties
  // that shared storage, or a setter that wrote to the wrong one, would give a mismatch.
  int value = -7001;
  for (const Field& field : fields) (model.*field.set)(value--);
  value = -7001;
  for (const Field& field : fields) EXPECT_EQ((model.*field.get)(), value--) << field.name;

  // These properties take enumerators or texts, so they do not fit the int table and are checked
  // one by one.
  model.SetIDType(CModelInfo::IDTYPE_STRING);
  model.SetNumIDFormat(CModelInfo::IDFORMAT_HEX);
  model.SetName(u"Modbus");
  model.SetDefStringID(u"10.0.0.1");
  EXPECT_EQ(model.GetIDType(), CModelInfo::IDTYPE_STRING);
  EXPECT_EQ(model.GetNumIDFormat(), CModelInfo::IDFORMAT_HEX);
  EXPECT_EQ(Text(model.GetName()), u"Modbus");
  EXPECT_EQ(Text(model.GetDefStringID()), u"10.0.0.1");
}

TEST(ModelInfo, HintListGrowsByTheGrowStepAndKeepsTheOrder) {
  CHintList list(CModelInfo::sm_dwGrow);
  std::vector<const CHint*> addresses;
  for (int i = 0; i < 17; ++i) {
    // The string ends with each pass, so the list has to keep its own copy of the text.
    const std::u16string text = u"H" + std::u16string(1, static_cast<char16_t>(u'a' + i));
    list.Add(text.c_str(), DATATYPE_WORD, i % 2 == 0);
    // Records where each hint lives. Growing from 16 to 32 places at the 17th hint may move the
    // list's array but not the hints, so references from GetAt stay good across Add.
    addresses.push_back(&list.GetAt(i));
    if (i == 15) {
      EXPECT_EQ(list.GetCapacity(), 16u);
    }
  }
  EXPECT_EQ(list.GetCapacity(), 32u);
  ASSERT_EQ(list.GetCount(), 17u);
  for (UINT i = 0; i < 17; ++i) {
    EXPECT_EQ(&list.GetAt(i), addresses[i]) << "hints stay where they were made";
    // The second character tells the hints apart: index 0 gives 'a' and index 16 gives 'q'.
    EXPECT_EQ(list.GetAt(i).GetText()[1], static_cast<char16_t>(u'a' + i));
    EXPECT_EQ(list.GetAt(i).IsReadWrite(), i % 2 == 0);
  }
}

TEST(ModelInfo, HintsAndTagsAreKeptApartWithCopiesOfTheirTexts) {
  CModelInfo model;
  std::u16string text = u"40001-49999 Word";
  model.AddHint(text.c_str(), DATATYPE_WORD, true);
  // Reusing the string can overwrite the characters AddHint was given, which would expose a hint
  // that kept only the pointer. The last assignment does the same for the tag.
  text = u"Status, 10001";
  model.AddTag(text.c_str(), DATATYPE_BOOLEAN, false);
  text = u"overwritten";

  ASSERT_EQ(model.GetNumHints(), 1u);
  ASSERT_EQ(model.GetNumTags(), 1u);
  EXPECT_EQ(Text(model.GetHint(0).GetText()), u"40001-49999 Word");
  EXPECT_EQ(model.GetHint(0).GetDataType(), DATATYPE_WORD);
  EXPECT_TRUE(model.GetHint(0).IsReadWrite());
  EXPECT_EQ(Text(model.GetTag(0).GetText()), u"Status, 10001");
  EXPECT_EQ(model.GetTag(0).GetDataType(), DATATYPE_BOOLEAN);
  EXPECT_FALSE(model.GetTag(0).IsReadWrite());
}

TEST(ModelInfo, CopiesAndAssignmentsOwnTheirLists) {
  CModelInfo source;
  source.SetName(u"Source");
  source.SetDefStringID(u"id");
  source.SetMaxDevices(255);
  source.SetDefRequestTimeout(2500);
  source.AddHint(u"hint", DATATYPE_LONG, true);
  source.AddTag(u"tag", DATATYPE_FLOAT, false);

  CModelInfo copy(source);
  CModelInfo assigned;
  // The target starts with a hint of its own. The count of 1 expected below shows that assignment
  // replaces the list and does not append to it.
  assigned.AddHint(u"old", DATATYPE_SHORT, false);
  assigned = source;

  for (const CModelInfo* model : {&copy, &assigned}) {
    EXPECT_EQ(Text(model->GetName()), u"Source");
    EXPECT_EQ(Text(model->GetDefStringID()), u"id");
    EXPECT_EQ(model->GetMaxDevices(), 255);
    EXPECT_EQ(model->GetDefRequestTimeout(), 2500);
    ASSERT_EQ(model->GetNumHints(), 1u);
    ASSERT_EQ(model->GetNumTags(), 1u);
    // Equal contents at different addresses: the copied hint is an object of its own.
    EXPECT_NE(&model->GetHint(0), &source.GetHint(0));
    EXPECT_EQ(Text(model->GetHint(0).GetText()), u"hint");
    EXPECT_EQ(Text(model->GetTag(0).GetText()), u"tag");
  }

  // Later changes to the source must not reach records made from it.
  source.AddHint(u"second", DATATYPE_WORD, true);
  source.SetName(u"Changed");
  EXPECT_EQ(copy.GetNumHints(), 1u);
  EXPECT_EQ(assigned.GetNumHints(), 1u);
  EXPECT_EQ(Text(copy.GetName()), u"Source");
}

}  // namespace
