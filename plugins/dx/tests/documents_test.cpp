/*
 * Builds the status and configuration documents from plain fields and compares them with the
 * expected XML, mostly as whole texts, so the order of elements and attributes, the escaping and
 * the spelling of values all count. The expected texts are put together from shared pieces for the
 * declaration, the root's namespaces and the namespace of error codes. Most complete documents
 * also go through xmllint, which must be on the path for these tests to pass. The tests share no
 * state beyond those constants, so they can run in any order.
 */
#include "plugins/dx/documents.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/com/bstr.h"
#include "platform/text/utf.h"

namespace nx::dx {
namespace {

// Begins with a space because it follows the element name directly. The root's own attributes,
// where it has some, come after it.
const std::u16string kRoot =
    u" xmlns=\"http://opcfoundation.org/webservices/OPCDX/10\""
    u" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    u" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";
const std::u16string kDeclaration = u"<?xml version=\"1.0\" encoding=\"utf-16\"?>";
// Has no leading space, unlike the root's namespaces; the expected texts put one before it.
const std::u16string kQname = u"xmlns:qname=\"http://opcfoundation.org/webservices/OPCDX/10\"";

std::u16string Text(const CString& text) { return std::u16string(static_cast<const WCHAR*>(text)); }

// Whether xmllint finds the document well-formed (written as UTF-8 with the declaration's
// encoding changed to match).
bool WellFormed(std::u16string document) {
  const std::u16string declared = u"encoding=\"utf-16\"";
  // The declaration must be present: if it is not found, replace throws std::out_of_range and the
  // test fails.
  document.replace(document.find(declared), declared.size(), u"encoding=\"utf-8\"");
  // An array, not a pointer to a literal, because mkstemp writes the name it chose over the X
  // characters.
  char path[] = "/tmp/nx-dx-document-XXXXXX";
  const int descriptor = mkstemp(path);
  if (descriptor < 0) return false;
  // Only the name is needed from here on; the stream below opens the file again.
  close(descriptor);
  {
    // The inner block closes the stream, and so flushes it, before xmllint reads the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << nx::text::Utf16ToUtf8(document);
  }
  const std::string command = std::string("xmllint --noout ") + path + " 2>/dev/null";
  // A missing xmllint also gives a status other than 0, so it looks the same as a malformed
  // document.
  const int status = std::system(command.c_str());
  std::remove(path);
  return status == 0;
}

// VT_I4 values are printed with the type xsd:long, so 42 appears as such an element in the
// connection status.
VARIANT Long(LONG number) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = number;
  return value;
}

// Splits a 64-bit tick count into the two halves of a FILETIME, low half first: 0x100000002
// becomes low 2 and high 1.
FILETIME Utc(ULONGLONG ticks) { return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)}; }

// 2024-03-05T06:07:08.009 UTC.
constexpr ULONGLONG kSampleTime = 133540924280090000ULL;

// The fields are chosen for their printed form. The limit 0xFFFFFFFF comes out as the signed
// number -1, true as True with a capital, and the error code as its symbolic name with an empty
// Text element, since no message is given.
TEST(DxDocuments, ServerStatusPrintsEveryFieldInOrder) {
  const CString document = ServerStatusDocument({
      .configurationVersion = u"{00000000-0000-0000-0000-000000000000}",
      .serverState = u"noConfig",
      .connectionCount = 0,
      .maxConnections = 0xFFFFFFFF,
      .dirty = true,
      .errorId = static_cast<HRESULT>(0xC004071D),
      .serverTypes = {u"COM-DA1.0", u"COM-DA2.04", u"COM-DA2.05"},
      .maxQueueSize = 1,
  });
  EXPECT_EQ(Text(document),
            kDeclaration + u"<DXServerStatus" + kRoot +
                u"><ConfigurationVersion>{00000000-0000-0000-0000-000000000000}</ConfigurationVersion>"
                u"<ServerState>noConfig</ServerState><DXConnectionCount>0</DXConnectionCount>"
                u"<MaxDXConnections>-1</MaxDXConnections><DirtyFlag>True</DirtyFlag>"
                u"<ErrorID " +
                kQname +
                u" ID=\"qname:E_PERSIST_FAILED\"><Text></Text></ErrorID>"
                u"<ErrorDiagnostic></ErrorDiagnostic>"
                u"<SourceServerTypes xsi:type=\"ArrayOfString\"><string>COM-DA1.0</string><string>COM-DA2.04</string>"
                u"<string>COM-DA2.05</string></SourceServerTypes><MaxQueueSize>1</MaxQueueSize></DXServerStatus>");
  EXPECT_TRUE(WellFormed(Text(document)));
}

