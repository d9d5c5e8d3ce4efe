/*
 * Checks the server's COM enumerators for strings, interface pointers and connections against a
 * list that the test supplies. Scripts of Next, Skip, Reset and Clone fix how the position moves
 * and which result each call gives. Stack objects that only count references stand in for owners
 * and elements, so a leaked or surplus reference shows as a count other than zero at the end. An
 * enumerator starts without a reference, so AddRef must come before its use and a matching Release
 * ends it.
 */
#include "server/opc/enumerators.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/com/com_object.h"
#include "platform/com/task_memory.h"

namespace nx::opc {
namespace {

// An owner that counts the references passed on to it.
struct CountingOwner final : IUnknown {
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++count; }
  ULONG Release() override { return --count; }
  // Starts at 0 and the object lives on the stack, so Release deletes nothing and 0 means that
  // every reference was returned.
  ULONG count = 0;
};

IEnumString* StringEnum(IUnknown* owner, std::vector<std::u16string> names) {
  auto* created = COpcEnumString::Make(owner, std::move(names));
  created->AddRef();
  return created;
}

// Takes over a string that Next allocated: by COM's rules the caller frees it with CoTaskMemFree.
// A null pointer turns into visible text instead of crashing the test.
std::u16string TakeString(LPOLESTR text) {
  std::u16string copy = text != nullptr ? std::u16string(text) : u"<null>";
  CoTaskMemFree(text);
  return copy;
}

// One call and what it must return; celt has no effect for kReset and kClone.
struct Step {
  enum Op { kNext, kSkip, kReset, kClone } op;
  ULONG celt;
  HRESULT result;
  std::vector<std::u16string> handed;
};

TEST(OpcEnumerators, NextSkipResetCloneFollowTheServerRules) {
  // All scripts walk a, b, c. Next hands out what is left and returns S_FALSE when that is less
  // than asked. Skip to exactly the end succeeds, but a Skip beyond it moves nothing: after "a",
  // Skip(3) fails with two left and the next string is still "b".
  const std::vector<std::vector<Step>> scripts = {
      {{Step::kNext, 2, S_OK, {u"a", u"b"}}, {Step::kNext, 2, S_FALSE, {u"c"}}, {Step::kNext, 1, S_FALSE, {}}},
      {{Step::kSkip, 3, S_OK, {}}, {Step::kNext, 1, S_FALSE, {}}},
      {{Step::kSkip, 4, S_FALSE, {}}, {Step::kNext, 1, S_OK, {u"a"}}},
      {{Step::kNext, 1, S_OK, {u"a"}}, {Step::kSkip, 3, S_FALSE, {}}, {Step::kNext, 1, S_OK, {u"b"}}},
      {{Step::kNext, 3, S_OK, {u"a", u"b", u"c"}}, {Step::kReset, 0, S_OK, {}}, {Step::kNext, 1, S_OK, {u"a"}}},
      {{Step::kNext, 1, S_OK, {u"a"}}, {Step::kClone, 0, S_OK, {}}, {Step::kNext, 1, S_OK, {u"b"}}},
  };
  for (std::size_t s = 0; s < scripts.size(); ++s) {
    CountingOwner owner;
    IEnumString* walker = StringEnum(&owner, {u"a", u"b", u"c"});
    for (std::size_t i = 0; i < scripts[s].size(); ++i) {
      const Step& step = scripts[s][i];
      SCOPED_TRACE(testing::Message() << "script " << s << " step " << i);
      if (step.op == Step::kNext) {
        LPOLESTR slots[4] = {};
        // Starts with a wrong value so that a Next which does not write the count is noticed, also
        // when it hands out nothing.
        ULONG fetched = 99;
        EXPECT_EQ(walker->Next(step.celt, slots, &fetched), step.result);
        ASSERT_EQ(fetched, step.handed.size());
        for (ULONG k = 0; k < fetched; ++k) EXPECT_EQ(TakeString(slots[k]), step.handed[k]);
      } else if (step.op == Step::kSkip) {
        EXPECT_EQ(walker->Skip(step.celt), step.result);
      } else if (step.op == Step::kReset) {
        EXPECT_EQ(walker->Reset(), step.result);
      } else {
        IEnumString* copy = nullptr;
        EXPECT_EQ(walker->Clone(&copy), step.result);
        // The walk continues on the copy alone, which must keep the position. The owner's final
        // count of 0 then covers the references of both enumerators.
        walker->Release();
        walker = copy;
      }
    }
    walker->Release();
    EXPECT_EQ(owner.count, 0u) << "script " << s;
  }
}

TEST(OpcEnumerators, EmptyListAndArgumentChecks) {
  IEnumString* empty = StringEnum(nullptr, {});
  // Not null on purpose, so the check below shows that Next clears the first slot even when it has
  // nothing to give.
  LPOLESTR slot = reinterpret_cast<LPOLESTR>(1);
  EXPECT_EQ(empty->Next(1, &slot, nullptr), S_FALSE);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(empty->Skip(1), S_FALSE);
  EXPECT_EQ(empty->Skip(0), S_OK);
  EXPECT_EQ(empty->Reset(), S_OK);
  EXPECT_EQ(empty->Next(1, nullptr, nullptr), E_POINTER);
  // The count pointer may be null only when one element is asked for; with more, the caller could
  // not tell how many arrived.
  EXPECT_EQ(empty->Next(2, &slot, nullptr), E_POINTER);
  EXPECT_EQ(empty->Clone(nullptr), E_POINTER);
  empty->Release();
}

TEST(OpcEnumerators, OwnerLivesAsLongAsTheEnumeratorAndInterfacesAreCounted) {
  CountingOwner owner;
  CountingOwner element;
  auto* walker = COpcEnumUnknown::Make(&owner, {com::ComPtr<IUnknown>::Share(&element)});
  EXPECT_EQ(owner.count, 0u);  // construction does not call the owner
  walker->AddRef();
  EXPECT_EQ(owner.count, 1u);
  EXPECT_EQ(element.count, 1u);

  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(walker->QueryInterface(IID_IEnumString, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);

  IUnknown* out = nullptr;
  EXPECT_EQ(walker->Next(1, &out, nullptr), S_OK);
  EXPECT_EQ(out, &element);
  // One reference belongs to the enumerator's list and one to the caller, who has to release it.
  EXPECT_EQ(element.count, 2u);
  out->Release();
  walker->Release();
  EXPECT_EQ(owner.count, 0u);
  EXPECT_EQ(element.count, 0u);
}

TEST(OpcEnumerators, ConnectionsLeaveTheFirstSlotAlone) {
  CountingOwner sink;
  auto* walker = COpcEnumConnections::Make(nullptr, {com::ConnectionElement{com::ComPtr<IUnknown>::Share(&sink), 7}});
  walker->AddRef();
  CONNECTDATA slots[2] = {{&sink, 42}, {nullptr, 0}};
  ULONG fetched = 0;
  EXPECT_EQ(walker->Next(1, slots, &fetched), S_OK);
  EXPECT_EQ(slots[0].dwCookie, 7u);
  slots[0].pUnk->Release();
  // Filled again after the caller's reference is released. At the end of the list this enumerator
  // must leave the slot as it is, whereas the string enumerator sets it to null.
  slots[0] = {&sink, 42};
  EXPECT_EQ(walker->Next(1, slots, &fetched), S_FALSE);
  EXPECT_EQ(slots[0].dwCookie, 42u);
  walker->Release();
  EXPECT_EQ(sink.count, 0u);
}

}  // namespace
}  // namespace nx::opc
