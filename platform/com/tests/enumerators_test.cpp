/*
 * Checks the enumerators that Enumerator builds for strings, objects and GUIDs: how the cursor
 * moves, what a clone shares, and which references and memory are held. Strings creates a string
 * enumerator, and Take pulls from it through Next, turning the returned blocks into plain values
 * and freeing them. Each step in a test starts from the cursor position the previous one left, so
 * calls cannot be reordered without a Reset between them.
 */
#include "platform/com/enumerators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/task_memory.h"

namespace {

using nx::com::ComPtr;
using nx::com::Enumerator;
using nx::com::GuidElements;
using nx::com::StringElements;
using nx::com::TaskMemory;
using nx::com::UnknownElements;

// An object that only counts its references.
class Counted final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++references; }
  // Does not delete at zero, because the tests keep these objects as locals and read the count
  // after the last reference is gone.
  ULONG Release() override { return --references; }
  ULONG references = 0;
};

ComPtr<IEnumString> Strings(std::vector<std::u16string> texts, IUnknown* owner = nullptr) {
  ComPtr<IEnumString> result;
  // EXPECT is needed here, since gtest's ASSERT macros return without a value and do not compile
  // in a function that returns one.
  EXPECT_EQ(Enumerator<StringElements>::Create(owner, std::move(texts), result.Receive()), S_OK);
  return result;
}

// Takes up to `celt` strings and frees them; returns them with the result.
std::pair<HRESULT, std::vector<std::u16string>> Take(IEnumString* e, ULONG celt) {
  // The extra slot keeps the vector non-empty, so data() is a real pointer even when celt is 0.
  std::vector<LPOLESTR> slots(celt + 1, nullptr);
  // A starting value that none of the tests asks for, so a count left unwritten cannot pass for an
  // empty result.
  ULONG fetched = 99;
  const HRESULT result = e->Next(celt, slots.data(), &fetched);
  std::vector<std::u16string> texts;
  for (ULONG i = 0; i < fetched; ++i) {
    // Building a u16string from a null pointer is undefined, so a null slot becomes a marker text
    // that a test can compare.
    texts.emplace_back(slots[i] != nullptr ? slots[i] : u"<null>");
    // Next hands each string over to its caller, who must free it; a null slot is harmless here.
    CoTaskMemFree(slots[i]);
  }
  return {result, texts};
}

using Texts = std::vector<std::u16string>;

TEST(Enumerator, NextHandsOutWhatIsLeftAndSaysWhenItRanShort) {
  auto e = Strings({u"a", u"b", u"c"});
  EXPECT_EQ(Take(e.Get(), 2), std::make_pair(S_OK, Texts{u"a", u"b"}));
  // One string is left when two are asked for, so Next delivers it, sets the count to 1 and
  // answers S_FALSE.
  EXPECT_EQ(Take(e.Get(), 2), std::make_pair(S_FALSE, Texts{u"c"}));
  EXPECT_EQ(Take(e.Get(), 1), std::make_pair(S_FALSE, Texts{}));
  EXPECT_EQ(e->Reset(), S_OK);
  EXPECT_EQ(Take(e.Get(), 3), std::make_pair(S_OK, Texts{u"a", u"b", u"c"}));

  LPOLESTR one = nullptr;
  EXPECT_EQ(e->Next(1, nullptr, nullptr), E_POINTER);
  EXPECT_EQ(e->Next(2, &one, nullptr), E_POINTER);  // a count is needed for more than one
  // The cursor is at the end after the three strings taken above, so without this the next call
  // would find nothing.
  EXPECT_EQ(e->Reset(), S_OK);
  // The count pointer may be null when exactly one element is asked for, as the result alone says
  // whether it came.
  EXPECT_EQ(e->Next(1, &one, nullptr), S_OK);
  EXPECT_EQ(std::u16string(one), u"a");
  CoTaskMemFree(one);
}

TEST(Enumerator, SkipPastTheEndStopsAtTheEnd) {
  auto e = Strings({u"a", u"b", u"c"});
  EXPECT_EQ(e->Skip(4), S_FALSE);
  EXPECT_EQ(Take(e.Get(), 1), std::make_pair(S_FALSE, Texts{}));  // the cursor is at the end
  EXPECT_EQ(e->Reset(), S_OK);
  EXPECT_EQ(e->Skip(1), S_OK);
  EXPECT_EQ(e->Skip(5), S_FALSE);
  EXPECT_EQ(Take(e.Get(), 1), std::make_pair(S_FALSE, Texts{}));
  EXPECT_EQ(e->Reset(), S_OK);
  // Skipping exactly the three elements succeeds: S_FALSE means fewer were skipped than asked, not
  // that the end was reached.
  EXPECT_EQ(e->Skip(3), S_OK);
  EXPECT_EQ(Take(e.Get(), 1), std::make_pair(S_FALSE, Texts{}));
  EXPECT_EQ(e->Reset(), S_OK);
  EXPECT_EQ(e->Skip(2), S_OK);
  EXPECT_EQ(Take(e.Get(), 2), std::make_pair(S_FALSE, Texts{u"c"}));

  auto empty = Strings({});
  EXPECT_EQ(Take(empty.Get(), 1).first, S_FALSE);
  EXPECT_EQ(empty->Skip(1), S_FALSE);
  EXPECT_EQ(empty->Skip(0), S_OK);
  EXPECT_EQ(empty->Reset(), S_OK);
}

