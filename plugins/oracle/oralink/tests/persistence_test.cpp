// The connector's configuration in the binary project stream and in the XML project:
// byte goldens, older records, what a load refuses, and passwords stored sealed.
#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/xml/xml_file.h"
#include "platform/files/memory_file.h"
#include "platform/sync/ordered_mutex.h"
#include "plugins/oracle/oralink/tests/fake_host.h"

namespace nx::oralink::test {
namespace {

// Little-endian bytes of a binary stream, built field by field.
class Bytes {
 public:
  // The number's own memory is copied, so the little-endian order comes from the machine that runs
  // the test.
  Bytes& U8(uint8_t v) { return Put(&v, 1); }
  Bytes& U16(uint16_t v) { return Put(&v, 2); }
  Bytes& U32(uint32_t v) { return Put(&v, 4); }
  // A text is a 32-bit count of UTF-16 units followed by the units, without a terminator: "db1"
  // takes 4 + 6 = 10 bytes.
  Bytes& Text(const std::u16string& text) {
    U32(static_cast<uint32_t>(text.size()));
    return Put(text.data(), text.size() * 2);
  }
  // A table's header is twelve bytes, with the record count in the third field. The records follow
  // it directly, so the count must match what the test appends.
  Bytes& Table(uint32_t count) { return U16(0).U16(0).U32(count).U32(0xFFFFFFFF); }
  // The type is 0 for a connection and 1 for an item. Whether the record is MOC or MES is not part
  // of the head: that is the 32-bit kind written before it, 0 for MOC and 1 for MES.
  Bytes& Head(uint16_t type, uint16_t version, const std::u16string& name) {
    return U16(0).U16(type).U16(version).U8(0).Text(name);
  }
  std::vector<BYTE> data;