TEST(DxDocuments, ConnectionStatusNamesQualitiesCodesAndLeavesUnsetTimesEmpty) {
  // Both variants must outlive the call below, which is given only their addresses.
  const VARIANT written = Long(42);
  // Zero initialisation makes this VT_EMPTY, which prints as an element with an empty type and no
  // content.
  const VARIANT empty{};
  const CString document = ConnectionStatusDocument({
      .state = u"operational",
      .writeValue = &written,
      .writeTime = Utc(kSampleTime),
      .writeQuality = 192,
      .writeErrorId = static_cast<HRESULT>(0x00040781),
      .sourceValue = &empty,
      .sourceQuality = 8,
      .sourceErrorId = static_cast<HRESULT>(0xC0040724),
      .actualUpdateRate = 250,
      .sourceItemConnected = true,
      .overrideValue = &empty,
  });
  // Quality 192 has its limit and vendor bits clear and prints as good, with none and 0 for the
  // rest; 8 prints as badNotConnected. The write time is set and appears without a zone suffix,
  // while the source time was not given and leaves its element empty. Success codes have names as
  // well as failures, as S_TARGET_OVERRIDEN shows. Fields left out of the initialiser still
  // appear, with 0, False or empty text.
  EXPECT_EQ(Text(document),
            kDeclaration + u"<DXConnectionStatus" + kRoot +
                u"><DXConnectionState>operational</DXConnectionState>"
                u"<WriteValue xsi:type=\"xsd:long\">42</WriteValue>"
                u"<WriteTimestamp>2024-03-05T06:07:08.009</WriteTimestamp>"
                u"<WriteQuality Quality=\"good\" LimitBits=\"none\" VendorBits=\"0\"></WriteQuality>"
                u"<WriteErrorID " +
                kQname +
                u" ID=\"qname:S_TARGET_OVERRIDEN\"><Text></Text></WriteErrorID>"
                u"<WriteErrorDiagnostic></WriteErrorDiagnostic>"
                u"<SourceValue xsi:type=\"\"></SourceValue><SourceTimestamp></SourceTimestamp>"
                u"<SourceQuality Quality=\"badNotConnected\" LimitBits=\"none\" VendorBits=\"0\"></SourceQuality>"
                u"<SourceErrorID " +
                kQname +
                u" ID=\"qname:E_SOURCE_ITEM_BAD_QUALITY\"><Text></Text></SourceErrorID>"
                u"<SourceErrorDiagnostic></SourceErrorDiagnostic><ActualUpdateRate>250</ActualUpdateRate>"
                u"<QueueHighWaterMark>0</QueueHighWaterMark><QueueFlushCount>0</QueueFlushCount>"
                u"<SourceItemConnected>True</SourceItemConnected><TargetItemConnected>False</TargetItemConnected>"
                u"<Overridden>False</Overridden><OverrideValue xsi:type=\"\"></OverrideValue></DXConnectionStatus>");
  EXPECT_TRUE(WellFormed(Text(document)));
}

