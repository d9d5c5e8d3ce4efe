// Validation against the server's schema files, by CXmlFile and by xmllint alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/xml/schema_set.h"
#include "common/xml/xml_file.h"
#include "platform/paths/paths.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr WCHAR kServerUri[] = u"http://nexhost.local/schemas/nexhost";
constexpr WCHAR kServerDeclaration[] = u"xmlns:nexhost='http://nexhost.local/schemas/nexhost'";
// NX_SCHEMA_SOURCE_DIR has to expand to a string literal, because adjacent literals are joined
// with the file name at compile time.
const std::string kServerSchema = NX_SCHEMA_SOURCE_DIR "/nexhost.xsd";

constexpr WCHAR kDriverUri[] = u"urn:test:driver";
// Model is the one global element declared here, so a document whose root has another name in this
// namespace matches no declaration and cannot validate.
const char kDriverSchema[] =
    "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:test:driver'"
    " elementFormDefault='qualified'><xs:element name='Model' type='xs:string'/></xs:schema>";

std::u16string Wide(const std::string& osPath) { return nx::paths::FromOs(osPath); }

// Single quotes let a path with spaces reach xmllint as one argument. Only exit status 0 counts as
// valid, so a command that fails for another reason, such as an unreadable schema, also yields
// false.
bool XmllintValidates(const std::string& schema, const std::string& document) {
  const std::string command = "xmllint --noout --nonet --schema '" + schema + "' '" + document + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

class XmlSchemaTest : public ::testing::Test {
 protected:
  // Without xmllint, XmllintValidates returns false for each document: valid ones would fail their
  // test and the invalid one would pass for the wrong reason. A skip in SetUp keeps the test body
  // from running, also for tests that use CXmlFile alone.
  void SetUp() override {
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
  }

  // A project document with the given channel names, written as records and tables write
  // theirs; an empty name leaves the channel's Name element out.
  std::string WriteProject(const std::string& name, std::initializer_list<const WCHAR*> channels) {
    CXmlFile xml;
    EXPECT_TRUE(xml.Open(dir_.Wide(name).c_str(), IXmlFile::modeWrite, nullptr));
    void* project = xml.WriteElement(nullptr, u"nexhost", u"Project", false, u"");
    // The elements are written with the nexhost prefix, so the root has to declare it; otherwise
    // the finished file would not be namespace-correct XML.
    EXPECT_TRUE(xml.WriteAttribute(project, u"xmlns:nexhost", kServerUri));
    xml.WriteElement(project, u"nexhost", u"Title", true, u"Demo");
    void* list = xml.WriteElement(project, u"nexhost", u"ChannelList", false, u"");
    for (const WCHAR* channel : channels) {
      void* record = xml.WriteElement(list, u"nexhost", u"Channel", false, u"");
      // An empty string tests false on its first character: {u"Channel1", u""} gives two Channel
      // records, the second holding only a Driver.
      if (*channel) xml.WriteElement(record, u"nexhost", u"Name", true, channel);
      xml.WriteElement(record, u"nexhost", u"Driver", true, u"Simulator");
    }
    // Closing comes before the path is handed out, since callers pass it straight to other
    // readers.
    xml.Close();
    return dir_.Os(name).string();
  }

  // Opens a document with the server's namespace and schema registered.
  BOOL OpenValidated(CXmlFile& xml, const std::string& path, CString* error) {
    // Namespace and schema are registered before Open, which is the call that validates. Its
    // result is returned rather than checked here, so that a test can also expect a refusal.
    EXPECT_TRUE(xml.AddNamespace(kServerDeclaration));
    EXPECT_TRUE(xml.AddSchema(kServerUri, Wide(kServerSchema).c_str()));
    return xml.Open(Wide(path).c_str(), IXmlFile::modeRead, error);
  }

  TempFolder dir_;
};

TEST_F(XmlSchemaTest, AWrittenProjectValidatesWithTheReaderAndWithXmllint) {
  const std::string project = WriteProject("project.xml", {u"Channel1", u"Channel2"});
  CXmlFile xml;
  CString error;
  ASSERT_TRUE(OpenValidated(xml, project, &error));
  void* list = xml.GetElement(xml.GetElement(nullptr, u"", u"Project", false), u"nexhost", u"ChannelList", false);
  EXPECT_EQ(xml.CountElements(list, u"nexhost", u"Channel"), 2);

  EXPECT_TRUE(XmllintValidates(kServerSchema, project));
  nx::xml::SchemaSet schemas;
  ASSERT_TRUE(schemas.Add(kServerUri, Wide(kServerSchema).c_str()));
  // The text SchemaSet builds is saved to a file so that xmllint can judge the same project
  // against it as well as against the original schema.
  dir_.WriteAll("combined.xsd", schemas.CombinedSchemaText());
  EXPECT_TRUE(XmllintValidates(dir_.Os("combined.xsd").string(), project));
}

TEST_F(XmlSchemaTest, AnInvalidDocumentIsRefusedWithLineAndReason) {
  const std::string project = WriteProject("project.xml", {u"Channel1", u""});
  EXPECT_FALSE(XmllintValidates(kServerSchema, project));
  CXmlFile xml;
  CString error;
  EXPECT_FALSE(OpenValidated(xml, project, &error));
  EXPECT_EQ(std::u16string(error).substr(0, 17), u"Line = 2, Text = ");
  EXPECT_NE(std::u16string(error).find(u"Name"), std::u16string::npos) << "the reason names what is missing";
  EXPECT_FALSE(xml.IsOpen());

  // The failed open forgot the schema: the next open does not validate.
  EXPECT_TRUE(xml.Open(Wide(project).c_str(), IXmlFile::modeRead, nullptr));
}

TEST_F(XmlSchemaTest, OnlyTheSchemaOfTheNamedNamespaceIsAccepted) {
  dir_.WriteAll("plain.xml", "<a/>");
  CXmlFile xml;
  // The calls share one object on purpose: the last one succeeds only if the four refusals before
  // it leave the object able to take a schema.
  EXPECT_FALSE(xml.AddSchema(kServerUri, dir_.Wide("missing.xsd").c_str()));
  EXPECT_FALSE(xml.AddSchema(kServerUri, dir_.Wide("plain.xml").c_str())) << "not a schema";
  EXPECT_FALSE(xml.AddSchema(u"urn:another", Wide(kServerSchema).c_str())) << "another namespace's schema";
  EXPECT_FALSE(xml.AddSchema(kServerUri, u""));
  EXPECT_TRUE(xml.AddSchema(kServerUri, Wide(kServerSchema).c_str()));
}

TEST_F(XmlSchemaTest, SchemasOfSeveralNamespacesValidateTogether) {
  std::filesystem::create_directory(dir_.Os("driver schemas"));
  // The spaces in both the folder and the file name check that such a path works as a schema
  // location.
  dir_.WriteAll("driver schemas/My Driver.xsd", kDriverSchema);
  dir_.WriteAll("model.xml", "<d:Model xmlns:d='urn:test:driver'>M1</d:Model>");
  dir_.WriteAll("unknown.xml", "<d:Unknown xmlns:d='urn:test:driver'/>");

  // Each document gets its own CXmlFile with both schemas registered anew, because an open that
  // fails drops them. The root of model.xml is declared only in the schema added second, and
  // unknown.xml is refused although its namespace is known.
  for (const char* name : {"model.xml", "unknown.xml"}) {
    CXmlFile xml;
    ASSERT_TRUE(xml.AddSchema(kServerUri, Wide(kServerSchema).c_str()));
    ASSERT_TRUE(xml.AddSchema(kDriverUri, dir_.Wide("driver schemas/My Driver.xsd").c_str()));
    EXPECT_EQ(xml.Open(dir_.Wide(name).c_str(), IXmlFile::modeRead, nullptr), std::string(name) == "model.xml") << name;
  }
}

}  // namespace
