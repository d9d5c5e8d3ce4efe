/*
 * Saves projects as XML, loads them back and checks the project, the document text and the errors.
 * Tests either save a project built in memory or write a document by hand, then load it through
 * the fixture, which empties the project and registers the schemas first. A load can fail when the
 * document is opened or when the project reads it, and the fixture keeps the two error texts
 * apart. Refusals are checked down to the line, the element and the reason, so the line layout of
 * the handwritten documents matters.
 */
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "common/contract/custom_prop.h"
#include "common/xml/xml_file.h"
#include "platform/text/utf.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/server_strings.h"
#include "server/project/files/file_texts.h"
#include "server/project/files/schema_registration.h"
#include "server/project/files/tests/files_test_support.h"
#include "server/project/project_texts.h"

namespace nx::project::files::test {
namespace {

class XmlDocumentTest : public FilesTest {
 protected:
  // SaveXml fills the document and Save writes it out, which happens only if the first succeeded.
  // The document is closed in both cases, so a test can read the file or open it again.
  bool SaveTo(const std::string& name, bool copy = false, bool channelsOnly = false) {
    CXmlFile xml;
    if (!xml.Open(Path(name).c_str(), CXmlFile::modeWrite, nullptr)) return false;
    const bool saved = project.SaveXml(xml, copy, channelsOnly) && xml.Save();
    xml.Close();
    return saved;
  }
  // True when the document opened and loaded; false when either failed.
  bool LoadFrom(const std::string& name) {
    project.Reset();
    CXmlFile xml;
    // The schemas come before Open, so that the document can be checked against them as it is
    // read.
    if (!RegisterSchemas(xml, SchemaFolder())) return false;
    CString error;
    if (!xml.Open(Path(name).c_str(), CXmlFile::modeRead, &error)) {
      openError = error;
      return false;
    }
    try {
      project.LoadXml(xml);
      return true;
    } catch (...) {
      // The text belongs to the document object, so it is copied here, before xml goes out of
      // scope.
      loadError = xml.GetErrorText();
      return false;
    }
  }
  // Set only by a load that fails in that step. A later success does not clear either text, so
  // they mean something only right after a failure.
  CString openError;
  CString loadError;
  // Read in binary mode, so that comparing two saved documents compares their exact bytes.
  std::string Text(const std::string& name) const {
    std::ifstream in(OsPath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteText(const std::string& name, const std::string& text) const {
    WriteBytes(name, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // Whether xmllint accepts the document against the server's schema.
  bool ValidatesWithXmllint(const std::string& name) const {
    const std::string schema = std::string(NX_SCHEMA_DIR) + "/nexhost.xsd";
    const std::string command =
        "xmllint --noout --nonet --schema '" + schema + "' '" + OsPath(name) + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }
};

TEST_F(XmlDocumentTest, AProjectRoundTripsAndValidatesWithXmllint) {
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
  BuildSample();
  project.SetFlags(CProject::kFlagNew | CProject::kFlagModified);
  ASSERT_TRUE(SaveTo("first.xml"));
  // A save that is not a copy replaces the marks: new and modified go, and only the mark for
  // having a file remains.
  EXPECT_EQ(project.GetFlags(), CProject::kFlagHasFile);
  EXPECT_EQ(project.GetPath(), CString(Path("first.xml").c_str()));
  EXPECT_TRUE(ValidatesWithXmllint("first.xml")) << Text("first.xml");
  const std::string first = Text("first.xml");
  EXPECT_NE(first.find("<nexhost:Project xmlns:nexhost=\"http://nexhost.local/schemas/nexhost\">"), std::string::npos);
  EXPECT_EQ(first.find("GlobalDriverSettingsList"), std::string::npos) << "no driver keeps global settings";
  EXPECT_EQ(first.find("AdvancedTags"), std::string::npos) << "no advanced tags";
  EXPECT_LT(first.find("<nexhost:AliasList>"), first.find("<nexhost:ChannelList>"));

  ASSERT_TRUE(LoadFrom("first.xml")) << text::Utf16ToUtf8(static_cast<const WCHAR*>(openError));
  EXPECT_EQ(project.GetFlags(), CProject::kFlagHasFile);
  EXPECT_EQ(project.GetTitle(), CString(u"Sample"));
  EXPECT_EQ(project.GetComments(), CString(u"Two tags on the simulator"));
  EXPECT_NE(project.FindTag(u"Plant.Ramp"), nullptr);
  EXPECT_FALSE(project.IsModified());
  ASSERT_TRUE(SaveTo("second.xml"));
  // Saving what was loaded must give the same bytes again, which catches values lost or reordered
  // on the way even where no check above names them.
  EXPECT_EQ(Text("second.xml"), first);
}

// A device's own properties are saved with their lock, which comes before any record lock:
// the channel's save must not hold its record lock over its devices'.
TEST_F(XmlDocumentTest, DevicesWithPropertiesOfTheirOwnRoundTrip) {
  CChannel* channel = AddChannel(u"Line", kModbusEthernet);
  AddDevice(*channel, u"PLC")->SetId(u"10.0.0.1.0");
  ASSERT_TRUE(SaveTo("devices.xml"));
  ASSERT_TRUE(LoadFrom("devices.xml")) << Text("devices.xml");
  // Looked up again because LoadFrom emptied the project; the pointer from before the load must
  // not be used.
  auto* loaded = static_cast<CChannel*>(project.GetChannelTable().Find(u"Line"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded->GetDeviceTable()->Find(u"PLC"), nullptr);
}

// An XML project keeps no BACnet settings: a BACnet channel and its device are saved without
// them and open again with the defaults.
TEST_F(XmlDocumentTest, ABacnetChannelOpensAgainWithTheDefaultSettings) {
  CChannel* channel = AddChannel(u"Building", kBacnet);
  AddDevice(*channel, u"Controller")->SetId(u"1.100");
  CString fresh;
  // Taken before the save as the measure of the defaults: the channel is new and none of its
  // settings has been changed.
  channel->GetCustomProp()->GetSettingsText(fresh);
  ASSERT_TRUE(SaveTo("bacnet.xml")) << text::Utf16ToUtf8(TakeEvents().back());
  ASSERT_TRUE(LoadFrom("bacnet.xml")) << text::Utf16ToUtf8(static_cast<const WCHAR*>(loadError)) << Text("bacnet.xml");
  auto* loaded = static_cast<CChannel*>(project.GetChannelTable().Find(u"Building"));
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->GetCustomProp(), nullptr);
  CString settings;
  loaded->GetCustomProp()->GetSettingsText(settings);
  EXPECT_EQ(settings, fresh);
  EXPECT_NE(loaded->GetDeviceTable()->Find(u"Controller"), nullptr);
}

// A project of one channel, its elements given without their prefix, one a line: the channel
// starts on line 4.
std::string OneChannel(const std::string& elements) {
  std::string channel;
  for (std::size_t at = 0; at < elements.size();) {
    const std::size_t end = elements.find('\n', at);
    std::string line = elements.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Puts the prefix after each "<" or "</": "<Name>x</Name>" becomes
    // "<nexhost:Name>x</nexhost:Name>". The search goes on one character past the bracket just
    // handled, so no tag is met twice. The texts inside the elements must not contain "<"
    // themselves.
    for (std::size_t tag = line.find('<'); tag != std::string::npos; tag = line.find('<', tag + 1)) {
      line.insert(line[tag + 1] == '/' ? tag + 2 : tag + 1, "nexhost:");
    }
    channel += line + "\n";
    at = end == std::string::npos ? elements.size() : end + 1;
  }
  return "<?xml version=\"1.0\"?>\n<nexhost:Project xmlns:nexhost=\"http://nexhost.local/schemas/nexhost\">\n"
         "<nexhost:ChannelList>\n<nexhost:Channel>\n" +
         channel + "</nexhost:Channel>\n</nexhost:ChannelList>\n<nexhost:PlugInList/>\n</nexhost:Project>\n";
}

// BACnet channels written by hand, with and without a device, open with the defaults.
TEST_F(XmlDocumentTest, ABacnetChannelWrittenByHandOpens) {
  for (const char* devices :
       {"", "<DeviceList>\n<Device>\n<Name>Controller</Name>\n<ID>1.100</ID>\n</Device>\n</DeviceList>"}) {
    SCOPED_TRACE(devices);
    WriteText("hand.xml",
              OneChannel(std::string("<Name>Building</Name>\n<Driver>BACnet</Driver>\n<Ethernet/>\n") + devices));
    ASSERT_TRUE(LoadFrom("hand.xml")) << text::Utf16ToUtf8(static_cast<const WCHAR*>(loadError));
    auto* loaded = static_cast<CChannel*>(project.GetChannelTable().Find(u"Building"));
    ASSERT_NE(loaded, nullptr);
    // The first case passes an empty text and expects no device; the second gives one device with
    // only a name and an ID.
    EXPECT_EQ(loaded->GetDeviceTable()->GetCount(), *devices != 0 ? 1 : 0);
  }
}

// A refused channel says where and why: the line and name of the element, and the rule.
TEST_F(XmlDocumentTest, ARefusedChannelLeavesTheElementAndTheRule) {
  const struct {
    const char* what;
    std::string elements;
    std::u16string reason;
  } cases[] = {
      {"no connection element", "<Name>Building</Name>\n<Driver>BACnet</Driver>",
       u"Line = 4, Element = nexhost:Channel, Reason = A channel of driver 'BACnet' needs the element 'Ethernet'."},
      {"a driver not installed", "<Name>Line</Name>\n<Driver>Nowhere</Driver>",
       u"Line = 4, Element = nexhost:Channel, Reason = Driver 'Nowhere' is not installed."},
      {"an unknown method",
       "<Name>Line</Name>\n<Driver>Simulator</Driver>\n<WriteOptimizations>\n<Method>Never</Method>"
       "\n</WriteOptimizations>",
       u"Line = 8, Element = nexhost:Method, Reason = The element holds 'Never', which is not one of its values."},
      {"a device ID the driver refuses",
       "<Name>Line</Name>\n<Driver>Modbus Ethernet</Driver>\n<Ethernet/>\n<DeviceList>\n<Device>\n<Name>PLC</Name>\n"
       "<ID>x</ID>\n</Device>\n</DeviceList>",
       u"Line = 11, Element = nexhost:ID, Reason = Device ID 'x' of device 'PLC' on channel 'Line' in '"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText("refused.xml", OneChannel(c.elements));
    EXPECT_FALSE(LoadFrom("refused.xml"));
    // Only the beginning is compared, because the last reason stops at an opening quote and leaves
    // the rest of the message open. A shorter error text still fails the comparison.
    EXPECT_EQ(std::u16string_view(loadError).substr(0, c.reason.size()), c.reason)
        << text::Utf16ToUtf8(static_cast<const WCHAR*>(loadError));
  }
}

TEST_F(XmlDocumentTest, ChannelsOnlyLeavesTheAliasesOutOfACopy) {
  BuildSample();
  project.SetFlags(CProject::kFlagModified);
  ASSERT_TRUE(SaveTo("channels.xml", true, true));
  EXPECT_EQ(Text("channels.xml").find("AliasList"), std::string::npos);
  EXPECT_NE(Text("channels.xml").find("ChannelList"), std::string::npos);
  EXPECT_EQ(project.GetFlags(), CProject::kFlagModified) << "a copy keeps the marks";
  EXPECT_TRUE(project.GetPath().IsEmpty());
  // The choice holds for one save only; if it stayed set, the next full save could lose the
  // aliases.
  EXPECT_FALSE(project.IsSavingChannelsOnly());
}

// The document keeps just the channel list and the plug-in list, both empty. The title then comes
// from the server's texts, while the comments stay empty.
TEST_F(XmlDocumentTest, MissingTitleAndOptionalListsLoadWithTheirDefaults) {
  WriteText("bare.xml",
            "<?xml version=\"1.0\"?>\n<nexhost:Project xmlns:nexhost=\"http://nexhost.local/schemas/nexhost\">"
            "<nexhost:ChannelList/><nexhost:PlugInList/></nexhost:Project>");
  ASSERT_TRUE(LoadFrom("bare.xml"));
  EXPECT_EQ(project.GetTitle(), model::host::ServerText(kTextDefaultTitle));
  EXPECT_TRUE(project.GetComments().IsEmpty());
  EXPECT_EQ(project.GetChannelTable().GetCount(), 0);
  EXPECT_EQ(project.GetAdvancedTagRoot().GetTags().GetCount(), 0);
}

TEST_F(XmlDocumentTest, GlobalSettingsOfAnUnknownDriverFailTheLoadWithItsName) {
  WriteText("globals.xml",
            "<?xml version=\"1.0\"?>\n<nexhost:Project xmlns:nexhost=\"http://nexhost.local/schemas/nexhost\">"
            "<nexhost:GlobalDriverSettingsList><nexhost:GlobalDriverSettings xmlns:name=\"Nowhere\"/>"
            "</nexhost:GlobalDriverSettingsList><nexhost:ChannelList/><nexhost:PlugInList/></nexhost:Project>");
  EXPECT_FALSE(LoadFrom("globals.xml")) << text::Utf16ToUtf8(static_cast<const WCHAR*>(openError));
  EXPECT_EQ(TakeEvents(), std::vector<std::u16string>{MessageOf(kEvtUnknownGlobalDriver, u"Nowhere")});
  EXPECT_EQ(loadError, CString((u"Line = 2, Element = nexhost:GlobalDriverSettings, Reason = " +
                                MessageOf(kEvtUnknownGlobalDriver, u"Nowhere"))
                                   .c_str()));
}

TEST_F(XmlDocumentTest, ARootThatIsNoServerProjectFails) {
  WriteText("other.xml", "<?xml version=\"1.0\"?>\n<Project><Title>x</Title></Project>");
  EXPECT_FALSE(LoadFrom("other.xml"));
}

TEST_F(XmlDocumentTest, MoreChannelsThanTheDriverAllowsFailTheLoad) {
  BuildSample();
  ASSERT_TRUE(SaveTo("one.xml"));
  std::string text = Text("one.xml");
  // The closing ">" in the search keeps it from matching ChannelList. The sample has one channel,
  // so the first start and end tags enclose it.
  const auto begin = text.find("<nexhost:Channel>");
  const auto end = text.find("</nexhost:Channel>") + std::string("</nexhost:Channel>").size();
  const std::string channel = text.substr(begin, end - begin);
  std::string many;
  // One channel more than the 100 allowed. Each copy gets its own name, Ch0 to Ch100, so that the
  // load fails over the number and not over equal names.
  for (int i = 0; i < 101; ++i) {
    std::string copy = channel;
    const auto name = copy.find("Channel1");
    copy.replace(name, 8, "Ch" + std::to_string(i));
    many += copy;
  }
  text.replace(begin, end - begin, many);
  WriteText("many.xml", text);
  EXPECT_FALSE(LoadFrom("many.xml"));
  const CString path(Path("many.xml").c_str());
  const std::u16string tooMany = MessageOf(kEvtTooManyChannels, 100, kSimulator, static_cast<const WCHAR*>(path));
  EXPECT_EQ(TakeEvents().back(), tooMany);
  // Only the end is compared, which leaves the line number open: it depends on how long the saved
  // document is.
  EXPECT_TRUE(std::u16string_view(loadError).ends_with(u"Element = nexhost:ChannelList, Reason = " + tooMany))
      << text::Utf16ToUtf8(static_cast<const WCHAR*>(loadError));
}

TEST_F(XmlDocumentTest, TruncatedDocumentsFailCleanly) {
  BuildSample();
  ASSERT_TRUE(SaveTo("whole.xml"));
  const std::string whole = Text("whole.xml");
  // Cuts at every seventh length, up to the position of the last ">". The longest cut still lacks
  // that character, so the root is never closed; dropping only what follows it would leave a
  // complete document.
  for (std::size_t length = 0; length <= whole.rfind('>'); length += 7) {
    WriteText("cut.xml", whole.substr(0, length));
    EXPECT_FALSE(LoadFrom("cut.xml")) << "cut at " << length;
  }
}

TEST_F(XmlDocumentTest, ExternalEntitiesAreNeitherFetchedNorExpanded) {
  WriteText("secret.txt", "SECRET");
  WriteText("entity.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE p [<!ENTITY e SYSTEM \"file://" + OsPath("secret.txt") +
                              "\">]>\n<nexhost:Project xmlns:nexhost=\"http://nexhost.local/schemas/nexhost\">"
                              "<nexhost:Title>&e;</nexhost:Title><nexhost:PlugInList/></nexhost:Project>");
  // Both outcomes pass: the document may be refused, or it may load with the entity left out. What
  // must not happen is that the other file's text reaches the title, and Find gives -1 when it is
  // absent.
  if (LoadFrom("entity.xml")) {
    EXPECT_EQ(project.GetTitle().Find(u"SECRET"), -1);
  }
}

// The extension is dropped as well: "My Driver.xsd" becomes "mydriver".
TEST(SchemaNames, AreTheFileNamesLowerCasedWithoutSpaces) {
  EXPECT_EQ(SchemaNameOf(u"My Driver.xsd"), u"mydriver");
  EXPECT_EQ(SchemaNameOf(u"nexhost.xsd"), u"nexhost");
}

}  // namespace
}  // namespace nx::project::files::test