TEST(DxDocuments, ConnectionListsBrowsePathsAndEscapesTexts) {
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  // The string belongs to the variant and is freed by VariantClear once the document has been
  // built and compared.
  text.bstrVal = SysAllocString(u"on");
  const CString withPaths = ConnectionDocument({
      .itemName = u"DX.DXConnectionsRoot.A.Pump1",
      .name = u"Pump1",
      .queueSize = 1,
      .updateRate = 1000,
      .deadband = 2.5f,
      .browsePaths = {u"/A", u"/B"},
      .description = u"pumps < 5 & valves",
      .defaultOverrideValue = &text,
  });
  // The deadband 2.5 is printed with six decimals as 2.500000. The less-than sign and the
  // ampersand in the description are escaped, and the paths appear in the order given. The
  // substitute value was left out and still has its element, with an empty type.
  EXPECT_EQ(Text(withPaths),
            kDeclaration + u"<DXConnection" + kRoot +
                u" ItemPath=\"\" ItemName=\"DX.DXConnectionsRoot.A.Pump1\" Version=\"\" Name=\"Pump1\" Keyword=\"\""
                u" DefaultSourceItemConnected=\"False\" DefaultTargetItemConnected=\"False\""
                u" DefaultOverridden=\"False\" EnableSubstituteValue=\"False\" TargetItemPath=\"\""
                u" TargetItemName=\"\" SourceServerName=\"\" SourceItemPath=\"\" SourceItemName=\"\""
                u" QueueSize=\"1\" UpdateRate=\"1000\" Deadband=\"2.500000\">"
                u"<BrowsePath xsi:type=\"ArrayOfString\"><string>/A</string><string>/B</string></BrowsePath>"
                u"<Description>pumps &lt; 5 &amp; valves</Description>"
                u"<DefaultOverrideValue xsi:type=\"xsd:string\">on</DefaultOverrideValue>"
                u"<SubstituteValue xsi:type=\"\"></SubstituteValue><VendorData></VendorData></DXConnection>");
  EXPECT_TRUE(WellFormed(Text(withPaths)));
  VariantClear(&text);

  // Here both value pointers are left out, which must print the same way as a variant that is
  // VT_EMPTY. The path list keeps its element and type even with no entries, so a reader finds the
  // same structure in either case.
  const std::u16string without = Text(ConnectionDocument({.name = u"Valve"}));
  EXPECT_NE(without.find(u"<BrowsePath xsi:type=\"ArrayOfString\"></BrowsePath>"), std::u16string::npos);
  EXPECT_NE(without.find(u"<DefaultOverrideValue xsi:type=\"\"></DefaultOverrideValue>"), std::u16string::npos);
}

// Covers the two documents of a source server. In the configuration most fields are attributes and
// only the description is an element; in the status every field is an element.
TEST(DxDocuments, SourceServerDocuments) {
  const CString configuration = SourceServerDocument({
      .itemName = u"DX.SourceServers.Local",
      .version = u"{1}",
      .name = u"Local",
      .serverType = u"COM-DA2.05",
      .serverUrl = u"opcda://localhost/Nx.Server/{6A1F0601-1111-4222-8333-444455556661}",
      .defaultConnected = true,
      .description = u"R&D",
  });
  // The ampersand in R&D must come out escaped, while the braces and slashes of the URL pass
  // unchanged into the attribute.
  EXPECT_EQ(Text(configuration),
            kDeclaration + u"<SourceServer" + kRoot +
                u" ItemPath=\"\" ItemName=\"DX.SourceServers.Local\" Version=\"{1}\" Name=\"Local\""
                u" ServerType=\"COM-DA2.05\""
                u" ServerURL=\"opcda://localhost/Nx.Server/{6A1F0601-1111-4222-8333-444455556661}\""
                u" DefaultSourceServerConnected=\"True\"><Description>R&amp;D</Description></SourceServer>");
  const CString status = SourceServerStatusDocument({
      .connectStatus = u"failed",
      .errorId = static_cast<HRESULT>(0x80004005),
      .lastConnectFailTime = Utc(kSampleTime),
      .connectFailCount = 3,
      .pingTime = 2000,
  });
  // Only the failure time was given, so the time of the last connect and that of the last data
  // change stay empty. The code 0x80004005 prints under its general COM name E_FAIL, without a DX
  // name.
  EXPECT_EQ(Text(status), kDeclaration + u"<DXSourceServerStatus" + kRoot +
                              u"><ConnectStatus>failed</ConnectStatus>"
                              u"<ErrorID " +
                              kQname +
                              u" ID=\"qname:E_FAIL\"><Text></Text></ErrorID>"
                              u"<ErrorDiagnostic></ErrorDiagnostic><LastConnectTimestamp></LastConnectTimestamp>"
                              u"<LastConnectFailTimestamp>2024-03-05T06:07:08.009</LastConnectFailTimestamp>"
                              u"<ConnectFailCount>3</ConnectFailCount><PingTime>2000</PingTime>"
                              u"<LastDataChangeTimestamp></LastDataChangeTimestamp>"
                              u"<SourceServerConnected>False</SourceServerConnected></DXSourceServerStatus>");
  EXPECT_TRUE(WellFormed(Text(configuration)));
  EXPECT_TRUE(WellFormed(Text(status)));
}

TEST(DxDocuments, UnnamedCodesAndQualities) {
  // A code without a name prints an empty one; a quality with limit bits prints its number.
  const std::u16string document = Text(ConnectionStatusDocument({.writeQuality = 193, .sourceErrorId = 0x1234}));
  EXPECT_NE(document.find(u"Quality=\"193\""), std::u16string::npos);
  EXPECT_NE(document.find(u"ID=\"qname:\""), std::u16string::npos);
}

}  // namespace
}  // namespace nx::dx
