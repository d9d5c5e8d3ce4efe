// Synchronous writes through IOPCSyncIO and IOPCSyncIO2: outcomes reported by the devices at
// once, late, refused or never, and the pause of long lists.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "server/opc/groups/opc_item.h"
#include "server/opc/tests/group_fixture.h"

namespace nx::opc::testing {
namespace {

// Each test writes to items of a group through its synchronous interface and compares the overall
// result with the error of each item. Build has to run before Write, because it fills the handles
// and the interface pointer that Write uses; the test of typed values does this set-up by hand.
// The device's answer is chosen per test, by CompleteWrites or by an onWrite callback that reports
// through OnWriteComplete at once, later from another thread, or not at all. A single failed item
// turns the overall result from S_OK into S_FALSE while the other items keep their own outcome.
class WriteIoTest : public GroupTest {
 protected:
  void Build(int n) {
    tags.AddTags(u"Tag", n);
    group = AddGroup(u"G", 1000, TRUE);
    const auto items = As<IOPCItemMgt>(group, IID_IOPCItemMgt);
    std::vector<std::u16string> ids;
    for (int i = 0; i < n; ++i) ids.push_back(ChangingTagDatabase::Name(u"Tag", i));
    ASSERT_EQ(AddItems(items.Get(), ids, handles), S_OK);
    io = As<IOPCSyncIO2>(group, IID_IOPCSyncIO2);
  }
  // Copies the error array into errorsOut and frees it, so that tests compare plain vectors. When
  // the call hands back no array, errorsOut is left empty. Both lists must be equally long, since
  // only the size of list is passed on.
  HRESULT Write(std::vector<OPCHANDLE> list, std::vector<VARIANT> values, std::vector<HRESULT>& errorsOut) {
    HRESULT* errors = nullptr;
    const HRESULT result = io->Write(static_cast<DWORD>(list.size()), list.data(), values.data(), &errors);
    errorsOut.clear();
    if (errors != nullptr) errorsOut.assign(errors, errors + list.size());
    CoTaskMemFree(errors);
    return result;
  }

  com::ComPtr<IOPCGroupStateMgt2> group;
  std::vector<OPCHANDLE> handles;
  com::ComPtr<IOPCSyncIO2> io;
};

TEST_F(WriteIoTest, EachItemGetsItsDevicesOutcome) {
  Build(3);
  // Value 5 makes the device fail the write and value 6 makes it refuse it, so the three real
  // items end in S_OK, E_FAIL and OPC_E_BADRIGHTS. The unknown handle 0xBAD gets its own error
  // without stopping the others.
  tags.CompleteWrites(5, 6);
  std::vector<HRESULT> errors;
  ASSERT_EQ(Write({handles[0], handles[1], handles[2], 0xBAD}, {LongValue(1), LongValue(5), LongValue(6), LongValue(1)},
                  errors),
            S_FALSE);
  EXPECT_EQ(errors, (std::vector<HRESULT>{S_OK, E_FAIL, OPC_E_BADRIGHTS, OPC_E_INVALIDHANDLE}));
  ASSERT_EQ(Write({handles[0], handles[1]}, {LongValue(1), LongValue(2)}, errors), S_OK);
}

TEST_F(WriteIoTest, ValuesReachTheDeviceInTheItemsType) {
  tags.AddTag(u"Flag", DATATYPE_BOOLEAN);
  tags.AddTag(u"Float", DATATYPE_FLOAT);
  group = AddGroup(u"G", 1000, TRUE);
  ASSERT_EQ(AddItems(As<IOPCItemMgt>(group, IID_IOPCItemMgt).Get(), {u"Flag", u"Float"}, handles), S_OK);
  io = As<IOPCSyncIO2>(group, IID_IOPCSyncIO2);
  std::vector<VARIANT> written;
  tags.onWrite = [&written](CItem* item, const VARIANT& value, DWORD transaction, HRESULT&) {
    // The plain struct copy is enough here, because the values checked are scalars held in the
    // VARIANT itself.
    written.push_back(value);
    item->OnWriteComplete(1, transaction);
    return true;
  };
  VARIANT flag{};
  flag.vt = VT_BOOL;
  // A client's 1 is not VARIANT_TRUE, which is -1, so the check below proves that the value was
  // normalised on its way to the device.
  flag.boolVal = 1;
  VARIANT small{};
  small.vt = VT_I2;
  small.iVal = 3;
  std::vector<HRESULT> errors;
  ASSERT_EQ(Write(handles, {flag, small}, errors), S_OK);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].vt, VT_BOOL);
  EXPECT_EQ(written[0].boolVal, VARIANT_TRUE);
  EXPECT_EQ(written[1].vt, VT_R4);
  EXPECT_EQ(written[1].fltVal, 3.0f);
  module->ComplianceSettings().Set(ComplianceOption::kDataTypeHandling205A, true);
  EXPECT_EQ(Write({handles[1]}, {VARIANT{}}, errors), S_FALSE);
  EXPECT_EQ(errors, (std::vector<HRESULT>{OPC_E_BADTYPE}));
  EXPECT_EQ(written.size(), 2u) << "an empty value is not written under the 2.05A rules";
}