TEST(Enumerator, CloneCopiesTheListAndTheCursor) {
  auto e = Strings({u"a", u"b", u"c"});
  // Moves the cursor to 1, so a clone that started over would return "a" instead of "b".
  Take(e.Get(), 1);
  ComPtr<IEnumString> clone;
  ASSERT_EQ(e->Clone(clone.Receive()), S_OK);
  EXPECT_EQ(Take(clone.Get(), 1), std::make_pair(S_OK, Texts{u"b"}));
  EXPECT_EQ(Take(e.Get(), 1), std::make_pair(S_OK, Texts{u"b"}));  // independent cursors
  EXPECT_EQ(e->Clone(nullptr), E_POINTER);
}

TEST(Enumerator, AnswersItsOwnInterfaceOnly) {
  auto e = Strings({u"a"});
  ComPtr<IEnumUnknown> other;
  EXPECT_EQ(e->QueryInterface(IID_IEnumUnknown, other.ReceiveVoid()), E_NOINTERFACE);
  EXPECT_FALSE(other);
  ComPtr<IUnknown> unknown;
  EXPECT_EQ(e->QueryInterface(IID_IUnknown, unknown.ReceiveVoid()), S_OK);
}

TEST(Enumerator, EveryReferenceIsAlsoOneOnTheOwner) {
  Counted owner;
  {
    auto e = Strings({u"a"}, &owner);
    EXPECT_EQ(owner.references, 1u);
    ComPtr<IEnumString> clone;
    ASSERT_EQ(e->Clone(clone.Receive()), S_OK);
    // The clone holds the owner by a reference of its own, so the owner stays until both
    // enumerators are gone.
    EXPECT_EQ(owner.references, 2u);
  }
  EXPECT_EQ(owner.references, 0u);
}

TEST(Enumerator, ObjectsAreCountedPerCopyAndHandedOutWithAReference) {
  Counted item;
  {
    ComPtr<IEnumUnknown> e;
    ASSERT_EQ(Enumerator<UnknownElements>::Create(nullptr, {ComPtr<IUnknown>::Share(&item)}, e.Receive()), S_OK);
    // The temporaries that carried the item in are gone by now, so the one reference left belongs
    // to the list.
    EXPECT_EQ(item.references, 1u);
    ComPtr<IEnumUnknown> clone;
    ASSERT_EQ(e->Clone(clone.Receive()), S_OK);
    EXPECT_EQ(item.references, 2u);
    IUnknown* out = nullptr;
    ASSERT_EQ(e->Next(1, &out, nullptr), S_OK);
    EXPECT_EQ(out, &item);
    // One each for the list, the clone's list and the pointer just handed out.
    EXPECT_EQ(item.references, 3u);
    // A raw pointer releases nothing by itself; without this call the count would end at 1.
    out->Release();
  }
  EXPECT_EQ(item.references, 0u);
}

TEST(Enumerator, AStringThatCannotBeCopiedIsHandedOutAsNull) {
  auto e = Strings({u"a", u"b"});
  const std::size_t blocks = TaskMemory().BlocksInUse();
  {
    // Fails the first allocation from here on, which is the copy of "a". The copy of "b" is the
    // second and succeeds, so Next still reports two elements and S_OK.
    nx::com::ScopedAllocationFailure failure(TaskMemory(), 1);
    EXPECT_EQ(Take(e.Get(), 2), std::make_pair(S_OK, Texts{u"<null>", u"b"}));
  }
  EXPECT_EQ(TaskMemory().BlocksInUse(), blocks);
}

TEST(Enumerator, GuidsComeOutAsValues) {
  ComPtr<IEnumGUID> e;
  const GUID one{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  ASSERT_EQ(Enumerator<GuidElements>::Create(nullptr, {one, GUID_NULL}, e.Receive()), S_OK);
  GUID got[2] = {};
  ULONG fetched = 0;
  EXPECT_EQ(e->Next(2, got, &fetched), S_OK);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(got[0], one);
  EXPECT_EQ(got[1], GUID_NULL);
}

}  // namespace
