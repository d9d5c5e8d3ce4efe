/*
 * Exercises CXmlFile on files in a temporary folder and on texts and bytes in memory. Most reading
 * tests start with OpenText, which registers the namespace before it opens the document, because a
 * binding is refused once one is open. Writing tests save or destroy the writing object before the
 * file is looked at again. Handles are plain pointers: a null parent stands for the document, and
 * a true flag in a lookup gives FoundMarker in place of a handle, which cannot serve as a parent.
 */
#include "common/xml/xml_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

// The same URI has to stand in the declaration below and in the test documents; the prefixes may
// differ, and in kRecords they do.
constexpr WCHAR kUri[] = u"urn:test:records";
constexpr WCHAR kDeclaration[] = u"xmlns:rec='urn:test:records'";

// GoogleTest builds a new fixture for each test, so tests do not share the folder object.
class XmlFileTest : public ::testing::Test {
 protected:
  // Writes `text` to a file of the folder and returns its path.
  std::u16string Document(const std::string& text, const std::string& name = "doc.xml") {
    // Without a name of its own a second document overwrites doc.xml, so a test that needs two
    // files passes one.
    dir_.WriteAll(name, text);
    return dir_.Wide(name);
  }

  // Opens `text` for reading with the test namespace bound to the prefix "rec".
  void OpenText(CXmlFile& xml, const std::string& text) {
    // A failed ASSERT leaves this helper but not the calling test, which is marked as failed and
    // still runs on.
    ASSERT_TRUE(xml.AddNamespace(kDeclaration));
    CString error;
    // The error is UTF-16 and is not converted for the message: the question marks show no more
    // than its length.
    ASSERT_TRUE(xml.Open(Document(text).c_str(), IXmlFile::modeRead, &error)) << std::string(error.GetLength(), '?');
  }

  TempFolder dir_;
};

const char kRecords[] =
    "<?xml version='1.0'?>\n"
    "<r:List xmlns:r='urn:test:records' xmlns:other='urn:test:other'>\n"
    "  <r:Item><r:Name>one</r:Name><r:Count> 42x</r:Count><r:Flag>true</r:Flag></r:Item>\n"
    "  <other:Item/>\n"
    "  <r:Item><r:Name/><r:Flag>1</r:Flag></r:Item>\n"
    "  <r:Item><r:Name><![CDATA[<three>]]></r:Name></r:Item>\n"
    "</r:List>\n";

TEST_F(XmlFileTest, AnEmptyPathIsRefusedWithItsText) {
  CXmlFile xml;
  CString error;
  EXPECT_FALSE(xml.Open(u"", IXmlFile::modeRead, &error));
  EXPECT_EQ(error, u"Invalid source XML file name");
  // The error pointer may be null. The refused open asked for writing, yet the mode checked below
  // is still reading.
  EXPECT_FALSE(xml.Open(nullptr, IXmlFile::modeWrite, nullptr));
  EXPECT_FALSE(xml.IsOpen());
  EXPECT_EQ(xml.GetMode(), IXmlFile::modeRead);
}

TEST_F(XmlFileTest, ParseErrorNamesLineSourceAndReason) {
  CXmlFile xml;
  ASSERT_TRUE(xml.AddNamespace(kDeclaration));
  const std::string longText(300, 'x');
  const auto path = Document("<root>\n\t  <a>" + longText + "</b>\r\n</root>\n");
  CString error;
  EXPECT_FALSE(xml.Open(path.c_str(), IXmlFile::modeRead, &error));
  // The second source line is a tab, two spaces, "<a>" and 300 letters. Without the leading space,
  // "<a>" and 253 letters make the 256 characters that are kept before the dots.
  const std::u16string want = u"Line = 2, Text = <a>" + std::u16string(253, u'x') + u"..., Reason = ";
  EXPECT_EQ(std::u16string(error).substr(0, want.size()), want)
      << "the source line without tabs and leading spaces, cut to 256 characters";
  EXPECT_NE(std::u16string(error).find(u"mismatch"), std::u16string::npos);
  EXPECT_EQ(std::u16string(error).find_first_of(u"\t\r\n"), std::u16string::npos);
  EXPECT_FALSE(xml.IsOpen());
  EXPECT_TRUE(xml.GetPath().IsEmpty());

  // The failed open forgot the namespace: a prefixed search in the next document finds nothing.
  ASSERT_TRUE(xml.Open(Document(kRecords).c_str(), IXmlFile::modeRead, nullptr));
  // With the prefix bound the same count is 3, so 0 shows that the binding is gone and not that
  // the items are missing.
  EXPECT_EQ(xml.CountElements(xml.GetElement(nullptr, u"", u"List", false), u"rec", u"Item"), 0);
}

