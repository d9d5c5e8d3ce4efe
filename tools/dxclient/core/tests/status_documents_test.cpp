/*
 * Checks how the status readers turn an XML document held in a string variant into a fixed array
 * of display texts. Document builds the XML, StringValue carries it as a BSTR, and the tests pass
 * it with a quality to a reader and compare the slots by index. The slots follow the element names
 * in alphabetical order ignoring case, not the order in the document. Timestamps are expected in
 * the fixture's local time, one hour ahead of UTC in winter and two in summer.
 */
#include "tools/dxclient/core/status_documents.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/com/bstr.h"
#include "platform/text/utf.h"
#include "tools/dxclient/core/client_texts.h"
#include "tools/dxclient/core/tests/one_hour_east.h"

namespace nx::dxclient {
namespace {

std::string Utf8(const CString& text) { return nx::text::Utf16ToUtf8(static_cast<const WCHAR*>(text)); }

// A String value as the status items carry it.
class StringValue {
 public:
  explicit StringValue(const std::string& utf8) {
    VariantInit(&m_value);
    m_value.vt = VT_BSTR;
    const std::u16string wide = nx::text::Utf8ToUtf16(utf8);
    // The length is passed explicitly, so an empty text becomes an allocated BSTR of length zero
    // rather than a null one; the "empty" case hands exactly that to the reader.
    m_value.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  }
  ~StringValue() { VariantClear(&m_value); }
  // A copied VARIANT would share the BSTR, and both destructors would free it.
  StringValue(const StringValue&) = delete;
  StringValue& operator=(const StringValue&) = delete;
  const VARIANT& Get() const { return m_value; }

