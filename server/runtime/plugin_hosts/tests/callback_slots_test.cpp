// The slot of each operation in the callback tables the plug-ins are compiled against: the
// order is the binary contract, so a reordered declaration must fail here.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "common/contract/plugin_host_callbacks.h"

namespace nx::plugins::test {
namespace {

// The vtable slot a pointer to a virtual member function names (the Itanium C++ ABI stores
// one plus the slot's byte offset).
template <typename Member>
std::size_t SlotOf(Member member) {
  // Such a pointer is two words, the slot or code address followed by an adjustment of the object
  // pointer. An ABI with another size stops here at compile time instead of yielding wrong slot
  // numbers.
  static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t));
  std::ptrdiff_t words[2];
  // The bytes are copied because the language has no cast from a member pointer to an integer.
  std::memcpy(words, &member, sizeof(words));
  // With 8-byte pointers, the fourth operation lies at byte offset 24 and is stored as 25, so (25
  // - 1) / 8 gives slot 3. A non-virtual function would have its code address here, so the result
  // has a meaning only for virtual members.
  return static_cast<std::size_t>(words[0] - 1) / sizeof(void*);
}

// Slots 0 to 26 are all named, so inserting or swapping an operation among them breaks at least
// one line. Only positions are compared: a changed parameter list in the same slot still passes.
// An overloaded name would not compile, since the template could not deduce which function is
// meant.
TEST(CallbackSlots, DataLogger) {
  using T = ILoggerHostCallback;
  EXPECT_EQ(SlotOf(&T::Attach), 0u);
  EXPECT_EQ(SlotOf(&T::LogEvent), 1u);
  EXPECT_EQ(SlotOf(&T::ShowHelp), 2u);
  EXPECT_EQ(SlotOf(&T::CreateGroupPath), 3u);
  EXPECT_EQ(SlotOf(&T::DeleteGroup), 4u);
  EXPECT_EQ(SlotOf(&T::CreateTag), 5u);
  EXPECT_EQ(SlotOf(&T::DeleteTag), 6u);
  EXPECT_EQ(SlotOf(&T::AddItem), 7u);
  EXPECT_EQ(SlotOf(&T::RemoveItem), 8u);
  EXPECT_EQ(SlotOf(&T::ValidateItem), 9u);
  EXPECT_EQ(SlotOf(&T::ActivateItem), 10u);
  EXPECT_EQ(SlotOf(&T::WriteItem), 11u);
  EXPECT_EQ(SlotOf(&T::RefreshItem), 12u);
  EXPECT_EQ(SlotOf(&T::SetStringArray), 13u);
  EXPECT_EQ(SlotOf(&T::SetVariant), 14u);
  EXPECT_EQ(SlotOf(&T::SetFileTime), 15u);
  EXPECT_EQ(SlotOf(&T::SetString), 16u);
  EXPECT_EQ(SlotOf(&T::SetDouble), 17u);
  EXPECT_EQ(SlotOf(&T::SetFloat), 18u);
  EXPECT_EQ(SlotOf(&T::SetDWord), 19u);
  EXPECT_EQ(SlotOf(&T::SetLong), 20u);
  EXPECT_EQ(SlotOf(&T::SetWord), 21u);
  EXPECT_EQ(SlotOf(&T::SetShort), 22u);
  EXPECT_EQ(SlotOf(&T::SetByte), 23u);
  EXPECT_EQ(SlotOf(&T::SetChar), 24u);
  EXPECT_EQ(SlotOf(&T::SetBool), 25u);
  EXPECT_EQ(SlotOf(&T::WriteComplete), 26u);
}

// Equal names do not mean equal slots: CreateGroupPath is 0 here but 3 in the data logger's table,
// so one table cannot be used in place of the other.
TEST(CallbackSlots, OpcDx) {
  using T = IDXHostCallback;
  EXPECT_EQ(SlotOf(&T::CreateGroupPath), 0u);
  EXPECT_EQ(SlotOf(&T::CreateTag), 1u);
  EXPECT_EQ(SlotOf(&T::DeleteTag), 2u);
  EXPECT_EQ(SlotOf(&T::AddItem), 3u);
  EXPECT_EQ(SlotOf(&T::RemoveItem), 4u);
  EXPECT_EQ(SlotOf(&T::ValidateItem), 5u);
  EXPECT_EQ(SlotOf(&T::WriteItem), 6u);
  EXPECT_EQ(SlotOf(&T::SetStringArray), 7u);
  // Slots 8 to 18 are held by count alone. An operation added or removed among them moves SetBool
  // off 19, but two of them trading places would go unnoticed.
  EXPECT_EQ(SlotOf(&T::SetBool), 19u);
  EXPECT_EQ(SlotOf(&T::WriteComplete), 20u);
}