TEST_F(XmlFileTest, AMissingFileGivesTheSystemsReason) {
  CXmlFile xml;
  CString error;
  EXPECT_FALSE(xml.Open(dir_.Wide("missing.xml").c_str(), IXmlFile::modeRead, &error));
  // The fixed part is 28 characters long. What follows depends on the system, so the test asks
  // only that there is something.
  EXPECT_EQ(std::u16string(error).substr(0, 28), u"Line = 0, Text = , Reason = ");
  EXPECT_GT(error.GetLength(), 28);
}

TEST_F(XmlFileTest, NamespacesAreRegisteredOnlyWhileClosed) {
  CXmlFile xml;
  OpenText(xml, kRecords);
  EXPECT_FALSE(xml.AddNamespace(u"xmlns:late='urn:late'"));
  // A second file name is used so that the file of the open document is not rewritten.
  EXPECT_FALSE(xml.Open(Document(kRecords, "other.xml").c_str(), IXmlFile::modeRead, nullptr))
      << "one document at a time";
  EXPECT_TRUE(xml.IsOpen());
  xml.Close();
  EXPECT_TRUE(xml.AddNamespace(u"xmlns:late='urn:late'"));
}

TEST_F(XmlFileTest, PrefixesResolveThroughTheRegisteredDeclarations) {
  CXmlFile xml;
  OpenText(xml, kRecords);  // the document says "r:", the caller "rec:"
  void* list = xml.GetElement(nullptr, u"any", u"Whatever", false);
  ASSERT_NE(list, nullptr) << "without a parent: the root, whatever the name";
  EXPECT_EQ(xml.CountElements(list, u"rec", u"Item"), 3) << "the other namespace's Item is not counted";
  EXPECT_EQ(xml.CountElements(list, u"r", u"Item"), 0) << "the document's own prefix is not bound";
  EXPECT_EQ(xml.CountElements(list, nullptr, u"Item"), 0) << "no prefix: elements in no namespace";
  // Below the document itself the only element is the root, so List is found once and Item, one
  // level further down, not at all.
  EXPECT_EQ(xml.CountElements(nullptr, u"rec", u"List"), 1);
  EXPECT_EQ(xml.CountElements(nullptr, u"rec", u"Item"), 0);
}

TEST_F(XmlFileTest, ElementsAreWalkedAndReadInDocumentOrder) {
  CXmlFile xml;
  OpenText(xml, kRecords);
  void* list = xml.GetElement(nullptr, nullptr, u"List", false);
  std::u16string names;
  int flags = 0;
  for (void* item = xml.GetElement(list, u"rec", u"Item", false); item; item = xml.GetNextElement(item, false)) {
    // The preset text would show up in the collected names if a read reported success without
    // assigning, above all for the second item, whose name is empty.
    CString name = u"unchanged";
    EXPECT_NE(xml.ReadElement(item, u"rec", u"Name", true, name), nullptr);
    names += std::u16string(name) + u"|";
    bool flag = true;
    // True adds 1 and false adds 10, so the sum tells which values were read: 1 from "true", 10
    // from "1" and nothing from the third item, which has no flag, make 11.
    if (xml.ReadElement(item, u"rec", u"Flag", true, flag)) flags += flag ? 1 : 10;
    xml.ReleaseElement(item);
  }
  EXPECT_EQ(names, u"one||<three>|") << "an element without text reads as empty; CDATA counts as text";
  EXPECT_EQ(flags, 11) << "\"true\" reads true and \"1\" false";

  void* first = xml.GetElement(list, u"rec", u"Item", false);
  int count = -5;
  // The element holds " 42x": the leading space is skipped and the number ends at the letter. The
  // starting value of -5 proves that 42 was really assigned.
  EXPECT_EQ(xml.ReadElement(first, u"rec", u"Count", true, count), IXmlFile::FoundMarker());
  EXPECT_EQ(count, 42);
  EXPECT_EQ(xml.ReadElement(first, u"rec", u"Missing", false, count), nullptr);
  EXPECT_EQ(count, 42) << "a missing element leaves the value alone";
  // Asking with true returns the marker even though the element exists, so a caller who wants to
  // go further down has to pass false.
  EXPECT_EQ(xml.GetElement(first, u"rec", u"Name", true), IXmlFile::FoundMarker());
}

