// The password's XML form: one "Data" element a character with its coded "Value", read back as
// the same text; a "Data" element without a readable value refuses the settings.
#include "drivers/yokogawa/common/recorder/password_xml.h"

#include <gtest/gtest.h>

#include <string>

#include "common/xml/xml_file.h"
#include "tests/support/temp_folder.h"

namespace nx::yokogawa::recorder {
namespace {

// Wraps `body` in a Group element, which gives the fragment a single root and serves as the parent
// the password is looked up under. `password` goes straight through, so callers can see whether a
// failed read touched it.
PasswordRead ReadFrom(const std::u16string& body, CString& password) {
  CXmlFile xml;
  EXPECT_TRUE(xml.OpenFragment((u"<Group>" + body + u"</Group>").c_str()));
  return ReadPasswordXml(&xml, xml.GetElement(nullptr, nullptr, u"Group", false), nullptr, password);
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST(PasswordXml, WritesOneCodedElementACharacterAndReadsItBack) {
  TempFolder dir;
  {
    // The scope destroys the writer before the file is read back below.
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(dir.Wide("password.xml").c_str(), IXmlFile::modeWrite, nullptr));
    void* group = xml.WriteElement(nullptr, nullptr, u"Group", false, u"");
    ASSERT_TRUE(WritePasswordXml(&xml, group, nullptr, CString(u"aaé")));
  }
  const std::string text = dir.ReadAll("password.xml");
  EXPECT_EQ(Count(text, "<Data "), 3u) << text;
  EXPECT_EQ(text.find("aa"), std::string::npos) << "each character coded with its own key: " << text;
  // Cut from the Password element up to the closing Group tag, since ReadFrom adds a Group of its
  // own.
  const std::size_t body = text.find("<Password>");
  ASSERT_NE(body, std::string::npos) << text;
  const std::size_t end = text.find("</Group>");
  CString password;
  const std::string inner = text.substr(body, end - body);
  // Widens byte by byte, which is right only while the slice is ASCII.
  ASSERT_EQ(ReadFrom(std::u16string(inner.begin(), inner.end()), password), PasswordRead::Read);
  EXPECT_EQ(password, CString(u"aaé")) << text;
}

// Absent and Bad must leave the caller's text as it was, while Read replaces it, even with an
// empty one.
TEST(PasswordXml, TellsAMissingPasswordFromABadOne) {
  CString password(u"kept");
  EXPECT_EQ(ReadFrom(u"<Other/>", password), PasswordRead::Absent);
  EXPECT_EQ(password, CString(u"kept"));
  EXPECT_EQ(ReadFrom(u"<Password/>", password), PasswordRead::Read);
  EXPECT_EQ(password, CString(u"")) << "no character: an empty password";
  // In turn: no value, one that is not a number, one just past 16 bits, and one that fits in 16
  // bits yet is refused.
  for (const std::u16string bad :
       {u"<Password><Data/></Password>", u"<Password><Data Value=\"x1\"/></Password>",
        u"<Password><Data Value=\"65536\"/></Password>", u"<Password><Data Value=\"90\"/></Password>"}) {
    // Set again for each case, so that a change made by one can't hide in the next.
    password = u"kept";
    EXPECT_EQ(ReadFrom(bad, password), PasswordRead::Bad) << std::string(bad.begin(), bad.end());
    EXPECT_EQ(password, CString(u"kept"));
  }
}

}  // namespace
}  // namespace nx::yokogawa::recorder
