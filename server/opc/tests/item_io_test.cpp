// Reads and writes by item ID through IOPCItemIO: every read goes to the device, entries fail
// one by one, and writes reach the device converted to the item's type or are refused, and
// wait for their outcomes together for a bounded time.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "server/opc/groups/opc_item.h"
#include "server/opc/tests/group_fixture.h"

namespace nx::opc::testing {
namespace {

// The hooks of the tags play the device: onRead publishes a value, onWrite records what arrived
// and completes it. Tests replace a hook to simulate silence, refusal or failure.
class ItemIoTest : public GroupTest {
 protected:
  ItemIoTest() {
    tags.AddTag(u"Long", DATATYPE_LONG);
    tags.AddTag(u"Float", DATATYPE_FLOAT);
    tags.AddTag(u"Flag", DATATYPE_BOOLEAN);
    // Kept short, because a request the device never answers uses up the whole period.
    module->DaSettings().SetSynchronousRequestsWaitPeriod(100);
    io = As<IOPCItemIO>(server, IID_IOPCItemIO);
    // A device that answers reads with 7 and completes every write at once.
    tags.onRead = [this](const std::u16string& id) {
      tags.PublishLong(id, 7);
      return true;
    };
    tags.onWrite = [this](CItem* item, const VARIANT& value, DWORD handle, HRESULT&) {
      // VARIANT is a union, so boolVal is read only when the type says it is there.
      written.push_back({tags.IdOf(item), value.vt, value.vt == VT_BOOL ? value.boolVal : VARIANT_BOOL{0}});
      // Completes the write before the hook has returned, so the server must be ready for an
      // outcome that arrives during the write call itself.
      item->OnWriteComplete(1, handle);
      return true;
    };
  }

  struct Read {
    HRESULT call = E_FAIL;
    std::vector<LONG> values;
    std::vector<WORD> qualities;
    std::vector<HRESULT> errors;
  };
  // Reads the IDs in one call and copies the returned arrays into vectors, one entry per ID. A
  // refused call returns no arrays and leaves the vectors empty, so check call before indexing
  // them.
  Read ReadIds(std::vector<LPCWSTR> ids) {
    std::vector<DWORD> ages(ids.size(), 0xFFFFFFFF);
    VARIANT* values = nullptr;
    WORD* qualities = nullptr;
    FILETIME* times = nullptr;
    HRESULT* errors = nullptr;
    Read r;
    r.call = io->Read(static_cast<DWORD>(ids.size()), ids.data(), ages.data(), &values, &qualities, &times, &errors);
    if (values == nullptr) return r;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // A value that is not VT_I4 is recorded as -1, which keeps the positions in line with the
      // IDs.
      r.values.push_back(values[i].vt == VT_I4 ? values[i].lVal : -1);
      r.qualities.push_back(qualities[i]);
      r.errors.push_back(errors[i]);
      // Clears what the variant itself may own, which must happen before the array around it is
      // freed.
      VariantClear(&values[i]);
    }
    for (void* block : {static_cast<void*>(values), static_cast<void*>(qualities), static_cast<void*>(times),
                        static_cast<void*>(errors)})
      CoTaskMemFree(block);
    return r;
  }

  // Checks the result of the whole call here and returns the errors of the entries, or an empty
  // vector if the call gave none.
  std::vector<HRESULT> Write(std::vector<LPCWSTR> ids, std::vector<OPCITEMVQT> entries, HRESULT expected) {
    HRESULT* errors = nullptr;
    EXPECT_EQ(io->WriteVQT(static_cast<DWORD>(ids.size()), ids.data(), entries.data(), &errors), expected);
    std::vector<HRESULT> result;
    if (errors != nullptr) result.assign(errors, errors + ids.size());
    CoTaskMemFree(errors);
    return result;
  }
  // Zero initialisation leaves the quality and time flags off, so the entry is a plain value. For
  // a type other than the three below, such as VT_EMPTY, the number is ignored.
  static OPCITEMVQT Value(VARTYPE type, LONG number) {
    OPCITEMVQT entry{};
    entry.vDataValue.vt = type;
    if (type == VT_BOOL) entry.vDataValue.boolVal = static_cast<VARIANT_BOOL>(number);
    if (type == VT_I2) entry.vDataValue.iVal = static_cast<SHORT>(number);
    if (type == VT_I4) entry.vDataValue.lVal = number;
    return entry;
  }