TEST_F(XmlFileTest, ADocumentOfManyReadsIsReadWhole) {
  // Far more than one read of the file and than one of the parser's reads of its bytes, with
  // a text split across them; the last element counts them all.
  constexpr int kItems = 20000;
  std::string text = "<?xml version='1.0'?>\n<r:List xmlns:r='urn:test:records'>\n";
  for (int i = 0; i < kItems; ++i)
    text += "  <r:Item><r:Name>item number " + std::to_string(i) + "</r:Name></r:Item>\n";
  text += "  <r:Count>" + std::to_string(kItems) + "</r:Count>\n</r:List>\n";
  // Guards the premise of the test: should the items be made fewer or shorter, it fails here
  // instead of passing without crossing a read boundary. An item takes at least 50 bytes, so 20000
  // of them make over a million against the 262144 asked for.
  ASSERT_GT(text.size(), 4u * 65536u);
  CXmlFile xml;
  OpenText(xml, text);
  void* list = xml.GetElement(nullptr, nullptr, u"List", false);
  int items = 0;
  CString last;
  for (void* item = xml.GetElement(list, u"rec", u"Item", false); item; item = xml.GetNextElement(item, false)) {
    xml.ReadElement(item, u"rec", u"Name", true, last);
    ++items;
  }
  EXPECT_EQ(items, kItems);
  // The text of the last item, number 19999, shows that the walk reached the end and that the late
  // texts arrived unbroken.
  EXPECT_EQ(std::u16string(last), u"item number " + std::u16string(u"19999"));
  int count = 0;
  EXPECT_NE(xml.ReadElement(list, u"rec", u"Count", true, count), nullptr);
  EXPECT_EQ(count, kItems);
}

TEST_F(XmlFileTest, NamesAreFoundByTheirTextWhateverBufferHoldsThem) {
  // More distinct names than lookups keep at a time, each asked for twice, and a caller's
  // buffer that holds one name, then another, then a prefix it did not hold before.
  constexpr int kNames = 150;
  std::string text = "<r:List xmlns:r='urn:test:records'><r:Item>";
  for (int i = 0; i < kNames; ++i)
    text += "<r:Field" + std::to_string(i) + ">" + std::to_string(i) + "</r:Field" + std::to_string(i) + ">";
  text += "</r:Item></r:List>";
  CXmlFile xml;
  OpenText(xml, text);
  void* item = xml.GetElement(xml.GetElement(nullptr, nullptr, u"List", false), u"rec", u"Item", false);
  // ElementSearchCache has room for 64 entries, so with 150 names the second round also meets
  // names whose entries were given up in the meantime.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < kNames; ++i) {
      // The name is built anew in each pass, so its buffer may come back at the same address with
      // other text.
      const CString name = CString(u"Field") + CString(std::to_string(i).c_str());
      int value = -1;
      ASSERT_NE(xml.ReadElement(item, u"rec", name, true, value), nullptr) << i;
      EXPECT_EQ(value, i);
    }
  }
  WCHAR buffer[16] = u"Field7";
  WCHAR prefix[8] = u"rec";
  int value = -1;
  EXPECT_NE(xml.ReadElement(item, prefix, buffer, true, value), nullptr);
  EXPECT_EQ(value, 7);
  // The count of 8 includes the terminating zero, as do the counts of the copies below. The
  // address stays the same while the text changes, so a lookup that trusted the address would
  // still return 7.
  std::char_traits<WCHAR>::copy(buffer, u"Field12", 8);
  EXPECT_NE(xml.ReadElement(item, prefix, buffer, true, value), nullptr);
  EXPECT_EQ(value, 12) << "the buffer now names another element";
  // "Field1" is the beginning of the former "Field12", so a comparison that did not check where
  // both texts end would confuse them.
  std::char_traits<WCHAR>::copy(buffer, u"Field1", 7);
  EXPECT_NE(xml.ReadElement(item, prefix, buffer, true, value), nullptr);
  EXPECT_EQ(value, 1) << "a shorter name in the same buffer";
  // "re" is a valid prefix that nothing binds, so the lookup fails at the binding and not at the
  // check of the name.
  std::char_traits<WCHAR>::copy(prefix, u"re", 3);
  EXPECT_EQ(xml.ReadElement(item, prefix, buffer, true, value), nullptr) << "an unbound prefix in the same buffer";
  std::char_traits<WCHAR>::copy(buffer, u"Field 1", 8);
  // The prefix is passed as a literal because the buffer no longer holds "rec"; that leaves the
  // space in the name as the one reason to fail.
  EXPECT_EQ(xml.ReadElement(item, u"rec", buffer, true, value), nullptr) << "no longer a valid name";
}

// Both objects read the same text, so an equal element exists in the second document as well. The
// refusal therefore has to come from the handle itself and not from what it points to.
TEST_F(XmlFileTest, HandlesOfAnotherDocumentAreRefused) {
  CXmlFile first;
  CXmlFile second;
  OpenText(first, kRecords);
  OpenText(second, kRecords);
  void* list = first.GetElement(nullptr, nullptr, u"List", false);
  void* item = first.GetElement(list, u"rec", u"Item", false);
  ASSERT_NE(item, nullptr);
  CString name;
  // The handle is a valid pointer to a living node, just not one that the second object gave out.
  EXPECT_EQ(second.ReadElement(item, u"rec", u"Name", true, name), nullptr);
  EXPECT_EQ(second.GetNextElement(item, false), nullptr);
  EXPECT_NE(first.ReadElement(item, u"rec", u"Name", true, name), nullptr) << "still the first document's";
  EXPECT_EQ(name, u"one");
}

