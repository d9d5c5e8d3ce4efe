#include "platform/com/categories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/com/task_memory.h"
#include "platform/registry/registry.h"
#include "tests/support/com_test_support.h"

namespace {

using nx::com::ComPtr;
using nx::com::testing::ComScope;
using nx::com::testing::TemporaryRegistry;

constexpr CATID kPumps{0x7B000001, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 1}};
constexpr CATID kValves{0x7B000002, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 2}};
constexpr CATID kNetworked{0x7B000003, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 3}};
constexpr CLSID kPumpServer{0x7C000001, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr CLSID kValveServer{0x7C000002, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 8}};

CATEGORYINFO Info(REFCATID catid, LCID lcid, std::u16string_view text) {
  CATEGORYINFO info{};
  info.catid = catid;
  info.lcid = lcid;
  std::copy(text.begin(), text.end(), info.szDescription);
  return info;
}

std::vector<GUID> All(IEnumGUID* e) {
  std::vector<GUID> guids;
  GUID guid{};
  while (e->Next(1, &guid, nullptr) == S_OK) guids.push_back(guid);
  return guids;
}

bool KeyExists(const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

std::u16string Text(REFGUID guid) {
  OLECHAR text[kGuidStringLength];
  StringFromGUID2(guid, text, kGuidStringLength);
  return text;
}

class Categories : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                               reg_.ReceiveVoid()),
              S_OK);
    ASSERT_EQ(reg_->QueryInterface(IID_ICatInformation, info_.ReceiveVoid()), S_OK);
  }

  ComScope com_;
  TemporaryRegistry registry_;
  ComPtr<ICatRegister> reg_;
  ComPtr<ICatInformation> info_;
};

TEST_F(Categories, DescriptionsAreKeptPerLocale) {
  CATEGORYINFO infos[] = {Info(kPumps, 0x409, u"Pump servers"), Info(kPumps, 0x407, u"Pumpenserver"),
                          Info(kValves, 0x409, u"")};
  ASSERT_EQ(reg_->RegisterCategories(3, infos), S_OK);

  LPWSTR text = nullptr;
  ASSERT_EQ(info_->GetCategoryDesc(kPumps, 0x407, &text), S_OK);
  EXPECT_EQ(std::u16string(text), u"Pumpenserver");
  CoTaskMemFree(text);
  ASSERT_EQ(info_->GetCategoryDesc(kPumps, 0x40C, &text), S_OK);  // no French: the first one
  EXPECT_EQ(std::u16string(text), u"Pump servers");
  CoTaskMemFree(text);
  ASSERT_EQ(info_->GetCategoryDesc(kValves, 0x409, &text), S_OK);  // an empty description is one
  EXPECT_EQ(std::u16string(text), u"");
  CoTaskMemFree(text);
  EXPECT_EQ(info_->GetCategoryDesc(kNetworked, 0x409, &text), CAT_E_CATIDNOEXIST);
  EXPECT_EQ(text, nullptr);

  ComPtr<IEnumCATEGORYINFO> all;
  ASSERT_EQ(info_->EnumCategories(0x407, all.Receive()), S_OK);
  CATEGORYINFO listed[3] = {};
  ULONG fetched = 0;
  EXPECT_EQ(all->Next(3, listed, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(listed[0].catid, kPumps);
  EXPECT_EQ(std::u16string(listed[0].szDescription), u"Pumpenserver");
  EXPECT_EQ(listed[1].lcid, 0x409u);  // the locale the text was found under

  CATID gone[] = {kValves};
  ASSERT_EQ(reg_->UnRegisterCategories(1, gone), S_OK);
  EXPECT_EQ(info_->GetCategoryDesc(kValves, 0x409, &text), CAT_E_CATIDNOEXIST);
}

TEST_F(Categories, ClassesAreFoundByWhatTheyImplementAndRequire) {
  CATID pumps[] = {kPumps};
  CATID valves[] = {kValves};
  CATID networked[] = {kNetworked};
  ASSERT_EQ(reg_->RegisterClassImplCategories(kPumpServer, 1, pumps), S_OK);
  ASSERT_EQ(reg_->RegisterClassImplCategories(kValveServer, 1, valves), S_OK);
  ASSERT_EQ(reg_->RegisterClassReqCategories(kValveServer, 1, networked), S_OK);

  ComPtr<IEnumGUID> found;
  const CATID either[] = {kPumps, kValves};
  ASSERT_EQ(info_->EnumClassesOfCategories(2, either, static_cast<ULONG>(-1), nullptr, found.Receive()), S_OK);
  EXPECT_EQ(All(found.Get()), (std::vector<GUID>{kPumpServer, kValveServer}));
  ASSERT_EQ(info_->EnumClassesOfCategories(2, either, 0, nullptr, found.Receive()), S_OK);
  EXPECT_EQ(All(found.Get()), std::vector<GUID>{kPumpServer});  // the valve server requires more
  ASSERT_EQ(info_->EnumClassesOfCategories(1, valves, 1, networked, found.Receive()), S_OK);
  EXPECT_EQ(All(found.Get()), std::vector<GUID>{kValveServer});

  EXPECT_EQ(info_->IsClassOfCategories(kPumpServer, 1, pumps, 0, nullptr), S_OK);
  EXPECT_EQ(info_->IsClassOfCategories(kPumpServer, 1, valves, 0, nullptr), S_FALSE);
  ASSERT_EQ(info_->EnumReqCategoriesOfClass(kValveServer, found.Receive()), S_OK);
  EXPECT_EQ(All(found.Get()), std::vector<GUID>{kNetworked});
}

TEST_F(Categories, RemovingAClassLeavesItsCategoryKeyForTheServerToDelete) {
  CATID both[] = {kPumps, kValves};
  ASSERT_EQ(reg_->RegisterClassImplCategories(kPumpServer, 2, both), S_OK);
  const std::u16string implemented = u"CLSID\\" + Text(kPumpServer) + u"\\Implemented Categories";
  EXPECT_TRUE(KeyExists(implemented + u"\\" + Text(kValves)));
  ASSERT_EQ(reg_->UnRegisterClassImplCategories(kPumpServer, 2, both), S_OK);
  EXPECT_FALSE(KeyExists(implemented + u"\\" + Text(kPumps)));
  EXPECT_TRUE(KeyExists(implemented));
  EXPECT_EQ(reg_->UnRegisterClassImplCategories(kPumpServer, 2, both), S_OK);  // already gone: fine
  ComPtr<IEnumGUID> found;
  ASSERT_EQ(info_->EnumImplCategoriesOfClass(kPumpServer, found.Receive()), S_OK);
  EXPECT_TRUE(All(found.Get()).empty());
}

}  // namespace
