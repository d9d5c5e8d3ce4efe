// The order of IXmlFile's virtual operations is what drivers were built against. This test
// reads each operation's slot from its pointer-to-member, as the Itanium C++ ABI (g++ on
// Linux) represents one for a virtual function: 1 plus the slot's byte offset in the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "common/xml/xml_file.h"

namespace {

// The bytes are copied because a pointer-to-member cannot be cast to an integer. With 8-byte
// pointers the operation in slot 10 lies at offset 80 and is held as 81, and (81 - 1) / 8 gives 10
// again.
template <typename Member>
std::size_t Slot(Member member) {
  // The representation is two words, the function part and the adjustment of the object's address.
  // Where it has another size the test does not compile instead of reading a wrong word.
  static_assert(sizeof(Member) == 2 * sizeof(std::uintptr_t));
  std::uintptr_t word = 0;
  std::memcpy(&word, &member, sizeof word);
  return (word - 1) / sizeof(void*);
}

using Parent = void*;
using Name = const WCHAR*;

// The cast picks one overload by its exact signature, so a changed parameter or return type stops
// the build here.
template <typename T>
std::size_t ReadSlot() {
  return Slot(static_cast<void* (IXmlFile::*)(Parent, Name, Name, bool, T&)>(&IXmlFile::ReadElement));
}
template <typename T>
std::size_t WriteSlot() {
  return Slot(static_cast<void* (IXmlFile::*)(Parent, Name, Name, bool, T)>(&IXmlFile::WriteElement));
}
template <typename T>
std::size_t AttributeSlot() {
  return Slot(static_cast<bool (IXmlFile::*)(Parent, Name, T)>(&IXmlFile::WriteAttribute));
}

// Together the checks cover slots 0 to 46 without a gap: ten named operations, eleven element
// reads from 10, twelve element writes from 21, two attribute reads at 33 and 34, twelve attribute
// writes from 35. An operation inserted in the middle shifts all that follow it.
TEST(XmlAccessLayoutTest, VirtualOperationsKeepTheirSlots) {
  EXPECT_EQ(Slot(&IXmlFile::Open), 0u);
  EXPECT_EQ(Slot(&IXmlFile::Close), 1u);
  EXPECT_EQ(Slot(&IXmlFile::Save), 2u);
  EXPECT_EQ(Slot(&IXmlFile::IsOpen), 3u);
  EXPECT_EQ(Slot(&IXmlFile::AddNamespace), 4u);
  EXPECT_EQ(Slot(&IXmlFile::AddSchema), 5u);
  EXPECT_EQ(Slot(&IXmlFile::CountElements), 6u);
  EXPECT_EQ(Slot(&IXmlFile::GetElement), 7u);
  EXPECT_EQ(Slot(&IXmlFile::GetNextElement), 8u);
  EXPECT_EQ(Slot(&IXmlFile::ReleaseElement), 9u);

  // The order of this list is the expected order in the table, so it must not be sorted: char
  // stands at index 5 and has to be in slot 15.
  const std::size_t reads[] = {ReadSlot<double>(),         ReadSlot<float>(),          ReadSlot<XmlThirdInt32>(),
                               ReadSlot<XmlSecondInt32>(), ReadSlot<short>(),          ReadSlot<char>(),
                               ReadSlot<XmlFirstInt32>(),  ReadSlot<unsigned short>(), ReadSlot<unsigned char>(),
                               ReadSlot<bool>(),           ReadSlot<CString>()};
  for (std::size_t i = 0; i < std::size(reads); ++i) EXPECT_EQ(reads[i], 10 + i) << "ReadElement overload " << i;

  // Starts with the text pointer, which has no reading counterpart; from there on the types follow
  // the order of the reads.
  const std::size_t writes[] = {WriteSlot<const WCHAR*>(),  WriteSlot<double>(),         WriteSlot<float>(),
                                WriteSlot<XmlThirdInt32>(), WriteSlot<XmlSecondInt32>(), WriteSlot<short>(),
                                WriteSlot<char>(),          WriteSlot<XmlFirstInt32>(),  WriteSlot<unsigned short>(),
                                WriteSlot<unsigned char>(), WriteSlot<bool>(),           WriteSlot<CString>()};
  for (std::size_t i = 0; i < std::size(writes); ++i) EXPECT_EQ(writes[i], 21 + i) << "WriteElement overload " << i;

  EXPECT_EQ(Slot(static_cast<bool (IXmlFile::*)(Parent, Name, bool&)>(&IXmlFile::ReadAttribute)), 33u);
  EXPECT_EQ(Slot(static_cast<bool (IXmlFile::*)(Parent, Name, CString&)>(&IXmlFile::ReadAttribute)), 34u);

  const std::size_t attributes[] = {
      AttributeSlot<const WCHAR*>(),  AttributeSlot<double>(),         AttributeSlot<float>(),
      AttributeSlot<XmlThirdInt32>(), AttributeSlot<XmlSecondInt32>(), AttributeSlot<short>(),
      AttributeSlot<char>(),          AttributeSlot<XmlFirstInt32>(),  AttributeSlot<unsigned short>(),
      AttributeSlot<unsigned char>(), AttributeSlot<bool>(),           AttributeSlot<CString>()};
  for (std::size_t i = 0; i < std::size(attributes); ++i) {
    EXPECT_EQ(attributes[i], 35 + i) << "WriteAttribute overload " << i;
  }
}

// 8-bit text must not slip into the bool overloads.
template <typename File>
concept TakesNarrowText = requires(File& file) {
  // Neither call is ever run. The concept holds as soon as one of the two would compile, so its
  // negation demands that both are rejected.
  file.WriteElement(nullptr, u"", u"", true, "text");
}
|| requires(File& file) { file.WriteAttribute(nullptr, u"", "text"); };
// A char pointer converts to bool implicitly, so such a call could otherwise write a truth value
// in place of the text. Both classes are checked because overloads declared in a derived class
// hide those of its base.
static_assert(!TakesNarrowText<CXmlFile>);
static_assert(!TakesNarrowText<IXmlFile>);

}  // namespace