TEST_F(XmlFileTest, TheNextElementIsTheNextSiblingSpelledAlike) {
  CXmlFile xml;
  OpenText(xml,
           "<r:List xmlns:r='urn:test:records' xmlns:r2='urn:test:records' xmlns:other='urn:test:other'>"
           "<r:Item><r:Name>first</r:Name></r:Item><Item/><other:Item/><r2:Item/><r:Ite/><r:Items/><r:Item/>"
           "<r:Item><r:Name>last</r:Name></r:Item></r:List>");
  void* item = xml.GetElement(xml.GetElement(nullptr, nullptr, u"List", false), u"rec", u"Item", false);
  std::u16string names;
  for (; item != nullptr; item = xml.GetNextElement(item, false)) {
    CString name = u"none";
    xml.ReadElement(item, u"rec", u"Name", true, name);
    names += std::u16string(name) + u"|";
  }
  // From the first item the walk passes over Item without a prefix, other:Item, r2:Item, and the
  // shorter and longer names r:Ite and r:Items. It stops at the r:Item without a name, which
  // leaves "none", and then at the last one.
  EXPECT_EQ(names, u"first|none|last|") << "another prefix, even of the same namespace, is another name";
}

TEST_F(XmlFileTest, ChildSearchesMatchNamespaceAndNameOfDirectChildrenOnly) {
  const std::string text =
      "<List xmlns='urn:test:records' xmlns:o='urn:test:other'><!-- note -->loose text"
      "<o:Item>other</o:Item><Item>first<Item>nested</Item></Item><Item xmlns=''>plain</Item>"
      "<Item>second</Item></List>";
  CXmlFile xml;
  // Binds the prefix to the other namespace first. If this binding won, the count of rec items
  // below would be 1 instead of 2.
  ASSERT_TRUE(xml.AddNamespace(u"xmlns:rec='urn:test:other'"));
  OpenText(xml, text);  // binds "rec" again, to the records namespace: the last binding counts
  void* list = xml.GetElement(nullptr, nullptr, u"List", false);
  EXPECT_EQ(xml.CountElements(list, u"rec", u"Item"), 2) << "the default namespace's children, not the nested one";
  CString value;
  EXPECT_NE(xml.ReadElement(list, u"rec", u"Item", false, value), nullptr);
  // The matched element also contains a nested Item, whose text is not part of the value read.
  EXPECT_EQ(value, u"first") << "the first match in document order, past comments, text and other namespaces";
  EXPECT_EQ(xml.CountElements(list, nullptr, u"Item"), 1) << "no prefix: only the element in no namespace";
  EXPECT_NE(xml.ReadElement(list, nullptr, u"Item", false, value), nullptr);
  EXPECT_EQ(value, u"plain");
  EXPECT_EQ(xml.CountElements(list, u"rec", u"item"), 0) << "names compare with case";
  // The list is not among its own children, so its own name finds nothing.
  EXPECT_EQ(xml.CountElements(list, u"rec", u"List"), 0);
}

TEST_F(XmlFileTest, NamesSpelledOnlyByTextsOrAttributesMatchNoElement) {
  // A read document keeps every name it spells once: of elements, attributes and some texts.
  const std::string text =
      "<r:List xmlns:r='urn:test:records'><r:Item Count='1'>Name</r:Item><r:Item>ab</r:Item>"
      "<r:Name>x</r:Name></r:List>";
  CXmlFile xml;
  OpenText(xml, text);
  void* list = xml.GetElement(nullptr, nullptr, u"List", false);
  struct Case {
    const WCHAR* name;
    int count;
  };
  // Count is spelled by an attribute and "ab" by a short text, so finding a name among those the
  // document keeps is not enough to match. Missing is spelled nowhere, and List is the parent
  // itself.
  for (const Case& lookup :
       {Case{u"Count", 0}, Case{u"ab", 0}, Case{u"Missing", 0}, Case{u"Item", 2}, Case{u"Name", 1}, Case{u"List", 0}}) {
    EXPECT_EQ(xml.CountElements(list, u"rec", lookup.name), lookup.count)
        << std::string(std::u16string_view(lookup.name).begin(), std::u16string_view(lookup.name).end());
  }
  void* item = xml.GetElement(list, u"rec", u"Item", false);
  ASSERT_NE(item, nullptr);
  CString value;
  // "Name" is this item's text and also the name of an element elsewhere in the document, but the
  // item has no child element of that name.
  EXPECT_EQ(xml.ReadElement(item, u"rec", u"Name", false, value), nullptr) << "a text is no child element";
  EXPECT_NE(xml.GetNextElement(item, false), nullptr);
}