 private:
  VARIANT m_value;
};

// The head of a document as the OPC DX runtime writes it: UTF-16 declared, the OPC DX
// namespace as the default, the schema instance and schema namespaces.
std::string Document(const char* root, const std::string& body) {
  return std::string("<?xml version=\"1.0\" encoding=\"utf-16\"?><") + root +
         " xmlns=\"http://opcfoundation.org/webservices/OPCDX/10\""
         " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
         " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">" +
         body + "</" + root + ">";
}

using StatusDocumentsTest = OneHourEastTest;

TEST_F(StatusDocumentsTest, ConnectionStatusFillsEachTextFromItsElement) {
  const StringValue value(Document(
      "DXConnectionStatus",
      "<DXConnectionState>Running</DXConnectionState>"
      "<WriteValue xsi:type=\"xsd:string\">first\nsecond</WriteValue>"
      "<WriteTimestamp>2004-01-15T13:05:09.007</WriteTimestamp>"
      "<WriteQuality Quality=\"good\" LimitBits=\"none\" VendorBits=\"0\"></WriteQuality>"
      "<WriteErrorID xmlns:qname=\"http://opcfoundation.org/webservices/OPCDX/10\" ID=\"qname:S_OK\"><Text></Text>"
      "</WriteErrorID>"
      "<WriteErrorDiagnostic>none\twritten</WriteErrorDiagnostic>"
      "<SourceValue xsi:type=\"xsd:float\">12.5</SourceValue>"
      "<SourceTimestamp></SourceTimestamp>"
      "<SourceQuality Quality=\"badNotConnected\"></SourceQuality>"
      "<SourceErrorID ID=\"qname:E_SOURCE_ITEM_BADTYPE\"></SourceErrorID>"
      "<SourceErrorDiagnostic>type</SourceErrorDiagnostic>"
      "<ActualUpdateRate>100</ActualUpdateRate>"
      "<QueueHighWaterMark>3</QueueHighWaterMark>"
      "<SourceItemConnected>True</SourceItemConnected>"
      "<TargetItemConnected>False</TargetItemConnected>"
      "<Overridden>False</Overridden>"
      "<OverrideValue xsi:type=\"\"></OverrideValue>"));
  ConnectionStatusTexts texts;
  // Slot 3 belongs to OverrideValue, which is expected empty; the old text shows that the reader
  // clears a slot instead of skipping it.
  texts[3] = u"stale";
  ReadConnectionStatus(value.Get(), kGoodStatusQuality, texts);
  // Slot 9 joins the text and type of SourceValue, 12.5 and xsd:float, into 12.5 [Float]. Slot 5
  // drops the prefix of qname:E_SOURCE_ITEM_BADTYPE. QueueHighWaterMark has no slot, so its 3
  // appears nowhere.
  const char* const expected[16] = {
      "100",
      "Running",
      "False",
      "",  // an override value without text or type stays empty
      "type",
      "E_SOURCE_ITEM_BADTYPE",
      "True",
      "badNotConnected",
      "",
      "12.5 [Float]",
      "False",
      "none\twritten",
      "S_OK",
      "good",
      "1/15/2004 14:05:09:007",
      "first\nsecond [String]",
  };
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(Utf8(texts[i]), expected[i]) << i;
  // Only the one-line form replaces control characters: a line feed becomes a bar between spaces,
  // a tab a single space. The stored texts keep both.
  EXPECT_EQ(Utf8(StatusTextOnOneLine(texts[15])), "first | second [String]");
  EXPECT_EQ(Utf8(StatusTextOnOneLine(texts[11])), "none written");
}

TEST_F(StatusDocumentsTest, ValuesWithoutTextOrTypeShowPlaceholders) {
  const std::string noValue = Utf8(ClientText(kTextNoValue));
  const std::string noType = Utf8(ClientText(kTextNoValueType));
  struct Case {
    const char* element;
    std::size_t index;
    std::string shown;
  };
  // A source value shows a placeholder for its text, its type or both when they are missing. An
  // override value does so only when it has one of the two; with neither it stays empty. Error
  // codes lose everything up to the last colon, so a:b:E_FAIL gives E_FAIL, but a colon in first
  // place ends no prefix and :x stays whole. The dx:type case shows the type being found by its
  // local name, whatever its prefix.
  const Case cases[] = {
      {"<SourceValue xsi:type=\"xsd:int\"></SourceValue>", 9, noValue + " [Long]"},
      {"<SourceValue>7</SourceValue>", 9, "7 [" + noType + "]"},
      {"<SourceValue/>", 9, noValue + " [" + noType + "]"},
      {"<OverrideValue>7</OverrideValue>", 3, "7 [" + noType + "]"},
      {"<OverrideValue xsi:type=\"xsd:dateTime\"/>", 3, noValue + " [xsd:dateTime]"},
      {"<OverrideValue/>", 3, ""},
      {"<SourceErrorID ID=\":x\"/>", 5, ":x"},
      {"<SourceErrorID ID=\"E_FAIL\"/>", 5, "E_FAIL"},
      {"<SourceErrorID ID=\"a:b:E_FAIL\"/>", 5, "E_FAIL"},
      {"<SourceErrorID id=\"qname:E_FAIL\"/>", 5, ""},  // attribute names count with case
      {"<dx:SourceValue xmlns:dx=\"urn:x\" dx:type=\"xsd:double\">1</dx:SourceValue>", 9, "1 [Double]"},
  };
  for (const Case& c : cases) {
    const StringValue value(Document("DXConnectionStatus", c.element));
    ConnectionStatusTexts texts;
    ReadConnectionStatus(value.Get(), kGoodStatusQuality, texts);
    EXPECT_EQ(Utf8(texts[c.index]), c.shown) << c.element;
  }
}

TEST_F(StatusDocumentsTest, UnreadableValuesFillEveryTextWithTheCause) {
  const std::string badQuality = Utf8(ClientText(kTextBadQuality));
  const std::string unreadable = Utf8(ClientText(kTextUnreadableStatus));
  const std::string good = Document("DXConnectionStatus", "<DXConnectionState>Running</DXConnectionState>");
  struct Case {
    const char* name;
    std::string text;
    WORD quality;
    std::string shown;
  };
  // The first three cases use a readable document, so their text can only come from the quality.
  // 216 has the good bits set too but differs from kGoodStatusQuality, and is refused. Cutting
  // five characters breaks the closing tag. In the entity case the document is accepted but holds
  // no child elements, so all texts are empty and nothing of the entity is shown.
  const Case cases[] = {
      {"bad quality", good, 0, badQuality},
      {"uncertain quality", good, 64, badQuality},
      {"good with local override is not good", good, 216, badQuality},
      {"not XML", "Running", kGoodStatusQuality, unreadable},
      {"truncated", good.substr(0, good.size() - 5), kGoodStatusQuality, unreadable},
      {"another document", Document("DXServerStatus", "<ServerState>running</ServerState>"), kGoodStatusQuality,
       unreadable},
      {"empty", "", kGoodStatusQuality, unreadable},
      {"entity", "<!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><DXConnectionStatus>&e;</DXConnectionStatus>",
       kGoodStatusQuality, ""},
  };
  for (const Case& c : cases) {
    const StringValue value(c.text);
    ConnectionStatusTexts texts;
    ReadConnectionStatus(value.Get(), c.quality, texts);
    for (const CString& text : texts) EXPECT_EQ(Utf8(text), c.shown) << c.name;
  }
  VARIANT number;
  VariantInit(&number);
  // A variant of another type is treated like a broken document, not converted to text. It owns no
  // memory, so it needs no VariantClear.
  number.vt = VT_I4;
  number.lVal = 5;
  ConnectionStatusTexts texts;
  ReadConnectionStatus(number, kGoodStatusQuality, texts);
  for (const CString& text : texts) EXPECT_EQ(Utf8(text), unreadable);
}

TEST_F(StatusDocumentsTest, ServerStatusReadsItsSixTexts) {
  const StringValue value(Document("DXServerStatus",
                                   "<ConfigurationVersion>12</ConfigurationVersion>"
                                   "<ServerState>running</ServerState>"
                                   "<DXConnectionCount>4</DXConnectionCount>"
                                   "<DirtyFlag>True</DirtyFlag>"
                                   "<ErrorID xmlns:qname=\"urn:x\" ID=\"qname:E_FAIL\"><Text/></ErrorID>"
                                   "<ErrorDiagnostic>diag</ErrorDiagnostic>"));
  ServerStatusTexts texts;
  // Slot 4 is expected empty, so a reader that left it untouched would fail. ConfigurationVersion
  // has no slot, and its 12 is not expected anywhere.
  texts[4] = u"stale";
  ReadServerStatus(value.Get(), kGoodStatusQuality, texts);
  const char* const expected[6] = {"True", "4", "diag", "E_FAIL", "", "running"};
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(Utf8(texts[i]), expected[i]) << i;

  // The same array is reused: with quality 0, all six texts from the good reading must give way to
  // the bad quality text.
  ReadServerStatus(value.Get(), 0, texts);
  for (const CString& text : texts) EXPECT_EQ(Utf8(text), Utf8(ClientText(kTextBadQuality)));
}

TEST_F(StatusDocumentsTest, SourceServerStatusReadsItsNineTexts) {
  const StringValue value(Document("DXSourceServerStatus",
                                   "<ConnectStatus>connected</ConnectStatus>"
                                   "<ErrorID ID=\"qname:S_OK\"/>"
                                   "<ErrorDiagnostic></ErrorDiagnostic>"
                                   "<LastConnectTimestamp>2004-01-15T13:05:09.007</LastConnectTimestamp>"
                                   "<LastConnectFailTimestamp></LastConnectFailTimestamp>"
                                   "<ConnectFailCount>2</ConnectFailCount>"
                                   "<PingTime>15</PingTime>"
                                   "<LastDataChangeTimestamp>2004-07-01T00:00:00.000</LastDataChangeTimestamp>"
                                   "<SourceServerConnected>True</SourceServerConnected>"));
  SourceServerStatusTexts texts;
  ReadSourceServerStatus(value.Get(), kGoodStatusQuality, texts);
  // The two filled timestamps differ in season: 13:05 in January becomes 14:05, while midnight UTC
  // on 1 July becomes 2:00. The empty failure time stays empty instead of becoming a date.
  const char* const expected[9] = {"2",  "connected", "", "S_OK", "", "1/15/2004 14:05:09:007", "7/1/2004 2:00:00:000",
                                   "15", "True"};
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(Utf8(texts[i]), expected[i]) << i;
}

}  // namespace
}  // namespace nx::dxclient
