// Enumeration texts, class ID texts and the clipboard formats.
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/clipboard_formats.h"
#include "server/model/driver_host/class_id_text.h"
#include "server/model/driver_host/clipboard_formats.h"
#include "server/model/driver_host/enumeration_text.h"
#include "server/model/driver_host/server_strings.h"

namespace nx::model::host {
namespace {

using ToText = void (*)(int, CString&);
using FromText = bool (*)(const WCHAR*, int&);

struct EnumerationCase {
  const char* name;
  ToText toText;
  FromText fromText;
  std::vector<std::pair<int, UINT>> entries;
  int outside;
};

TEST(EnumerationText, EveryValueReadsBackFromItsText) {
  const EnumerationCase cases[] = {
      {"flow control",
       FlowControlToText,
       TextToFlowControl,
       {{0, 5123}, {1, 5125}, {2, 5124}, {3, 5126}, {4, 5127}, {5, 5128}},
       6},
      {"write optimisation",
       WriteOptimizationMethodToText,
       TextToWriteOptimizationMethod,
       {{0, 1893}, {1, 1894}, {2, 1895}},
       3},
      {"protocol", EncapsulationProtocolToText, TextToEncapsulationProtocol, {{0, 1896}, {1, 1897}}, 2},
      {"device ID format", DeviceIDFormatToText, TextToDeviceIDFormat, {{1, 1898}, {0, 1899}, {2, 1900}}, 3},
      {"scaling", ScalingTypeToText, TextToScalingType, {{0, 5123}, {1, 5227}, {2, 5228}}, -1},
      {"generation start-up",
       AutoTagGenerationStartupToText,
       TextToAutoTagGenerationStartup,
       {{0, 5271}, {1, 5272}, {2, 5273}},
       3},
      {"duplicate action",
       DuplicateTagActionToText,
       TextToDuplicateTagAction,
       {{0, 5267}, {1, 5268}, {2, 5269}, {3, 5270}},
       4},
      {"serial port", SerialPortToText, TextToSerialPort, {{0, 5123}, {101, 5279}, {102, 5302}}, 103},
  };
  for (const EnumerationCase& c : cases) {
    for (const auto& [value, textId] : c.entries) {
      CString text;
      c.toText(value, text);
      EXPECT_EQ(text, ServerText(textId)) << c.name << " " << value;
      EXPECT_FALSE(text.IsEmpty()) << c.name << " " << value;
      CString upper(text);
      upper.MakeUpper();
      int read = -99;
      EXPECT_TRUE(c.fromText(upper, read)) << c.name << " " << value;
      EXPECT_EQ(read, value) << c.name;
    }
    CString untouched;
    c.toText(c.outside, untouched);
    EXPECT_TRUE(untouched.IsEmpty()) << c.name;
    int kept = -99;
    EXPECT_FALSE(c.fromText(u"no such text", kept)) << c.name;
    EXPECT_EQ(kept, -99) << c.name;
  }
}

TEST(EnumerationText, SerialPortsAreComPortTextsWithBlanksIgnoredOnReading) {
  CString com12;
  SerialPortToText(12, com12);
  CString expected;
  expected.Format(ServerText(5129), 12);
  EXPECT_EQ(com12, expected);

  CString respaced(com12);
  respaced.Remove(u' ');
  respaced = CString(u" ") + respaced + u" ";
  respaced.Insert(2, u' ');
  int port = 0;
  EXPECT_TRUE(TextToSerialPort(respaced, port));
  EXPECT_EQ(port, 12);

  CString com100;
  SerialPortToText(100, com100);
  EXPECT_TRUE(TextToSerialPort(com100, port));
  EXPECT_EQ(port, 100);
}

TEST(EnumerationText, ParityReadsAsTheCapitalLetter) {
  for (char letter : {'N', 'n', 'E', 'e', 'O', 'o'}) {
    CString text;
    ParityToText(letter, text);
    EXPECT_FALSE(text.IsEmpty()) << letter;
    char read = 0;
    EXPECT_TRUE(TextToParity(text, read));
    EXPECT_EQ(read, letter >= 'a' ? letter - 'a' + 'A' : letter);
  }
  CString text;
  ParityToText('M', text);
  EXPECT_TRUE(text.IsEmpty());
}

TEST(EnumerationText, AnyTextButReadOnlyReadsAsReadWrite) {
  CString readOnly;
  CString readWrite;
  ReadWriteAccessToText(0, readOnly);
  ReadWriteAccessToText(7, readWrite);
  EXPECT_EQ(readOnly, ServerText(5188));
  EXPECT_EQ(readWrite, ServerText(5189));
  int access = -1;
  EXPECT_TRUE(TextToReadWriteAccess(readOnly, access));
  EXPECT_EQ(access, 0);
  EXPECT_TRUE(TextToReadWriteAccess(u"anything", access));
  EXPECT_EQ(access, 1);
}

TEST(ClassIdText, BadTextsGiveTheDefaultClassId) {
  CLSID clsid{};
  StringToCLSID(u"{00020400-0000-0000-C000-000000000046}", clsid);
  EXPECT_EQ(clsid.Data1, 0x00020400u);
  EXPECT_EQ(clsid.Data4[0], 0xC0);
  for (const char16_t* bad : {u"", u"00020400-0000-0000-C000-000000000046", u"{nonsense}"}) {
    StringToCLSID(bad, clsid);
    EXPECT_TRUE(IsEqualCLSID(clsid, kServerDefaultClassId));
  }
}

TEST(ClipboardFormats, SevenDistinctFormatsAreRegisteredByName) {
  const std::set<UINT> formats{g_cfChannel,          g_cfDevice,      g_cfTagGroup, g_cfTag,
                               g_cfAdvancedTagGroup, g_cfAdvancedTag, g_cfLocalData};
  EXPECT_EQ(formats.size(), 7u);
  EXPECT_EQ(formats.count(0), 0u);
  EXPECT_EQ(g_cfTag, RegisterClipboardFormatW(u"nexhosttag"));
  EXPECT_EQ(g_cfLocalData, RegisterClipboardFormatW(u"NexhostLocalData"));
}

}  // namespace
}  // namespace nx::model::host