TEST_F(XmlFileTest, InvalidCallsAreRefused) {
  CXmlFile xml;
  EXPECT_EQ(xml.GetElement(nullptr, nullptr, u"List", false), nullptr) << "no document";
  EXPECT_EQ(xml.CountElements(nullptr, nullptr, u"List"), 0);
  OpenText(xml, kRecords);
  void* list = xml.GetElement(nullptr, nullptr, u"List", false);
  CString text;
  int local = 0;
  struct Case {
    const char* what;
    void* parent;
    const WCHAR* prefix;
    const WCHAR* name;
  };
  // Each case departs from the valid call with list, "rec" and "Item" in its parent, its prefix or
  // its name alone, so a refusal can be traced to that one argument.
  const Case cases[] = {
      {"empty name", list, u"rec", u""},
      {"null name", list, u"rec", nullptr},
      {"name with a space", list, u"rec", u"It em"},
      {"name starting with a digit", list, u"rec", u"1Item"},
      {"name starting with a hyphen", list, u"rec", u"-Item"},
      {"name with a colon", list, u"rec", u"rec:Item"},
      {"name that is an XPath expression", list, u"rec", u"Item|//*"},
      {"prefix that is not a name", list, u"r c", u"Item"},
      {"the found marker as parent", IXmlFile::FoundMarker(), u"rec", u"Item"},
      {"a pointer never handed out", &local, u"rec", u"Item"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xml.GetElement(c.parent, c.prefix, c.name, false), nullptr) << c.what;
    EXPECT_EQ(xml.CountElements(c.parent, c.prefix, c.name), 0) << c.what;
    EXPECT_EQ(xml.ReadElement(c.parent, c.prefix, c.name, false, text), nullptr) << c.what;
  }
  // The marker says that something was found but names no element, so there is nothing to walk on
  // from.
  EXPECT_EQ(xml.GetNextElement(IXmlFile::FoundMarker(), false), nullptr);
  EXPECT_EQ(xml.GetNextElement(nullptr, false), nullptr);
  // The handle is valid here, so the refusal comes from the document being open for reading.
  EXPECT_EQ(xml.WriteElement(list, u"rec", u"New", false, u"x"), nullptr) << "writing a document being read";
  EXPECT_FALSE(xml.WriteAttribute(list, u"a", u"x"));
  EXPECT_FALSE(xml.Save());
}

TEST_F(XmlFileTest, HandlesStayUsableUntilCloseAndAreRefusedAfter) {
  CXmlFile xml;
  OpenText(xml, kRecords);
  void* list = xml.GetElement(nullptr, nullptr, u"List", false);
  void* item = xml.GetElement(list, u"rec", u"Item", false);
  EXPECT_EQ(xml.GetElement(list, u"rec", u"Item", false), item) << "the same element gives the same handle";
  // Releasing twice, or releasing the marker or null, has to be harmless: the item is read again a
  // few lines below.
  xml.ReleaseElement(item);
  xml.ReleaseElement(item);
  xml.ReleaseElement(IXmlFile::FoundMarker());
  xml.ReleaseElement(nullptr);
  CString name;
  // With false a read returns the handle of the element it read, the same one that GetElement
  // gives for it.
  EXPECT_EQ(xml.ReadElement(item, u"rec", u"Name", false, name), xml.GetElement(item, u"rec", u"Name", false));
  EXPECT_EQ(name, u"one");
  xml.Close();
  // After Close the pointer can no longer be relied on to name a living node, so the answer must
  // not depend on reading through it.
  EXPECT_EQ(xml.GetNextElement(item, false), nullptr) << "a handle of a closed document is never followed";
  EXPECT_EQ(xml.GetElement(item, u"rec", u"Name", false), nullptr);
}

TEST_F(XmlFileTest, AttributesAndNamespaceDeclarationsAreRead) {
  CXmlFile xml;
  OpenText(xml, "<rec:Settings xmlns:rec='urn:test:records' xmlns:name='Modbus TCP' Enabled='true' Other='1'/>");
  void* root = xml.GetElement(nullptr, nullptr, u"Settings", false);
  CString text;
  // Declarations are asked for by their full spelling, like ordinary attributes, and the value
  // comes back unchanged although it contains a space.
  EXPECT_TRUE(xml.ReadAttribute(root, u"xmlns:name", text)) << "a declaration whose value is not a URI";
  EXPECT_EQ(text, u"Modbus TCP");
  EXPECT_TRUE(xml.ReadAttribute(root, u"xmlns:rec", text));
  EXPECT_EQ(text, kUri);
  bool flag = false;
  EXPECT_TRUE(xml.ReadAttribute(root, u"Enabled", flag));
  EXPECT_TRUE(flag);
  // The flag is true from the read before, so false proves that "1" was read and assigned, by the
  // same rule as for elements.
  EXPECT_TRUE(xml.ReadAttribute(root, u"Other", flag));
  EXPECT_FALSE(flag);
  text = u"unchanged";
  EXPECT_FALSE(xml.ReadAttribute(root, u"Missing", text));
  EXPECT_FALSE(xml.ReadAttribute(root, u"enabled", text)) << "names compare exactly";
  EXPECT_FALSE(xml.ReadAttribute(root, u"", text));
  // None of the three failed reads above touched the caller's text.
  EXPECT_EQ(text, u"unchanged");
}