TEST_F(WriteIoTest, WaitsForALateOutcome) {
  Build(1);
  std::thread device;
  tags.onWrite = [&device](CItem* item, const VARIANT&, DWORD transaction, HRESULT&) {
    // The item and the transaction are captured by value, because the callback's parameters are
    // gone by the time the thread runs. Returning true first accepts the write with its outcome
    // still open.
    device = std::thread([item, transaction] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      item->OnWriteComplete(1, transaction);
    });
    return true;
  };
  std::vector<HRESULT> errors;
  EXPECT_EQ(Write(handles, {LongValue(1)}, errors), S_OK);
  // The thread must be joined before it is destroyed, otherwise the program terminates.
  device.join();
  EXPECT_EQ(errors[0], S_OK);
}

TEST_F(WriteIoTest, AnOutcomeThatNeverComesFailsTheItemAfterTheWaitPeriod) {
  Build(2);
  module->DaSettings().SetSynchronousRequestsWaitPeriod(5000);
  tags.onWrite = [](CItem* item, const VARIANT& value, DWORD transaction, HRESULT&) {
    // Only the item written with 1 is completed. The other is accepted but never reported, so its
    // error comes from the wait running out.
    if (value.lVal == 1) item->OnWriteComplete(1, transaction);
    return true;
  };
  const auto begin = std::chrono::steady_clock::now();
  std::vector<HRESULT> errors;
  EXPECT_EQ(Write(handles, {LongValue(1), LongValue(2)}, errors), S_FALSE);
  EXPECT_EQ(errors, (std::vector<HRESULT>{S_OK, E_FAIL}));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(9));
}

TEST_F(WriteIoTest, AStaleTransactionIsIgnored) {
  Build(1);
  DWORD first = 0;
  tags.onWrite = [&first](CItem* item, const VARIANT&, DWORD transaction, HRESULT&) {
    // Zero marks that no transaction has been seen yet. The second write is answered with the
    // first one's number, which must not complete it, so it runs into the wait period and fails.
    if (first == 0) first = transaction;
    item->OnWriteComplete(1, first);  // the second write hears of the first one only
    return true;
  };
  module->DaSettings().SetSynchronousRequestsWaitPeriod(5000);
  std::vector<HRESULT> errors;
  EXPECT_EQ(Write(handles, {LongValue(1)}, errors), S_OK);
  EXPECT_EQ(Write(handles, {LongValue(2)}, errors), S_FALSE);
  EXPECT_EQ(errors[0], E_FAIL);
}

TEST_F(WriteIoTest, LongListsPauseAfterEveryRunOf128) {
  Build(300);
  tags.CompleteWrites();
  std::vector<VARIANT> values(300, LongValue(1));
  std::vector<HRESULT> errors;
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(Write(handles, values, errors), S_OK);
  // 300 items make two full runs of 128 with 44 left over, so the lower bound has to cover two
  // pauses.
  EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(20));  // after 128 and 256
  EXPECT_EQ(tags.writes, 300);
}

TEST_F(WriteIoTest, WriteVqtRefusesQualityAndTimeAndWritesTheRest) {
  Build(3);
  tags.CompleteWrites(5);
  std::vector<OPCITEMVQT> values(4);
  for (auto& value : values) value.vDataValue = LongValue(1);
  values[1].bQualitySpecified = TRUE;
  values[2].bTimeStampSpecified = TRUE;
  // The device would fail value 5, but this entry goes to the unknown handle, so the handle's
  // error is the one expected and the device sees a single write.
  values[3].vDataValue = LongValue(5);
  std::vector<OPCHANDLE> list{handles[0], handles[1], handles[2], 0xBAD};
  HRESULT* errors = nullptr;
  ASSERT_EQ(io->WriteVQT(4, list.data(), values.data(), &errors), S_FALSE);
  EXPECT_EQ(errors[0], S_OK);
  EXPECT_EQ(errors[1], OPC_E_NOTSUPPORTED);
  EXPECT_EQ(errors[2], OPC_E_NOTSUPPORTED);
  EXPECT_EQ(errors[3], OPC_E_INVALIDHANDLE);
  CoTaskMemFree(errors);
  // Reset so that the last check shows that a call with a count of zero hands back no array.
  errors = nullptr;
  EXPECT_EQ(tags.writes, 1);
  EXPECT_EQ(io->WriteVQT(0, list.data(), values.data(), &errors), E_INVALIDARG);
  EXPECT_EQ(errors, nullptr);
}

}  // namespace
}  // namespace nx::opc::testing
