// The endpoints of the "OPC UA" category: reading stops at the first gap, the default
// endpoint stands in for none, and the lookups keep policies and modes apart by case.
#include "server/runtime/settings/ua_settings.h"

#include <gtest/gtest.h>

#include "platform/win/computer_name.h"
#include "server/runtime/settings/tests/settings_test_support.h"

namespace nx::settings::test {
namespace {

class UaSettingsTest : public SettingsTest {
 protected:
  CUaSettings& Loaded(const std::string& section) {
    WriteIni("[OPC UA]\n" + section);
    ua.Register();
    return ua;
  }
  nx::win::ScopedComputerName computer{u"PLANTSERVER01"};
  CUaSettings ua{list};
};

TEST_F(UaSettingsTest, NoEndpointGivesTheDefaultOnTheComputersName) {
  for (const char* section : {"", "EndPoint0_URL=\nEndPoint1_URL=opc.tcp://a:1\n"}) {
    CUaSettings settings(list);
    WriteIni(std::string("[OPC UA]\n") + section);
    settings.Register();
    ASSERT_EQ(settings.GetEndpointCount(), 1) << section;
    const CString url = settings.GetEndpointUrl(0);
    EXPECT_EQ(std::u16string(url), u"opc.tcp://PLANTSERVER01:4840");
    EXPECT_EQ(std::u16string(settings.GetSecurityPolicy(url, 0)), u"None");
    EXPECT_EQ(std::u16string(settings.GetSecurityMode(url, u"None", 0)), u"None");
  }
}

TEST_F(UaSettingsTest, AComputerNameLongerThanTheFirstBufferIsReadWhole) {
  nx::win::ScopedComputerName longName{u"A-VERY-LONG-COMPUTER-NAME"};
  CUaSettings& settings = Loaded("");
  EXPECT_EQ(std::u16string(settings.GetEndpointUrl(0)), u"opc.tcp://A-VERY-LONG-COMPUTER-NAME:4840");
}

TEST_F(UaSettingsTest, ReadingStopsAtTheFirstGap) {
  CUaSettings& settings = Loaded(
      "EndPoint0_URL=opc.tcp://a:4840\n"
      "EndPoint0_SecurityPolicy0=Basic256\nEndPoint0_SecurityMode0=Sign\n"
      "EndPoint0_SecurityPolicy1=Basic256\n"
      "EndPoint0_SecurityPolicy2=None\nEndPoint0_SecurityMode2=None\n"
      "EndPoint2_URL=opc.tcp://c:4840\n");
  ASSERT_EQ(settings.GetEndpointCount(), 1);
  EXPECT_EQ(settings.GetSecurityPolicyCount(u"opc.tcp://a:4840"), 1) << "pair 1 has no mode: pairs stop there";
  EXPECT_EQ(settings.GetSecurityModeCount(u"opc.tcp://a:4840", u"Basic256"), 1);
  EXPECT_EQ(settings.GetSecurityPolicyCount(u"opc.tcp://c:4840"), 0);
}

TEST_F(UaSettingsTest, PoliciesDifferingInCaseAreOneWhileTheirModesStayApart) {
  CUaSettings& settings = Loaded(
      "EndPoint0_URL=opc.tcp://a:4840\n"
      "EndPoint0_SecurityPolicy0=Basic256\nEndPoint0_SecurityMode0=A\n"
      "EndPoint0_SecurityPolicy1=BASIC256\nEndPoint0_SecurityMode1=B\n"
      "EndPoint0_SecurityPolicy2=Basic256\nEndPoint0_SecurityMode2=a\n");
  const WCHAR* url = u"opc.tcp://a:4840";
  ASSERT_EQ(settings.GetSecurityPolicyCount(url), 1);
  EXPECT_EQ(std::u16string(settings.GetSecurityPolicy(url, 0)), u"Basic256");
  EXPECT_EQ(std::u16string(settings.GetSecurityPolicy(url, 1)), u"");
  EXPECT_EQ(std::u16string(settings.GetSecurityPolicy(url, -1)), u"");
  ASSERT_EQ(settings.GetSecurityModeCount(url, u"Basic256"), 1) << "mode a is A without regard to case";
  EXPECT_EQ(std::u16string(settings.GetSecurityMode(url, u"Basic256", 0)), u"A");
  ASSERT_EQ(settings.GetSecurityModeCount(url, u"BASIC256"), 1);
  EXPECT_EQ(std::u16string(settings.GetSecurityMode(url, u"BASIC256", 0)), u"B");
  EXPECT_EQ(settings.GetSecurityModeCount(url, u"basic256"), 0) << "the keys compare exactly";
  EXPECT_EQ(settings.GetSecurityPolicyCount(u"OPC.TCP://A:4840"), 0);
  EXPECT_EQ(std::u16string(settings.GetEndpointUrl(1)), u"");
}

TEST_F(UaSettingsTest, TwoEndpointsWithOneUrlShareTheirPairs) {
  CUaSettings& settings = Loaded(
      "EndPoint0_URL=opc.tcp://a:4840\nEndPoint0_SecurityPolicy0=None\nEndPoint0_SecurityMode0=None\n"
      "EndPoint1_URL=opc.tcp://a:4840\nEndPoint1_SecurityPolicy0=Basic256\nEndPoint1_SecurityMode0=Sign\n");
  EXPECT_EQ(settings.GetEndpointCount(), 1);
  EXPECT_EQ(settings.GetSecurityPolicyCount(u"opc.tcp://a:4840"), 2);
}

TEST_F(UaSettingsTest, SavedEndpointsAndLimitsReadBack) {
  CUaSettings& settings = Loaded("MaxSessionCount=12\n");
  settings.SetEndpoints({{u"opc.tcp://b:4841", {{u"Basic256", u"Sign"}, {u"None", u"None"}}},
                         {u"opc.tcp://a:4840", {{u"None", u"None"}}}});
  settings.Save();
  CUaSettings reloaded(list);
  reloaded.Register();
  EXPECT_EQ(reloaded.GetLimit(u"MaxSessionCount"), 12u);
  ASSERT_EQ(reloaded.GetEndpointCount(), 2);
  EXPECT_EQ(std::u16string(reloaded.GetEndpointUrl(0)), u"opc.tcp://a:4840");
  EXPECT_EQ(reloaded.GetSecurityPolicyCount(u"opc.tcp://b:4841"), 2);
  CUaEndpointMap copy;
  reloaded.CopyEndpoints(copy);
  EXPECT_EQ(copy.at(u"opc.tcp://b:4841").front(), (CUaSecurityPair{u"Basic256", u"Sign"}));
}

}  // namespace
}  // namespace nx::settings::test