TEST_F(XmlFileTest, AWrittenDocumentReadsBackWithItsValues) {
  const auto path = dir_.Wide("out.xml");
  {
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(path.c_str(), IXmlFile::modeWrite, nullptr));
    EXPECT_EQ(xml.GetMode(), IXmlFile::modeWrite);
    // The root takes its prefix before the prefix is declared; the declaration is added next, as
    // an attribute.
    void* root = xml.WriteElement(nullptr, u"rec", u"List", false, u"");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(xml.WriteAttribute(root, u"xmlns:rec", kUri));
    EXPECT_EQ(xml.WriteElement(nullptr, u"rec", u"Second", false, u""), nullptr) << "one root only";
    void* item = xml.WriteElement(root, u"rec", u"Item", false, u"");
    EXPECT_EQ(xml.WriteElement(item, u"rec", u"Name", true, u"a<b & \"c\""), IXmlFile::FoundMarker());
    // Numbers are written with six decimals, so a value this small comes back as "0.000000"
    // further down.
    xml.WriteElement(item, u"rec", u"Small", true, 0.0000001);
    // All 32 bits are set, and the text written is that of the signed number, "-1". Read into an
    // unsigned variable it gives 4294967295 again, so the value survives although its text looks
    // different.
    xml.WriteElement(item, u"rec", u"Big", true, 4294967295u);
    xml.WriteElement(item, u"rec", u"Short", true, static_cast<short>(-3));
    xml.WriteElement(item, u"rec", u"Byte", true, static_cast<unsigned char>(200));
    xml.WriteElement(item, u"rec", u"Char", true, 'Z');
    xml.WriteElement(item, u"rec", u"Float", true, 0.5f);
    xml.WriteElement(item, u"rec", u"Flag", true, true);
    // The last character lies outside the 16-bit range: it is a surrogate pair in memory and four
    // bytes in UTF-8, so both conversions are put to the test.
    xml.WriteElement(item, u"rec", u"Text", true, CString(u"\u00E9t\u00E9 \U0001F600"));
    EXPECT_TRUE(xml.WriteAttribute(item, u"Version", 7));
    EXPECT_TRUE(xml.WriteAttribute(item, u"Version", 8)) << "setting it again replaces it";
    EXPECT_EQ(xml.CountElements(item, nullptr, u"Name"), 0) << "written names keep their prefix";
    EXPECT_EQ(xml.CountElements(item, u"rec", u"Name"), 0) << "no prefix is bound in a written document";
    xml.WriteElement(item, nullptr, u"Plain", true, u"");
    // A name without a prefix can be found while writing, since it needs no binding.
    EXPECT_EQ(xml.CountElements(item, nullptr, u"Plain"), 1);
    EXPECT_FALSE(xml.AddNamespace(kDeclaration));
  }  // destroying the object saves the document

  CXmlFile xml;
  ASSERT_TRUE(xml.AddNamespace(kDeclaration));
  ASSERT_TRUE(xml.Open(path.c_str(), IXmlFile::modeRead, nullptr));
  void* item = xml.GetElement(xml.GetElement(nullptr, nullptr, u"List", false), u"rec", u"Item", false);
  CString text;
  xml.ReadElement(item, u"rec", u"Name", true, text);
  EXPECT_EQ(text, u"a<b & \"c\"");
  xml.ReadElement(item, u"rec", u"Small", true, text);
  EXPECT_EQ(text, u"0.000000");
  xml.ReadElement(item, u"rec", u"Big", true, text);
  EXPECT_EQ(text, u"-1");
  unsigned big = 0;
  xml.ReadElement(item, u"rec", u"Big", true, big);
  EXPECT_EQ(big, 4294967295u);
  short small = 0;
  xml.ReadElement(item, u"rec", u"Short", true, small);
  EXPECT_EQ(small, -3);
  unsigned char byte = 0;
  xml.ReadElement(item, u"rec", u"Byte", true, byte);
  EXPECT_EQ(byte, 200);
  char ch = 0;
  xml.ReadElement(item, u"rec", u"Char", true, ch);
  EXPECT_EQ(ch, 'Z');
  float real = 0;
  xml.ReadElement(item, u"rec", u"Float", true, real);
  // 0.5 is exact both in binary and in six decimals, so comparing for equality is sound here.
  EXPECT_EQ(real, 0.5f);
  bool flag = false;
  xml.ReadElement(item, u"rec", u"Flag", true, flag);
  EXPECT_TRUE(flag);
  xml.ReadElement(item, u"rec", u"Text", true, text);
  EXPECT_EQ(text, u"\u00E9t\u00E9 \U0001F600");
  EXPECT_TRUE(xml.ReadAttribute(item, u"Version", text));
  // The second write of the attribute replaced the 7.
  EXPECT_EQ(text, u"8");
}

