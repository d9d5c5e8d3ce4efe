#include <gtest/gtest.h>

#include <string>

#include "dde_peers.h"
#include "platform/dde/ddeml.h"

namespace {

using nx::dde::testing::Client;
using nx::dde::testing::TextOf;

TEST(StringHandleTest, TextsEqualButForCaseShareOneCountedHandle) {
  Client a;
  const HSZ first = DdeCreateStringHandleW(a.Id(), u"Topic", CP_WINUNICODE);
  const HSZ second = DdeCreateStringHandleW(a.Id(), u"TOPIC", CP_WINUNICODE);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(DdeCmpStringHandles(first, second), 0);
  EXPECT_EQ(TextOf(a.Id(), second), u"Topic");  // the first spelling stays

  EXPECT_TRUE(DdeFreeStringHandle(a.Id(), first));
  EXPECT_EQ(TextOf(a.Id(), first), u"Topic");  // one reference is left
  EXPECT_TRUE(DdeKeepStringHandle(a.Id(), first));
  EXPECT_TRUE(DdeFreeStringHandle(a.Id(), first));
  EXPECT_TRUE(DdeFreeStringHandle(a.Id(), first));
  EXPECT_EQ(DdeQueryStringW(a.Id(), first, nullptr, 0, CP_WINUNICODE), 0u);
  EXPECT_FALSE(DdeFreeStringHandle(a.Id(), first));
  EXPECT_EQ(DdeGetLastError(a.Id()), DMLERR_INVALIDPARAMETER);
}

TEST(StringHandleTest, InstancesShareHandlesButHoldTheirOwnReferences) {
  Client a;
  HSZ theirs;
  {
    Client b;
    const HSZ mine = DdeCreateStringHandleW(a.Id(), u"Item", CP_WINUNICODE);
    theirs = DdeCreateStringHandleW(b.Id(), u"item", CP_WINUNICODE);
    EXPECT_EQ(mine, theirs);
    EXPECT_TRUE(DdeFreeStringHandle(b.Id(), theirs));   // b's one reference
    EXPECT_FALSE(DdeFreeStringHandle(b.Id(), theirs));  // a's is not b's to free
    EXPECT_TRUE(DdeKeepStringHandle(b.Id(), theirs));
  }  // b's references go with b
  EXPECT_EQ(TextOf(a.Id(), theirs), u"Item");
  EXPECT_TRUE(DdeFreeStringHandle(a.Id(), theirs));
  EXPECT_EQ(DdeQueryStringW(a.Id(), theirs, nullptr, 0, CP_WINUNICODE), 0u);
}

TEST(StringHandleTest, QueryCopiesWhatFitsAndReportsTheLength) {
  Client a;
  const HSZ name = a.Name(u"Service");
  EXPECT_EQ(DdeQueryStringW(a.Id(), name, nullptr, 0, CP_WINUNICODE), 7u);
  WCHAR buffer[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(DdeQueryStringW(a.Id(), name, buffer, 4, CP_WINUNICODE), 3u);
  EXPECT_EQ(std::u16string(buffer), u"Ser");
  EXPECT_EQ(DdeQueryStringW(a.Id(), name, buffer, 0, CP_WINUNICODE), 0u);
  EXPECT_EQ(DdeQueryStringW(a.Id(), name, buffer, 4, CP_WINANSI), 0u);
  EXPECT_EQ(DdeGetLastError(a.Id()), DMLERR_INVALIDPARAMETER);
}

TEST(StringHandleTest, LengthAndCodePageLimits) {
  Client a;
  const std::u16string longest(255, u'a');
  const std::u16string tooLong(256, u'a');
  EXPECT_NE(DdeCreateStringHandleW(a.Id(), longest.c_str(), CP_WINUNICODE), nullptr);
  EXPECT_EQ(DdeCreateStringHandleW(a.Id(), tooLong.c_str(), CP_WINUNICODE), nullptr);
  EXPECT_EQ(DdeGetLastError(a.Id()), DMLERR_INVALIDPARAMETER);
  EXPECT_EQ(DdeCreateStringHandleW(a.Id(), u"", CP_WINUNICODE), nullptr);
  EXPECT_EQ(DdeCreateStringHandleW(a.Id(), u"x", CP_WINANSI), nullptr);
  EXPECT_EQ(DdeCreateStringHandleW(0, u"x", CP_WINUNICODE), nullptr);
  EXPECT_NE(DdeCreateStringHandleW(a.Id(), u"x", 0), nullptr);  // 0 stands for the wide code page
}

TEST(StringHandleTest, CompareOrdersByTextIgnoringCase) {
  Client a;
  const HSZ alpha = a.Name(u"alpha");
  const HSZ beta = a.Name(u"BETA");
  EXPECT_EQ(DdeCmpStringHandles(alpha, beta), -1);
  EXPECT_EQ(DdeCmpStringHandles(beta, alpha), 1);
  EXPECT_EQ(DdeCmpStringHandles(nullptr, alpha), -1);
  EXPECT_EQ(DdeCmpStringHandles(nullptr, nullptr), 0);
  EXPECT_EQ(DdeCmpStringHandles(a.Name(u"Beta"), beta), 0);
}

}  // namespace
