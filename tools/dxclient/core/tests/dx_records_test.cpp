/*
 * The tests fill OPC DX structures by hand, build the client's records from them and compare the
 * display texts row by row, as UTF-8. Status documents go straight into OnStatusUpdate as string
 * variants, so no server, group or COM registration is involved. The row numbers used as indices
 * follow the order of the text arrays in status_documents.h, and a change of that order has to be
 * made here too.
 */
#include "tools/dxclient/core/dx_records.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/com/bstr.h"
#include "platform/text/utf.h"
#include "tools/dxclient/core/client_texts.h"

namespace nx::dxclient {
namespace {

std::string Utf8(const CString& text) { return nx::text::Utf16ToUtf8(static_cast<const WCHAR*>(text)); }

// The result only borrows its texts: string literals, the caller's `name` and the caller's
// `paths`, which must live as long as the structure is used. The casts are there because the
// structure's fields are pointers to writable text. Fields left out stay zero, which is where the
// empty and "No" rows expected below come from.
OpcDxConnection Connection(LPWSTR name, LPWSTR* paths, DWORD pathCount) {
  OpcDxConnection connection{};
  connection.szName = name;
  connection.szItemName = const_cast<LPWSTR>(u"DX/Connections/Beta");
  connection.szVersion = const_cast<LPWSTR>(u"7");
  connection.dwBrowsePathCount = pathCount;
  connection.pszBrowsePaths = paths;
  connection.szSourceServerName = const_cast<LPWSTR>(u"Plant");
  connection.szSourceItemName = const_cast<LPWSTR>(u"Channel1.Device1.Tag1");
  connection.bDefaultSourceItemConnected = TRUE;
  connection.dwUpdateRate = 250;
  connection.fltDeadBand = 0.5F;
  connection.szTargetItemName = const_cast<LPWSTR>(u"Channel2.Device1.Tag1");
  connection.bEnableSubstituteValue = TRUE;
  // The type of the variant shows up in the text: VT_I4 with 12 is expected as "12 (Long)".
  connection.vSubstituteValue.vt = VT_I4;
  connection.vSubstituteValue.lVal = 12;
  return connection;
}

TEST(DxConnectionRecord, ShowsItsConfiguration) {
  LPWSTR paths[] = {const_cast<LPWSTR>(u"/Line1"), const_cast<LPWSTR>(u"/Line2")};
  CDxConnection record(Connection(const_cast<LPWSTR>(u"Beta"), paths, 2));
  const char* const expected[CDxConnection::kPropertyCount] = {
      "Beta",
      "DX/Connections/Beta",
      "/Line1, /Line2",
      "Plant",
      "Channel1.Device1.Tag1",
      "",
      "Yes",
      "Channel2.Device1.Tag1",
      "",
      "No",
      "250",
      "0.500000",
      "Yes",
      "12 (Long)",
      "No",
      "",  // an empty override value shows nothing
  };
  for (int i = 0; i < CDxConnection::kPropertyCount; ++i) {
    EXPECT_EQ(Utf8(record.GetPropertyText(i)), expected[i]) << i;
    EXPECT_FALSE(record.GetPropertyCaption(i).IsEmpty()) << i;
  }
  // The rows run from 0 to 15, so 16 is the first index past the end and -1 the last before the
  // start. Both must give an empty text and not read outside the table.
  EXPECT_TRUE(record.GetPropertyText(16).IsEmpty());
  EXPECT_TRUE(record.GetPropertyCaption(-1).IsEmpty());
  // The status item's ID is derived from the connection's item name, with "/Status" appended.
  EXPECT_EQ(Utf8(record.Status().GetItemId()), "DX/Connections/Beta/Status");
  // Until the first status update the rows are empty, not the bad-quality text.
  for (int i = 0; i < CDxConnection::kStatusCount; ++i) EXPECT_TRUE(record.GetStatusText(i).IsEmpty()) << i;
}

TEST(DxConnectionRecord, StatusShowsValuesOnOneLineAndBadQualityEverywhere) {
  CDxConnection record(Connection(const_cast<LPWSTR>(u"Beta"), nullptr, 0));
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(
      u"<DXConnectionStatus><WriteValue xsi:type=\"xsd:string\" "
      u"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">one\ntwo\tthree</WriteValue>"
      u"<SourceValue>a\nb</SourceValue><DXConnectionState>x\ny</DXConnectionState></DXConnectionStatus>");
  record.OnStatusUpdate(value, kGoodStatusQuality);
  // Row 15 is the write value. Its line feed becomes " | ", its tab a space, and the xsi:type
  // "xsd:string" adds the type name in brackets.
  EXPECT_EQ(Utf8(record.GetStatusText(15)), "one | two three [String]");
  // The source value carries no xsi:type, so only its first five characters are compared and
  // whatever follows the value is left open.
  EXPECT_EQ(Utf8(record.GetStatusText(9)).substr(0, 5), "a | b");
  EXPECT_EQ(Utf8(record.GetStatusText(1)), "x\ny") << "only the value rows are put on one line";
  // The document is the same readable one as before. Quality 0 alone must replace each text,
  // including those the first update had set.
  record.OnStatusUpdate(value, 0);
  for (int i = 0; i < CDxConnection::kStatusCount; ++i) {
    EXPECT_EQ(Utf8(record.GetStatusText(i)), Utf8(ClientText(kTextBadQuality))) << i;
  }
  VariantClear(&value);
}

TEST(DxConnectionList, AddsEachNameOnceInNameOrder) {
  CDxConnectionList list;
  EXPECT_TRUE(list.AddFromStruct(Connection(const_cast<LPWSTR>(u"Beta"), nullptr, 0)));
  EXPECT_TRUE(list.AddFromStruct(Connection(const_cast<LPWSTR>(u"Alpha2"), nullptr, 0)));
  // "BETA" differs from "Beta" only in case and so counts as the same name. Its other update rate
  // shows which of the two records the list kept.
  OpcDxConnection again = Connection(const_cast<LPWSTR>(u"BETA"), nullptr, 0);
  again.dwUpdateRate = 1000;
  EXPECT_FALSE(list.AddFromStruct(again));
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(Utf8(CString(list.GetConnection(0)->GetName())), "Alpha2");
  EXPECT_EQ(Utf8(list.GetConnection(1)->GetPropertyText(10)), "250") << "the record that was there stays";
}

TEST(SourceServerRecord, ShowsItsConfigurationAndStatus) {
  OpcDxSourceServer server{};
  server.szName = const_cast<LPWSTR>(u"Plant");
  server.szItemName = const_cast<LPWSTR>(u"DX/SourceServers/Plant");
  server.szVersion = const_cast<LPWSTR>(u"3");
  server.szServerType = const_cast<LPWSTR>(u"COM-DA2.04");
  server.szServerURL = const_cast<LPWSTR>(u"opcda://PLANT7/Nx.Fake.1/{00000000-0000-0000-0000-000000000000}");
  server.bDefaultSourceServerConnected = TRUE;
  CSourceServer record(server);
  const char* const expected[CSourceServer::kPropertyCount] = {
      "Plant", "DX/SourceServers/Plant", "opcda://PLANT7/Nx.Fake.1/{00000000-0000-0000-0000-000000000000}",
      "COM-DA2.04", "Yes"};
  for (int i = 0; i < CSourceServer::kPropertyCount; ++i) EXPECT_EQ(Utf8(record.GetPropertyText(i)), expected[i]) << i;
  EXPECT_EQ(Utf8(record.Status().GetItemId()), "DX/SourceServers/Plant/Status");
  // The version has no property row and is read through its own getter.
  EXPECT_EQ(Utf8(record.GetDxVersion()), "3");
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(u"<DXSourceServerStatus><PingTime>15</PingTime></DXSourceServerStatus>");
  record.OnStatusUpdate(value, kGoodStatusQuality);
  EXPECT_EQ(Utf8(record.GetStatusText(7)), "15");
  // The document has only a ping time. A row it does not carry is empty, which differs from the
  // unreadable-status text of a document that fails to parse.
  EXPECT_TRUE(record.GetStatusText(1).IsEmpty());
  for (int i = 0; i < CSourceServer::kStatusCount; ++i) EXPECT_FALSE(record.GetStatusCaption(i).IsEmpty()) << i;
  VariantClear(&value);
}

}  // namespace
}  // namespace nx::dxclient