// Texts around the length that the parser keeps inside a text node, read directly and through a
// copy of the read element into a written document and back.
TEST_F(XmlFileTest, ShortAndLongTextsReadTheSameDirectlyAndThroughACopy) {
  const std::u16string names[] = {u"V0", u"V1", u"V2", u"V3", u"V4", u"V5"};
  // The lengths are 0, 1, 15, 16, 17 and 300 bytes, so that both sides of the boundary and the
  // boundary itself are covered.
  const std::string texts[] = {
      "", "a", "fifteen bytes!!", "sixteen bytes!!!", "seventeen bytes!!", std::string(300, 'x')};
  std::string text = "<rec:List xmlns:rec='urn:test:records'><rec:Item>";
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    // Copying character by character narrows the name correctly because it is plain ASCII.
    const std::string name(names[i].begin(), names[i].end());
    text += "<rec:" + name + ">" + texts[i] + "</rec:" + name + ">";
  }
  text += "</rec:Item></rec:List>";
  CXmlFile source;
  OpenText(source, text);
  void* item = source.GetElement(source.GetElement(nullptr, nullptr, u"List", false), u"rec", u"Item", false);
  ASSERT_NE(item, nullptr);
  const auto path = dir_.Wide("copy.xml");
  {
    // The inner scope matters: the copy reaches the file when this object is destroyed, before the
    // file is opened again.
    CXmlFile copy;
    ASSERT_TRUE(copy.Open(path.c_str(), IXmlFile::modeWrite, nullptr));
    void* root = copy.WriteElement(nullptr, u"rec", u"List", false, u"");
    // The copied elements carry the prefix "rec", which has to be declared above them for the
    // namespace to be found when the file is read.
    ASSERT_TRUE(copy.WriteAttribute(root, u"xmlns:rec", kUri));
    ASSERT_NE(copy.AppendCopy(root, source, item), nullptr);
  }
  CXmlFile reread;
  ASSERT_TRUE(reread.AddNamespace(kDeclaration));
  ASSERT_TRUE(reread.Open(path.c_str(), IXmlFile::modeRead, nullptr));
  void* copied = reread.GetElement(reread.GetElement(nullptr, nullptr, u"List", false), u"rec", u"Item", false);
  ASSERT_NE(copied, nullptr);
  // The same checks run on the source and on the copy, so a difference between the two shows which
  // path lost the text.
  for (const auto& [xml, parent] : {std::pair{&source, item}, std::pair{&reread, copied}}) {
    for (std::size_t i = 0; i < std::size(texts); ++i) {
      // The preset text makes the empty case count: it has to be replaced by an empty one.
      CString read(u"unread");
      EXPECT_NE(xml->ReadElement(parent, u"rec", names[i].c_str(), true, read), nullptr) << texts[i];
      EXPECT_EQ(std::u16string(read), std::u16string(texts[i].begin(), texts[i].end()));
    }
  }
}