TEST(CallbackSlots, Nio) {
  using T = INioHostCallback;
  EXPECT_EQ(SlotOf(&T::RegisterSettingsCategory), 0u);
  EXPECT_EQ(SlotOf(&T::AddClient), 1u);
  EXPECT_EQ(SlotOf(&T::RemoveClient), 2u);
  EXPECT_EQ(SlotOf(&T::ResetClients), 3u);
  // Validation comes before attaching in this table, the reverse of the data logger's and OPC DX's
  // order.
  EXPECT_EQ(SlotOf(&T::ValidateItem), 4u);
  EXPECT_EQ(SlotOf(&T::AddItem), 5u);
  EXPECT_EQ(SlotOf(&T::ReleaseItem), 6u);
  EXPECT_EQ(SlotOf(&T::ActivateItem), 7u);
  EXPECT_EQ(SlotOf(&T::WriteItem), 8u);
  EXPECT_EQ(SlotOf(&T::GetProjectPath), 9u);
  EXPECT_EQ(SlotOf(&T::Reserved), 10u);
}

TEST(CallbackSlots, Oracle) {
  using T = IOracleHostCallback;
  EXPECT_EQ(SlotOf(&T::BrowseItem), 0u);
  EXPECT_EQ(SlotOf(&T::GetItemInfo), 1u);
  EXPECT_EQ(SlotOf(&T::AddItem), 2u);
  EXPECT_EQ(SlotOf(&T::ReleaseItem), 3u);
  EXPECT_EQ(SlotOf(&T::ActivateItem), 4u);
  EXPECT_EQ(SlotOf(&T::IsComputedTagItem), 5u);
  EXPECT_EQ(SlotOf(&T::GetComplexTagElements), 6u);
  EXPECT_EQ(SlotOf(&T::ShowHelp), 7u);
  EXPECT_EQ(SlotOf(&T::LogEvent), 8u);
}

TEST(CallbackSlots, OpcUa) {
  using T = IUaHostCallback;
  EXPECT_EQ(SlotOf(&T::IsValidNode), 0u);
  EXPECT_EQ(SlotOf(&T::GetBranches), 1u);
  EXPECT_EQ(SlotOf(&T::GetLeaves), 2u);
  EXPECT_EQ(SlotOf(&T::AddItem), 3u);
  EXPECT_EQ(SlotOf(&T::ReleaseItem), 4u);
  EXPECT_EQ(SlotOf(&T::ActivateItem), 5u);
  EXPECT_EQ(SlotOf(&T::WriteItem), 6u);
  EXPECT_EQ(SlotOf(&T::AddClient), 7u);
  EXPECT_EQ(SlotOf(&T::RemoveClient), 8u);
  EXPECT_EQ(SlotOf(&T::LogEvent), 9u);
  EXPECT_EQ(SlotOf(&T::GetMaxAlloc), 10u);
  // Slots 11 to 14 and 16 to 23 are not named; the checks on either side fix how many operations
  // lie there, not their order.
  EXPECT_EQ(SlotOf(&T::GetMaxSessionCount), 15u);
  EXPECT_EQ(SlotOf(&T::GetMaxNotificationsPerPublish), 24u);
  EXPECT_EQ(SlotOf(&T::GetEndpointCount), 25u);
  EXPECT_EQ(SlotOf(&T::GetEndpointUrl), 26u);
  EXPECT_EQ(SlotOf(&T::GetSecurityPolicyCount), 27u);
  EXPECT_EQ(SlotOf(&T::GetSecurityPolicy), 28u);
  EXPECT_EQ(SlotOf(&T::GetSecurityModeCount), 29u);
  EXPECT_EQ(SlotOf(&T::GetSecurityMode), 30u);
  EXPECT_EQ(SlotOf(&T::CheckUser), 31u);
}

TEST(CallbackSlots, FastDdeSuiteLink) {
  using T = IIoServerHostCallback;
  EXPECT_EQ(SlotOf(&T::IsValidTopic), 0u);
  EXPECT_EQ(SlotOf(&T::OnClientDisconnected), 1u);
  EXPECT_EQ(SlotOf(&T::AddItem), 2u);
  EXPECT_EQ(SlotOf(&T::RemoveItem), 3u);
  EXPECT_EQ(SlotOf(&T::ActivateItem), 4u);
  EXPECT_EQ(SlotOf(&T::WriteItem), 5u);
}

TEST(CallbackSlots, DataLoggerObjectsAndTheTagWriteHandler) {
  // Slot 0 is stored as 1, which keeps it distinct from a null member pointer.
  EXPECT_EQ(SlotOf(&IPlugInTagWriteHandler::WriteTag), 0u);
  using T = ITabloggerObject;
  // These calls run the other way, from the host into the plug-in's runtime and applet objects, so
  // a shifted slot would make the host call the wrong plug-in function.
  EXPECT_EQ(SlotOf(&T::HasContent), 0u);
  EXPECT_EQ(SlotOf(&T::OpenWindow), 1u);
  EXPECT_EQ(SlotOf(&T::Initialize), 2u);
  EXPECT_EQ(SlotOf(&T::Stop), 3u);
  EXPECT_EQ(SlotOf(&T::GetTitle), 4u);
  EXPECT_EQ(SlotOf(&T::Load), 5u);
  EXPECT_EQ(SlotOf(&T::Save), 6u);
  EXPECT_EQ(SlotOf(&T::OnConfigFileChange), 7u);
  EXPECT_EQ(SlotOf(&T::AddEvent), 8u);
}

}  // namespace
}  // namespace nx::plugins::test