 private:
  Bytes& Put(const void* p, size_t n) {
    data.insert(data.end(), static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + n);
    return *this;
  }
};

class PersistenceTest : public ConnectorTest {
 protected:
  std::vector<BYTE> SaveBinary() {
    // The save goes to memory, and Detach hands the buffer over before the file object ends.
    CMemFile file;
    EXPECT_EQ(plugin.SaveBinary(&file), 1);
    return file.Detach();
  }
  // Loads from a file on disk, as the project's open does.
  int LoadBinary(const std::vector<BYTE>& bytes) {
    // Building the string from a pair of iterators keeps the zero bytes, of which these streams
    // are full; a C string would end at the first one.
    folder.WriteAll("project.bin", std::string(bytes.begin(), bytes.end()));
    CFile file;
    EXPECT_TRUE(file.Open(folder.Wide("project.bin").c_str(), CFile::modeRead));
    return plugin.LoadBinary(&file);
  }
  // The root declares the prefix p for the body. Its namespace must be the one LoadXml registers,
  // otherwise the element lookups would not match.
  std::u16string WriteDocument(const std::string& body) {
    folder.WriteAll("project.xml",
                    "<?xml version='1.0'?><p:Project xmlns:p='urn:test:project'>" + body + "</p:Project>");
    return folder.Wide("project.xml");
  }
  // Loads the document's connections; the XML file's error text through `error`.
  int LoadXml(const std::string& body, CString* error = nullptr) {
    CXmlFile xml;
    // The namespace is registered before the file is opened and before the root is looked up by
    // its prefix.
    xml.AddNamespace(u"xmlns:p='urn:test:project'");
    EXPECT_TRUE(xml.Open(WriteDocument(body).c_str(), IXmlFile::modeRead, nullptr));
    void* root = xml.GetElement(nullptr, u"p", u"Project", false);
    const int result = plugin.LoadXml(&xml, root, u"p");
    // The error text is copied out while the XML file still exists, since the file object ends
    // with this function.
    if (error != nullptr) *error = xml.GetErrorText();
    xml.ReleaseElement(root);
    return result;
  }
  std::string SaveXml() {
    CXmlFile xml;
    EXPECT_TRUE(xml.Open(folder.Wide("saved.xml").c_str(), IXmlFile::modeWrite, nullptr));
    void* root = xml.WriteElement(nullptr, u"p", u"Project", false, u"");
    // The connector writes its own section under the root it is given, so the caller has to
    // declare the prefix on that root, or the saved document could not be read back.
    xml.WriteAttribute(root, u"xmlns:p", u"urn:test:project");
    EXPECT_EQ(plugin.SaveXml(&xml, root, u"p"), 1);
    xml.ReleaseElement(root);
    EXPECT_TRUE(xml.Save());
    // The file is closed before it is read back from disk.
    xml.Close();
    return folder.ReadAll("saved.xml");
  }
  COracleConnection* At(int index) { return static_cast<COracleConnection*>(plugin.Connections().GetAt(index)); }
};

TEST_F(PersistenceTest, AnEmptyConfigurationIsTheStreamWordAndAnEmptyTable) {
  // Two bytes for the stream word and twelve for the table header, fourteen in all, with no record
  // after them.
  EXPECT_EQ(SaveBinary(), Bytes().U16(0).Table(0).data);
  int modified = 1;
  // The result 0 says that nothing is configured; a configuration with connections gives 1,
  // whether or not it was modified.
  EXPECT_EQ(plugin.IsConfigured(&modified), 0);
  EXPECT_EQ(modified, 0);
}

// The host loads and saves the project's sections under the project's lock, which ranks
// after the connector's own: the configuration still loads and saves.
TEST_F(PersistenceTest, LoadsAndSavesRunUnderTheProjectsLock) {
  AddHubItem(AddMoc(u"Line"), u"Line1.Oven.Temperature");
  nx::sync::OrderedRecursiveMutex project{nx::sync::LockLevel::kProject};
  std::lock_guard held(project);
  const std::vector<BYTE> bytes = SaveBinary();
  EXPECT_EQ(LoadBinary(bytes), 1);
  EXPECT_EQ(plugin.Connections().GetCount(), 1);
  EXPECT_NE(SaveXml().find("Line1.Oven.Temperature"), std::string::npos);
  // An empty list is a valid configuration and replaces the loaded one, so the load succeeds and
  // the connection is gone.
  EXPECT_EQ(LoadXml("<p:ConnectionList/>"), 1);
  EXPECT_EQ(plugin.Connections().GetCount(), 0);
}

// A tick that keeps the table (waiting, say, for the project's lock that the loading caller
// holds) makes the load give up after a bounded wait and say so, instead of waiting for ever.
TEST_F(PersistenceTest, ALoadGivesUpOnATableHeldByTheRuntime) {
  AddMoc(u"Line");
  const std::vector<BYTE> bytes = SaveBinary();
  // The first promise reports that the thread holds the table's guard, the second lets it go.
  // Without waiting for the first, the load could run before the guard is taken and succeed.
  std::promise<void> taken;
  std::promise<void> release;
  std::thread tick([&] {
    std::lock_guard lock(plugin.Connections().Guard());
    taken.set_value();
    release.get_future().wait();
  });
  taken.get_future().wait();
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(LoadBinary(bytes), 0);
  // This is a generous ceiling to tell a bounded wait from an endless one, not the length of the
  // bound itself.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  // The thread must be released before the join, or both would wait for each other.
  release.set_value();
  tick.join();
  // The fatal check comes after the join: returning while the thread is still joinable would end
  // the whole process.
  ASSERT_EQ(host.Events().size(), 1u);
  EXPECT_EQ(host.Events()[0],
            u"The Oracle connector's configuration was not loaded: its runtime held the configuration too long.");
  EXPECT_EQ(LoadBinary(bytes), 1) << "loaded once the table is free";
}

TEST_F(PersistenceTest, AVersionZeroMocRecordKeepsGoodUpdatesOnlyAndTheNextRecordFollows) {
  Bytes stream;
  stream.U16(0).Table(2);
  // A version 0 MOC record ends with its time zone and has no good-updates flag after it. If the
  // loader expected one, it would take bytes from the start of Beta and lose its place, which is
  // why a second record follows.
  stream.U32(0).Head(0, 0, u"Alpha").U32(0).Text(u"scott").Text(u"tiger").Text(u"db1").U32(1).Table(1);
  // An MES item inside the MOC connection, told apart by the kind 1 before its head. Its last two
  // numbers are the expiry rate, 30, and the resolution, 1.
  stream.U32(1).Head(1, 0, u"Line1.Oven.Count").U32(0).U32(0).U32(0).U32(30).U32(1);
  stream.Text(u"W. Europe Standard Time");
  // An MES connection ends with the application user id where a MOC connection has its time zone.
  stream.U32(1).Head(0, 1, u"Beta").U32(0).Text(u"").Text(u"").Text(u"db2").U32(0).Table(0).Text(u"mesapp");
  ASSERT_EQ(LoadBinary(stream.data), 1);
  ASSERT_EQ(plugin.Connections().GetCount(), 2);
  auto* alpha = dynamic_cast<CHubConnection*>(At(0));
  ASSERT_NE(alpha, nullptr);
  EXPECT_TRUE(alpha->GetGoodUpdatesOnly());
  EXPECT_EQ(alpha->GetTimeZone(), u"W. Europe Standard Time");
  EXPECT_EQ(alpha->GetPassword(), u"tiger") << "a clear password loads";
  auto* item = dynamic_cast<CMesItem*>(alpha->Items().GetAt(0));
  ASSERT_NE(item, nullptr) << "the loads do not check an item's kind";
  EXPECT_TRUE(item->GetExpireRate().IsEqual(30, 1));
  auto* beta = dynamic_cast<CMesConnection*>(At(1));
  ASSERT_NE(beta, nullptr);
  EXPECT_FALSE(beta->IsEnabled());
  EXPECT_EQ(beta->GetApplicationUserId(), u"mesapp");
  // Loading fills the records without marking them modified, even when they come from an older
  // version.
  int modified = 1;
  EXPECT_EQ(plugin.IsConfigured(&modified), 1);
  EXPECT_EQ(modified, 0);

  // Saved again: version 1 with the flag, and the password sealed.
  const std::vector<BYTE> saved = SaveBinary();
  const std::u16string bytesAsText(reinterpret_cast<const char16_t*>(saved.data()), saved.size() / 2);
  EXPECT_EQ(bytesAsText.find(u"tiger"), std::u16string::npos);
  // The sealed password opens again to the same clear text, and the record that came in as version
  // 0 now carries version 1.
  ASSERT_EQ(LoadBinary(saved), 1);
  EXPECT_EQ(At(0)->GetPassword(), u"tiger");
  EXPECT_EQ(At(0)->GetVersion(), 1);
}

TEST_F(PersistenceTest, ADamagedStreamLeavesNoConfiguration) {
  AddMoc(u"Kept");
  const std::vector<BYTE> good = SaveBinary();
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  };
  Bytes unknownKind;
  // The kind 7 stands where 0 or 1 is expected; the rest of the record is cut off, as it should
  // not be reached.
  unknownKind.U16(0).Table(1).U32(7).Head(0, 1, u"X");
  Bytes longText;
  // The count 70000 stands where the user name begins, with no characters behind it: the loader
  // has to refuse the count itself.
  longText.U16(0).Table(1).U32(0).Head(0, 1, u"X").U32(0).U32(70000);
  const Case cases[] = {
      {"cut short", std::vector<BYTE>(good.begin(), good.end() - 3)},
      {"a kind other than 0 and 1", unknownKind.data},
      {"a text count above 65535", longText.data},
      {"no stream word", {0}},
  };
  for (const Case& c : cases) {
    // A good load comes first in each round so that the table holds a connection. The count of 0
    // afterwards then shows that the failed load emptied it, rather than that it was empty
    // already.
    ASSERT_EQ(LoadBinary(good), 1);
    EXPECT_EQ(LoadBinary(c.bytes), 0) << c.what;
    EXPECT_EQ(plugin.Connections().GetCount(), 0) << c.what;
  }
}

TEST_F(PersistenceTest, TheXmlFormRoundTripsWithReferencesThatHavePeriods) {
  // The item's name has periods, which a connection's name may not have, because an item names a
  // tag. The resolution is given in capitals to show that reading ignores case.
  const std::string body =
      "<p:ConnectionList><p:Connection><p:MOCConnection Name='Line' Username='scott' Password='tiger' "
      "ConnectionString='db' Enabled='1'><p:ItemList><p:Item><p:MOCItem Name='Chan.Dev.Tag'/></p:Item></p:ItemList>"
      "<p:Timezone>UTC</p:Timezone><p:GoodUpdatesOnly>0</p:GoodUpdatesOnly></p:MOCConnection></p:Connection>"
      "<p:Connection><p:MESConnection Name='Plant' Username='' Password='' ConnectionString='' Enabled='0'>"
      "<p:ItemList><p:Item><p:MESItem Name='A.B'><p:Expire Rate='2' Resolution='HOURS'/></p:MESItem></p:Item>"
      "</p:ItemList><p:ApplicationUserId>mes</p:ApplicationUserId></p:MESConnection></p:Connection>"
      "</p:ConnectionList>";
  ASSERT_EQ(LoadXml(body), 1);
  ASSERT_EQ(plugin.Connections().GetCount(), 2);
  auto* line = dynamic_cast<CHubConnection*>(At(0));
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->GetGoodUpdatesOnly());
  EXPECT_EQ(line->GetTimeZone(), u"UTC");
  EXPECT_EQ(line->Items().GetAt(0)->GetName(), CString(u"Chan.Dev.Tag"));
  auto* item = dynamic_cast<CMesItem*>(At(1)->Items().GetAt(0));
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->GetExpireRate().IsEqual(2, 3));

  const std::string saved = SaveXml();
  // The password was clear in the document that was loaded and must not be in the one saved. The
  // resolution comes back in lower case, however it was written before.
  EXPECT_EQ(saved.find("tiger"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Name=\"Chan.Dev.Tag\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("Resolution=\"hours\""), std::string::npos) << saved;
  // LoadXml wraps its body in a root of its own, so the saved document's root is cut away first:
  // the part from the list's start tag up to the root's end tag is kept.
  const std::string reloaded = saved.substr(saved.find("<p:ConnectionList>"));
  ASSERT_EQ(LoadXml(reloaded.substr(0, reloaded.find("</p:Project>"))), 1);
  EXPECT_EQ(At(0)->GetPassword(), u"tiger");
  EXPECT_EQ(At(1)->GetName(), CString(u"Plant"));
}