TEST_F(XmlFileTest, SaveWritesUtf8WithoutAddedWhiteSpace) {
  const auto path = dir_.Wide("out.xml");
  CXmlFile xml;
  ASSERT_TRUE(xml.Open(path.c_str(), IXmlFile::modeWrite, nullptr));
  void* root = xml.WriteElement(nullptr, nullptr, u"A", false, u"");
  xml.WriteElement(root, nullptr, u"B", true, u"\u00E9");
  EXPECT_TRUE(xml.Save());
  // The letter becomes the two bytes C3 A9. Line breaks follow the declaration and the root, but
  // none is put between the elements, where it would become part of the content.
  EXPECT_EQ(dir_.ReadAll("out.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<A><B>\xC3\xA9</B></A>\n");
  xml.Close();
  EXPECT_FALSE(xml.IsOpen());
  EXPECT_TRUE(xml.GetPath().IsEmpty());
}

TEST_F(XmlFileTest, ASaveThatCannotWriteFails) {
  CXmlFile xml;
  // Opening for writing succeeds although the folder does not exist; the failure shows only when
  // the document is saved.
  ASSERT_TRUE(xml.Open(dir_.Wide("no/such/folder/out.xml").c_str(), IXmlFile::modeWrite, nullptr));
  xml.WriteElement(nullptr, nullptr, u"A", true, u"");
  EXPECT_FALSE(xml.Save());
}

TEST_F(XmlFileTest, ASaveReplacesTheFileWholeOrNotAtAll) {
  dir_.WriteAll("out.xml", "former");
  // Each call uses a new object, so the second attempt does not depend on the state that the
  // failed one left.
  const auto save = [&] {
    CXmlFile xml;
    EXPECT_TRUE(xml.Open(dir_.Wide("out.xml").c_str(), IXmlFile::modeWrite, nullptr));
    xml.WriteElement(nullptr, nullptr, u"A", true, u"");
    return xml.Save();
  };
  // The staging name is taken by a folder that cannot be removed: the save fails and the
  // former file stays as it was.
  std::filesystem::create_directories(dir_.Os("out.xml.partial") / "held");
  // The folder "held" inside keeps the staging name from being cleared by a plain remove, which
  // refuses a folder that is not empty.
  EXPECT_FALSE(save());
  EXPECT_EQ(dir_.ReadAll("out.xml"), "former");

  std::filesystem::remove_all(dir_.Os("out.xml.partial"));
  EXPECT_TRUE(save());
  EXPECT_EQ(dir_.ReadAll("out.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<A/>\n");
  // A successful save leaves no staging file beside the result.
  EXPECT_FALSE(std::filesystem::exists(dir_.Os("out.xml.partial")));
}

TEST_F(XmlFileTest, FragmentsAreParsedFromText) {
  CXmlFile xml;
  ASSERT_TRUE(xml.AddNamespace(kDeclaration));
  // The declaration names UTF-16, as a text handed over by a client may; the text is read as it is.
  ASSERT_TRUE(
      xml.OpenFragment(u"<?xml version='1.0' encoding='UTF-16'?><rec:Item xmlns:rec='urn:test:records'>"
                       u"<rec:Name>\u00E9</rec:Name></rec:Item>"));
  CString name;
  EXPECT_NE(xml.ReadElement(xml.GetElement(nullptr, nullptr, u"Item", false), u"rec", u"Name", true, name), nullptr);
  EXPECT_EQ(name, u"\u00E9");
  EXPECT_FALSE(xml.OpenFragment(u"<a/>")) << "one document at a time";
  xml.Close();
  // The object was closed just before, so this refusal is due to the mismatched tags and not to a
  // document still open.
  EXPECT_FALSE(xml.OpenFragment(u"<a><b></a>"));
  EXPECT_FALSE(xml.IsOpen());
}

TEST_F(XmlFileTest, BytesAreParsedInTheEncodingTheyDeclare) {
  CXmlFile xml;
  ASSERT_TRUE(xml.AddNamespace(kDeclaration));
  ASSERT_TRUE(
      xml.OpenBytes("<?xml version='1.0' encoding='ISO-8859-1'?><rec:Item xmlns:rec='urn:test:records'>"
                    "<rec:Name>\xE9</rec:Name></rec:Item>",
                    nullptr));
  CString name;
  EXPECT_NE(xml.ReadElement(xml.GetElement(nullptr, nullptr, u"Item", false), u"rec", u"Name", true, name), nullptr);
  // The byte E9 is this letter in ISO-8859-1 and is not valid UTF-8 on its own, so the result
  // proves that the declared encoding was applied, unlike in OpenFragment.
  EXPECT_EQ(name, u"\u00E9");
  xml.Close();
  CString error;
  EXPECT_FALSE(xml.OpenBytes("<a><b></a>", &error));
  EXPECT_FALSE(error.IsEmpty()) << "the parser's reason is told";
  EXPECT_FALSE(xml.IsOpen());
}

TEST_F(XmlFileTest, ErrorTextIsKeptForTheObjectsUsers) {
  CXmlFile xml;
  // No document is open: the text belongs to the object and needs none.
  xml.SetErrorText(u"rejected");
  EXPECT_EQ(xml.GetErrorText(), u"rejected");
}

// A refused element is named by its line and its name as the document spells it; the first
// reason stands, and a handle the document never gave out leaves none.
TEST_F(XmlFileTest, ARefusedElementLeavesItsLineNameAndReason) {
  CXmlFile xml;
  OpenText(xml, kRecords);
  void* list = xml.GetElement(nullptr, nullptr, u"List", false);
  void* other = xml.GetElement(list, u"rec", u"Item", false);
  other = xml.GetNextElement(other, false);
  ASSERT_NE(other, nullptr);
  int stray = 0;
  // Neither the address of a local variable nor the marker is a handle of this document, so both
  // are refused and the error text stays empty.
  EXPECT_FALSE(xml.RefuseElement(&stray, u"no"));
  EXPECT_FALSE(xml.RefuseElement(IXmlFile::FoundMarker(), u"no"));
  EXPECT_TRUE(xml.GetErrorText().IsEmpty());
  EXPECT_TRUE(xml.RefuseElement(other, u"The second item is bad."));
  // The call still returns true, as the handle is valid, although the reason kept is the earlier
  // one.
  EXPECT_TRUE(xml.RefuseElement(list, u"So is the list."));
  // The name appears as "r:Item", with the document's prefix and not the "rec" that the caller
  // searched with.
  EXPECT_EQ(xml.GetErrorText(), u"Line = 5, Element = r:Item, Reason = The second item is bad.");
}

}  // namespace
