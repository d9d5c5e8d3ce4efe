// Documents come from outside: reading one must never reach the network, load a DTD or
// expand an external entity.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "common/xml/xml_file.h"
#include "platform/net/socket.h"
#include "platform/net/socket_errors.h"
#include "tests/support/temp_folder.h"

namespace {

// A loopback listener that counts connections and hangs up on each at once, so a fetch
// fails fast and is seen.
class Listener {
 public:
  // Port 0 lets the system pick a free port, which is read back for the URL. The thread starts
  // last, once the socket listens and the URL is set.
  Listener() {
    EXPECT_EQ(nx::net::Socket::Create(nx::net::Protocol::Tcp, m_socket), 0);
    EXPECT_EQ(m_socket.Bind({nx::net::kLoopbackAddress, 0}), 0);
    EXPECT_EQ(m_socket.Listen(16), 0);
    nx::net::Endpoint local;
    EXPECT_EQ(m_socket.LocalEndpoint(local), 0);
    m_url = "http://127.0.0.1:" + std::to_string(local.port) + "/";
    // The stop request is seen between two Accept calls, so the 20 ms wait limits how long the
    // destructor blocks on the join. A result of 0 means a connection came in; it closes when the
    // local Socket goes out of scope at the end of the turn.
    m_accepter = std::jthread([this](std::stop_token stop) {
      while (!stop.stop_requested()) {
        nx::net::Socket connection;
        if (m_socket.Accept(connection, nullptr, std::chrono::milliseconds(20), nullptr) == 0) ++m_contacts;
      }
    });
  }
  const std::string& Url() const { return m_url; }
  int Contacts() const { return m_contacts; }

 private:
  nx::net::Socket m_socket;
  std::string m_url;
  // Atomic because the accepting thread increments it while the test thread reads it.
  std::atomic<int> m_contacts{0};
  std::jthread m_accepter;  // stops and joins first
};

class XmlSecurityTest : public ::testing::Test {
 protected:
  // Opens `text` for reading; the text of its root element, or "(refused)".
  std::u16string RootText(const std::string& text, const std::string& name = "doc.xml") {
    dir_.WriteAll(name, text);
    CXmlFile xml;
    if (!xml.Open(dir_.Wide(name).c_str(), IXmlFile::modeRead, nullptr)) return u"(refused)";
    CString value;
    // The lookup asks for an element named a, so the documents use that as their root. The text is
    // read only after a successful open, which keeps a refusal distinct from an empty element.
    xml.ReadElement(nullptr, nullptr, u"a", true, value);
    return std::u16string(value);
  }

  TempFolder dir_;
};

TEST_F(XmlSecurityTest, ExternalEntitiesAreNotExpanded) {
  dir_.WriteAll("secret.txt", "SECRET");
  const std::string secret = "file://" + dir_.Os("secret.txt").string();
  const std::string general = "<!DOCTYPE a [<!ENTITY s SYSTEM '" + secret + "'>]><a>x&s;</a>";
  const std::string parameter = "<!DOCTYPE a [<!ENTITY % p SYSTEM '" + secret + "'> %p;]><a>x</a>";
  // The general entity is referenced in element content, the parameter entity inside the DTD
  // itself. Refusing the document passes as well, since "(refused)" does not contain SECRET.
  for (const std::string& text : {general, parameter}) {
    EXPECT_EQ(RootText(text).find(u"SECRET"), std::u16string::npos) << text;
  }
}

TEST_F(XmlSecurityTest, NothingIsFetchedOverTheNetwork) {
  Listener listener;
  const std::string url = listener.Url();
  // The four documents try an external DTD, a general entity, a parameter entity and an XInclude.
  // What RootText returns is ignored: reading or refusing are both fine as long as the listener
  // counts no connection.
  RootText("<!DOCTYPE a SYSTEM '" + url + "a.dtd'><a>x</a>");
  RootText("<!DOCTYPE a [<!ENTITY e SYSTEM '" + url + "e'>]><a>&e;</a>");
  RootText("<!DOCTYPE a [<!ENTITY % p SYSTEM '" + url + "p'> %p;]><a/>");
  RootText("<a xmlns:xi='http://www.w3.org/2001/XInclude'><xi:include href='" + url + "x'/></a>");
  EXPECT_EQ(listener.Contacts(), 0) << "a document";

  // A schema that imports another over the network is not followed either.
  dir_.WriteAll("remote.xsd",
                "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:test:remote'>"
                "<xs:import namespace='urn:test:far' schemaLocation='" +
                    url +
                    "far.xsd'/>"
                    "<xs:element name='a' type='xs:string'/></xs:schema>");
  dir_.WriteAll("doc.xml", "<r:a xmlns:r='urn:test:remote'>x</r:a>");
  CXmlFile xml;
  // The schema must be accepted even though its import stays unresolved; its element a uses only a
  // built-in type and needs nothing from the imported namespace.
  ASSERT_TRUE(xml.AddSchema(u"urn:test:remote", dir_.Wide("remote.xsd").c_str()));
  xml.Open(dir_.Wide("doc.xml").c_str(), IXmlFile::modeRead, nullptr);
  // The count runs on from the documents above, so the earlier check is what tells a document's
  // fetch from a schema's.
  EXPECT_EQ(listener.Contacts(), 0) << "a schema";
}

TEST_F(XmlSecurityTest, NestedInternalEntitiesAreNotMultiplied) {
  std::string text = "<!DOCTYPE a [<!ENTITY e0 'xxxxxxxxxx'>";
  // Each level refers ten times to the one before: e0 has 10 characters, e1 would have 100, and e9
  // would reach 10 to the power of 10.
  for (int i = 1; i <= 9; ++i) {
    const std::string ref = "&e" + std::to_string(i - 1) + ";";
    std::string value;
    for (int k = 0; k < 10; ++k) value += ref;
    text += "<!ENTITY e" + std::to_string(i) + " '" + value + "'>";
  }
  text += "]><a>&e9;</a>";
  // A refusal gives only the nine characters of "(refused)", so both refusing and leaving the
  // entities unexpanded stay under the limit.
  EXPECT_LT(RootText(text).size(), 1000u) << "ten billion characters if expanded";
}

}  // namespace
