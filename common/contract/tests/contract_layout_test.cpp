// Checks that the virtual operations of the server-driver classes sit in the order that
// drivers rely on, by reading each operation's virtual table slot.
//
// This relies on the Itanium C++ ABI used by g++ on Linux: a pointer to a virtual member
// function holds 1 + the byte offset of its slot in its first word. A virtual destructor
// takes two slots there (complete and deleting destructor) where the server-driver contract
// counts one place, so with a virtual destructor in the first place the operation in place
// n (n >= 2, counted from 1) is in slot n.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "common/contract/server_objects.h"

namespace {

// The slot of a virtual member function, -1 for a non-virtual one.
template <typename MemberFunction>
std::ptrdiff_t SlotOf(MemberFunction function) {
  static_assert(sizeof(MemberFunction) == 2 * sizeof(std::ptrdiff_t), "Itanium member pointer");
  std::ptrdiff_t words[2];
  std::memcpy(words, &function, sizeof words);
  if ((words[0] & 1) == 0) return -1;
  return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

struct Operation {
  const char* name;
  std::ptrdiff_t slot;
};

#define OP(Class, Name) \
  Operation { #Class "::" #Name, SlotOf(&Class::Name) }
#define OVERLOAD(Class, Name, Type) \
  Operation { #Class "::" #Name " " #Type, SlotOf(static_cast <Type>(&Class::Name)) }

// The operations must fill consecutive slots from `first` on, in the order listed.
void ExpectConsecutiveSlots(std::ptrdiff_t first, std::initializer_list<Operation> operations) {
  std::ptrdiff_t expected = first;
  for (const Operation& op : operations) EXPECT_EQ(op.slot, expected++) << op.name;
}

// The record-head operations every record class overrides keep CTableObj's places 2 to 5.
#define LOAD_SAVE(Class)                                                     \
  OVERLOAD(Class, Load, int (Class::*)(CXmlFile*, void*, const WCHAR*)),     \
      OVERLOAD(Class, Load, int (Class::*)(CFile*, bool)),                   \
      OVERLOAD(Class, Save, int (Class::*)(CXmlFile*, void*, const WCHAR*)), \
      OVERLOAD(Class, Save, int (Class::*)(CFile*, bool))

// Reaches the device's protected operation.
struct DeviceProbe : CDevice {
  static std::ptrdiff_t CreateInternalTagsSlot() { return SlotOf(&DeviceProbe::CreateInternalTags); }
};

TEST(ContractLayout, TableObjectHasTwentyFiveOperations) {
  ExpectConsecutiveSlots(
      2,
      {LOAD_SAVE(CTableObj),     OP(CTableObj, GetName),    OP(CTableObj, SetName),     OP(CTableObj, GetQualifiedName),
       OP(CTableObj, GetParam),  OP(CTableObj, SetParam),   OP(CTableObj, IsSelected),  OP(CTableObj, SetSelected),
       OP(CTableObj, Delete),    OP(CTableObj, AddRef),     OP(CTableObj, Release),     OP(CTableObj, GetRefCount),
       OP(CTableObj, Lock),      OP(CTableObj, Unlock),     OP(CTableObj, SetModified), OP(CTableObj, IsModified),
       OP(CTableObj, IsInTable), OP(CTableObj, GetVersion), OP(CTableObj, GetType),     OP(CTableObj, GetTable),
       OP(CTableObj, GetParent)});
}

TEST(ContractLayout, RecordClassesKeepTheTableObjectPlaces) {
  ExpectConsecutiveSlots(2, {LOAD_SAVE(CChannel)});
  ExpectConsecutiveSlots(2, {LOAD_SAVE(CDevice)});
  ExpectConsecutiveSlots(2, {LOAD_SAVE(CTagGroup)});
  ExpectConsecutiveSlots(2, {LOAD_SAVE(CTag)});
  ExpectConsecutiveSlots(25, {OP(CChannel, GetParent)});
  ExpectConsecutiveSlots(25, {OP(CDevice, GetParent)});
  ExpectConsecutiveSlots(25, {OP(CTagGroup, GetParent)});
  ExpectConsecutiveSlots(25, {OP(CTag, GetParent)});
}

TEST(ContractLayout, ChannelOperationsFollowFromPlace26To77) {
  ExpectConsecutiveSlots(26,
                         {OP(CChannel, GetDriverName),
                          OP(CChannel, SetCommParams),
                          OP(CChannel, GetCommParams),
                          OP(CChannel, EnableDiagnostics),
                          OP(CChannel, AreDiagnosticsEnabled),
                          OP(CChannel, GetWriteOptimizationMethod),
                          OP(CChannel, SetWriteOptimizationMethod),
                          OP(CChannel, GetMaxConsecutiveWrites),
                          OP(CChannel, SetMaxConsecutiveWrites),
                          OP(CChannel, GetModemLineID),
                          OP(CChannel, GetModemPort),
                          OVERLOAD(CChannel, IsDeviceIDValid, int(CChannel::*)(CDevice*, const WCHAR*, int, bool)),
                          OVERLOAD(CChannel, IsDeviceIDValid, int(CChannel::*)(CDevice*, const WCHAR*, CString&, bool)),
                          OP(CChannel, GetCustomProp),
                          OP(CChannel, SetCustomProp),
                          OP(CChannel, SetRTSRaise),
                          OP(CChannel, GetRTSRaise),
                          OP(CChannel, SetRTSWait),
                          OP(CChannel, GetRTSWait),
                          OP(CChannel, SetRTSDrop),
                          OP(CChannel, GetRTSDrop),
                          OP(CChannel, GetDevice),
                          OP(CChannel, SetEncapsulationIP),
                          OP(CChannel, GetEncapsulationIP),
                          OP(CChannel, SetEncapsulationPort),
                          OP(CChannel, GetEncapsulationPort),
                          OP(CChannel, SetEncapsulationProtocol),
                          OP(CChannel, GetEncapsulationProtocol),
                          OP(CChannel, SetEncapsulationConnectTimeout),
                          OP(CChannel, GetEncapsulationConnectTimeout),
                          OP(CChannel, SetNetworkAdapterInfo),
                          OP(CChannel, GetNetworkAdapterInfo),
                          OP(CChannel, SetUnsolicitedEncapsulationPort),
                          OP(CChannel, GetUnsolicitedEncapsulationPort),
                          OP(CChannel, SetUnsolicitedEncapsulationProtocol),
                          OP(CChannel, GetUnsolicitedEncapsulationProtocol),
                          OP(CChannel, IsSerial),
                          OP(CChannel, IsUsingModem),
                          OP(CChannel, IsMaster),
                          OP(CChannel, ShowDiagnostics),
                          OP(CChannel, HideDiagnostics),
                          OP(CChannel, AreDiagnosticsActive),
                          OP(CChannel, ResetDiagnostics),
                          OP(CChannel, OnTxFrame),
                          OP(CChannel, OnRxFrame),
                          OP(CChannel, OnBlockRead),
                          OP(CChannel, OnTagWrite),
                          OP(CChannel, GetTx),
                          OP(CChannel, GetRx),
                          OP(CChannel, GetReads),
                          OP(CChannel, GetWrites),
                          OP(CChannel, OnAddTags)});
  EXPECT_EQ(SlotOf(&CChannel::OnAddTags), 77);
}

TEST(ContractLayout, DeviceOperationsFollowFromPlace26To66) {
  ExpectConsecutiveSlots(26, {OP(CDevice, GetModel),
                              OP(CDevice, SetModel),
                              OVERLOAD(CDevice, SetId, void(CDevice::*)(int)),
                              OVERLOAD(CDevice, SetId, void(CDevice::*)(const WCHAR*)),
                              OP(CDevice, GetStringId),
                              OP(CDevice, GetIntId),
                              OP(CDevice, SetEncapsulationIP),
                              OP(CDevice, GetEncapsulationIP),
                              OP(CDevice, SetEncapsulationPort),
                              OP(CDevice, GetEncapsulationPort),
                              OP(CDevice, SetEncapsulationProtocol),
                              OP(CDevice, GetEncapsulationProtocol),
                              OP(CDevice, SetAttempts),
                              OP(CDevice, GetAttempts),
                              OP(CDevice, SetRequestTimeout),
                              OP(CDevice, GetRequestTimeout),
                              OP(CDevice, SetConnectTimeout),
                              OP(CDevice, GetConnectTimeout),
                              OP(CDevice, SetInterRequestDelayMS),
                              OP(CDevice, GetInterRequestDelayMS),
                              OP(CDevice, SetAutoDemotionEnabled),
                              OP(CDevice, GetAutoDemotionEnabled),
                              OP(CDevice, SetAutoDemotionCount),
                              OP(CDevice, GetAutoDemotionCount),
                              OP(CDevice, SetAutoDemotionIntervalMS),
                              OP(CDevice, GetAutoDemotionIntervalMS),
                              OP(CDevice, SetAutoDemotionDiscardWrites),
                              OP(CDevice, GetAutoDemotionDiscardWrites),
                              OP(CDevice, GetCustomProp),
                              OP(CDevice, SetCustomProp),
                              OP(CDevice, SetErrorState),
                              OP(CDevice, GetErrorState),
                              OP(CDevice, GetDriverNum),
                              OP(CDevice, IsEnabled),
                              OP(CDevice, SetEnabled),
                              OP(CDevice, IsSimulated),
                              OP(CDevice, SetSimulated),
                              OP(CDevice, IsDemoted),
                              OP(CDevice, StartDemotionPeriod),
                              OP(CDevice, StopDemotionPeriod),
                              Operation{"CDevice::CreateInternalTags", DeviceProbe::CreateInternalTagsSlot()}});
  EXPECT_EQ(SlotOf(&CDevice::GetDriverNum), 58);
  EXPECT_EQ(DeviceProbe::CreateInternalTagsSlot(), 66);
}

TEST(ContractLayout, TagOperationsFollowFromPlace26To38) {
  ExpectConsecutiveSlots(
      26, {OP(CTag, GetDescription), OP(CTag, GetAddress), OP(CTag, GetRawDataType), OP(CTag, GetScanRate),
           OP(CTag, GetReadWrite), OP(CTag, GetRespectGUIDataType), OP(CTag, OnUpdate), OP(CTag, OnWriteComplete),
           OP(CTag, OnInvalidate), OP(CTag, OnDriverAttach), OP(CTag, OnDriverRelease), OP(CTag, GetDriverID),
           OP(CTag, GetDevice)});
}

TEST(ContractLayout, ItemNotificationsFollowTheDestructor) {
  ExpectConsecutiveSlots(2, {OP(CItem, OnUpdate), OP(CItem, OnInvalidate), OP(CItem, OnWriteComplete)});
}

TEST(ContractLayout, ModelInfoHasFortySixOperationsAndNoVirtualDestructor) {
  ExpectConsecutiveSlots(0, {OP(CModelInfo, SetName),
                             OP(CModelInfo, GetName),
                             OP(CModelInfo, SetIDType),
                             OP(CModelInfo, GetIDType),
                             OP(CModelInfo, SetNumIDFormat),
                             OP(CModelInfo, GetNumIDFormat),
                             OP(CModelInfo, SetMinID),
                             OP(CModelInfo, GetMinID),
                             OP(CModelInfo, SetMaxID),
                             OP(CModelInfo, GetMaxID),
                             OP(CModelInfo, SetDefID),
                             OP(CModelInfo, GetDefID),
                             OP(CModelInfo, SetDefStringID),
                             OP(CModelInfo, GetDefStringID),
                             OP(CModelInfo, SetMaxDevices),
                             OP(CModelInfo, GetMaxDevices),
                             OP(CModelInfo, SetMinAttempts),
                             OP(CModelInfo, GetMinAttempts),
                             OP(CModelInfo, SetMaxAttempts),
                             OP(CModelInfo, GetMaxAttempts),
                             OP(CModelInfo, SetDefAttempts),
                             OP(CModelInfo, GetDefAttempts),
                             OP(CModelInfo, SetMinConnectTimeout),
                             OP(CModelInfo, GetMinConnectTimeout),
                             OP(CModelInfo, SetMaxConnectTimeout),
                             OP(CModelInfo, GetMaxConnectTimeout),
                             OP(CModelInfo, SetDefConnectTimeout),
                             OP(CModelInfo, GetDefConnectTimeout),
                             OP(CModelInfo, SetMinRequestTimeout),
                             OP(CModelInfo, GetMinRequestTimeout),
                             OP(CModelInfo, SetMaxRequestTimeout),
                             OP(CModelInfo, GetMaxRequestTimeout),
                             OP(CModelInfo, SetDefRequestTimeout),
                             OP(CModelInfo, GetDefRequestTimeout),
                             OP(CModelInfo, SetMinInterRequestDelayMS),
                             OP(CModelInfo, GetMinInterRequestDelayMS),
                             OP(CModelInfo, SetMaxInterRequestDelayMS),
                             OP(CModelInfo, GetMaxInterRequestDelayMS),
                             OP(CModelInfo, SetDefInterRequestDelayMS),
                             OP(CModelInfo, GetDefInterRequestDelayMS),
                             OP(CModelInfo, GetNumHints),
                             OP(CModelInfo, GetHint),
                             OP(CModelInfo, AddHint),
                             OP(CModelInfo, GetNumTags),
                             OP(CModelInfo, GetTag),
                             OP(CModelInfo, AddTag)});
  EXPECT_FALSE(std::has_virtual_destructor_v<CModelInfo>);
}

TEST(ContractLayout, CustomPropertyOperationsFollowTheDestructor) {
  ExpectConsecutiveSlots(2,
                         {OP(CCustomProp, Copy), OP(CCustomProp, ApplySettingsRecord), OP(CCustomProp, GetSettingsText),
                          OVERLOAD(CCustomProp, Load, bool(CCustomProp::*)(CXmlFile*, void*, const WCHAR*)),
                          OVERLOAD(CCustomProp, Load, int(CCustomProp::*)(CFile*)),
                          OVERLOAD(CCustomProp, Save, bool(CCustomProp::*)(CXmlFile*, void*, const WCHAR*)),
                          OVERLOAD(CCustomProp, Save, int(CCustomProp::*)(CFile*))});
}

TEST(ContractLayout, NonVirtualMembersHaveNoSlot) {
  EXPECT_EQ(SlotOf(&CTableObj::SetType), -1);
  EXPECT_EQ(SlotOf(&CCustomProp::SetModified), -1);
}

}  // namespace