  struct Written {
    std::u16string id;
    VARTYPE type;
    VARIANT_BOOL flag;
  };
  std::vector<Written> written;
  com::ComPtr<IOPCItemIO> io;
};

TEST_F(ItemIoTest, EveryReadGoesToTheDeviceAndEntriesFailOneByOne) {
  // One good ID among three bad ones: empty and null are both invalid IDs, while Missing is well
  // formed but unknown.
  const Read r = ReadIds({u"Long", u"", u"Missing", nullptr});
  ASSERT_EQ(r.call, S_FALSE);
  EXPECT_EQ(r.errors, (std::vector<HRESULT>{S_OK, OPC_E_INVALIDITEMID, OPC_E_UNKNOWNITEMID, OPC_E_INVALIDITEMID}));
  EXPECT_EQ(r.values[0], 7);
  EXPECT_EQ(r.qualities[0], kQualityGood);
  EXPECT_EQ(tags.reads, 1) << "a maximum age of 0xFFFFFFFF still reads the device";
  // The items made for the read are temporary and must be detached again when the call returns.
  EXPECT_EQ(tags.AttachedCount(), 0u);
  EXPECT_EQ(tags.ActiveCount(), 0u);
}

TEST_F(ItemIoTest, ADeviceThatDoesNotAnswerLeavesTheEntryBad) {
  tags.onRead = nullptr;
  const Read r = ReadIds({u"Long"});
  // The entry itself succeeds, so a client learns of the missing answer from the quality and not
  // from an error code.
  ASSERT_EQ(r.call, S_OK);
  EXPECT_EQ(r.qualities[0], kQualityBad);
}

TEST_F(ItemIoTest, ArgumentsAreChecked) {
  LPCWSTR id = u"Long";
  DWORD age = 0;
  VARIANT* values = nullptr;
  WORD* qualities = nullptr;
  FILETIME* times = nullptr;
  HRESULT* errors = nullptr;
  EXPECT_EQ(io->Read(0, &id, &age, &values, &qualities, &times, &errors), E_INVALIDARG);
  EXPECT_EQ(io->Read(1, &id, nullptr, &values, &qualities, &times, &errors), E_INVALIDARG);
  EXPECT_EQ(io->WriteVQT(1, &id, nullptr, &errors), E_INVALIDARG);
  // A refused call leaves the caller with no array to free.
  EXPECT_EQ(errors, nullptr);
}

TEST_F(ItemIoTest, WritesWithQualityOrTimeAreNotSupported) {
  OPCITEMVQT withQuality = Value(VT_I4, 5);
  withQuality.bQualitySpecified = TRUE;
  OPCITEMVQT withTime = Value(VT_I4, 5);
  withTime.bTimeStampSpecified = TRUE;
  EXPECT_EQ(
      Write({u"Long", u"Long", u"Long", u"", u"Missing"},
            {withQuality, withTime, Value(VT_I4, 5), Value(VT_I4, 5), Value(VT_I4, 5)}, S_FALSE),
      (std::vector<HRESULT>{OPC_E_NOTSUPPORTED, OPC_E_NOTSUPPORTED, S_OK, OPC_E_INVALIDITEMID, OPC_E_UNKNOWNITEMID}));
  // Two entries are refused for their flags and two for their IDs, and none of these reaches the
  // device.
  ASSERT_EQ(written.size(), 1u) << "only the plain value is written";
  EXPECT_EQ(written[0].type, VT_I4);
}

TEST_F(ItemIoTest, ValuesAreConvertedToTheItemsType) {
  EXPECT_EQ(Write({u"Flag", u"Float"}, {Value(VT_BOOL, 1), Value(VT_I2, 3)}, S_OK), (std::vector<HRESULT>{S_OK, S_OK}));
  ASSERT_EQ(written.size(), 2u);
  // The 1 that was sent is not the COM value for true. It arrives as VARIANT_TRUE, which is -1.
  EXPECT_EQ(written[0].flag, VARIANT_TRUE);
  EXPECT_EQ(written[1].type, VT_R4);
  module->ComplianceSettings().Set(ComplianceOption::kDataTypeHandling205A, true);
  // The empty value for Long is refused before it reaches the device, so the last recorded write
  // is the one to Float.
  EXPECT_EQ(Write({u"Long", u"Float"}, {Value(VT_EMPTY, 0), Value(VT_I2, 3)}, S_FALSE),
            (std::vector<HRESULT>{OPC_E_BADTYPE, S_OK}));
  EXPECT_EQ(written.back().type, VT_R4) << "through VT_R8";
}

TEST_F(ItemIoTest, AFailedOrRefusedWriteIsAnError) {
  // Two kinds of failure: returning false refuses the write at once with the error set here, while
  // an accepted write that completes with 0 is reported as E_FAIL.
  tags.onWrite = [this](CItem* item, const VARIANT&, DWORD handle, HRESULT& error) {
    if (tags.IdOf(item) == u"Float") {
      error = OPC_E_BADRIGHTS;
      return false;
    }
    item->OnWriteComplete(0, handle);  // the device answered with a failure
    return true;
  };
  EXPECT_EQ(Write({u"Long", u"Float"}, {Value(VT_I4, 1), Value(VT_I4, 1)}, S_FALSE),
            (std::vector<HRESULT>{E_FAIL, OPC_E_BADRIGHTS}));
  EXPECT_EQ(tags.AttachedCount(), 0u);
}

TEST_F(ItemIoTest, WritesThatAreNeverCompletedFailTogetherAfterTheWaitPeriod) {
  module->DaSettings().SetSynchronousRequestsWaitPeriod(1000);
  // Returns true for Float without ever completing it, so the server has accepted writes whose
  // outcome does not come.
  tags.onWrite = [this](CItem* item, const VARIANT&, DWORD handle, HRESULT&) {
    if (tags.IdOf(item) == u"Long") item->OnWriteComplete(1, handle);
    return true;
  };
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(Write({u"Float", u"Float", u"Long"}, {Value(VT_I4, 1), Value(VT_I4, 2), Value(VT_I4, 3)}, S_FALSE),
            (std::vector<HRESULT>{E_FAIL, E_FAIL, S_OK}));
  // Two writes never complete. Waiting for each in turn would take 2 x 1000 ms, so staying below
  // 1900 ms shows that they share one wait period.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(1900));
  EXPECT_EQ(tags.AttachedCount(), 0u);
}

}  // namespace
}  // namespace nx::opc::testing