TEST_F(PersistenceTest, XmlLoadsThatFailLeaveTheTableEmpty) {
  EXPECT_EQ(LoadXml(""), 1) << "no ConnectionList: an empty configuration";
  EXPECT_EQ(plugin.Connections().GetCount(), 0);
  // The end of a MOC element, from its item list to its closing tag. The cases share it, so that
  // each one differs from a valid connection in a single point.
  const std::string moc = "<p:ItemList/><p:Timezone/><p:GoodUpdatesOnly>1</p:GoodUpdatesOnly></p:MOCConnection>";
  auto connection = [&](const std::string& name) {
    return "<p:Connection><p:MOCConnection Name='" + name +
           "' Username='' Password='' ConnectionString='' Enabled='1'>" + moc + "</p:Connection>";
  };
  struct Case {
    const char* what;
    std::string body;
    const char16_t* error;
  };
  // The first case puts a valid connection before the faulty one: it may be loaded already when
  // the load fails, and still must not remain. An empty error text means that the load fails
  // without a message in the XML file. In the duplicate case the message quotes the later name,
  // LINE1.
  const Case cases[] = {
      {"no kind element",
       "<p:ConnectionList>" + connection("A") + "<p:Connection><p:Other/></p:Connection></p:ConnectionList>", u""},
      {"names that differ in case",
       "<p:ConnectionList>" + connection("Line1") + connection("LINE1") + "</p:ConnectionList>",
       u"An element with the same 'Name' attribute 'LINE1' already exists at the same level in the XML document."},
      {"a leading underscore", "<p:ConnectionList>" + connection("_x") + "</p:ConnectionList>",
       u"An element with the 'Name' attribute '_x' starts with an underscore character which is not allowed."},
      {"a period", "<p:ConnectionList>" + connection("a.b") + "</p:ConnectionList>",
       u"An element with the 'Name' attribute 'a.b' contains one or more invalid characters (period and/or "
       u"double-quote characters) which is not allowed."},
      {"a missing attribute",
       "<p:ConnectionList><p:Connection><p:MOCConnection Name='A' Username='' Password='' Enabled='1'>" + moc +
           "</p:Connection></p:ConnectionList>",
       u""},
  };
  for (const Case& c : cases) {
    CString error;
    EXPECT_EQ(LoadXml(c.body, &error), 0) << c.what;
    EXPECT_EQ(plugin.Connections().GetCount(), 0) << c.what;
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(error)), c.error) << c.what;
  }
}

// The server saves its project, the connector's section with it, under the project's lock,
// which a tick takes inside the connections' lock (through the host's item calls): the save
// must not take the connections' lock, or a save during a tick would deadlock.
TEST_F(PersistenceTest, ASaveUnderTheProjectsLockTakesNoLockOfTheConnector) {
  // The records are added before the lock is taken, because adding them may use the connector's
  // own locks, which rank before the project's.
  AddHubItem(AddMoc(u"Line"), u"Chan.Dev.Tag");
  nx::sync::OrderedMutex project{nx::sync::LockLevel::kProject};
  std::lock_guard held(project);
  EXPECT_FALSE(SaveBinary().empty());
  EXPECT_NE(SaveXml().find("Name=\"Chan.Dev.Tag\""), std::string::npos);
}

}  // namespace
}  // namespace nx::oralink::test
