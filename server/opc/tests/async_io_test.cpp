// Asynchronous reads, writes, refreshes and cancels through IOPCAsyncIO2/IOPCAsyncIO3 and the
// OPC DA 1.0 IOPCAsyncIO streams, against devices that answer at once, refuse, or never answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "platform/com/bstr.h"
#include "platform/opc/da10_formats.h"
#include "platform/ui/clipboard_formats.h"
#include "server/opc/groups/opc_item.h"
#include "server/opc/server_state.h"
#include "server/opc/tests/group_clients.h"
#include "server/opc/tests/group_fixture.h"

namespace nx::opc::testing {
namespace {

// One completion a data callback received.
struct Completion {
  enum Kind { kRead, kRefresh, kWrite, kCancel } kind = kRead;
  DWORD transaction = 0;
  // The client's handle for the group, 0x77 in the tests that check it. It is not the server
  // handle kept in groupHandle, which RemoveGroup takes.
  OPCHANDLE group = 0;
  HRESULT masterQuality = S_OK;
  HRESULT masterError = S_OK;
  // The four lists run in parallel, one entry per item of the callback. A write leaves values and
  // qualities empty, and a cancel leaves all four empty.
  std::vector<OPCHANDLE> handles;
  std::vector<LONG> values;
  std::vector<WORD> qualities;
  std::vector<HRESULT> errors;
};

// Callbacks arrive on the queue's worker while the test thread waits, so the list is filled,
// counted and copied under one lock. A test first calls WaitFor and then inspects the copy that
// Completions returns, which later callbacks cannot change.
class CompletionRecorder final : public DataCallbackStub {
 public:
  // A refresh is told from an ordinary data change only by its transaction, so one started with
  // transaction 0 would be dropped here. The refresh tests therefore pass nonzero numbers.
  HRESULT OnDataChange(DWORD transaction, OPCHANDLE group, HRESULT quality, HRESULT error, DWORD count,
                       OPCHANDLE* handles, VARIANT* values, WORD* qualities, FILETIME*, HRESULT* errors) override {
    // Data changes of the update thread carry no transaction.
    if (transaction != 0)
      Record(Completion::kRefresh, transaction, group, quality, error, count, handles, values, qualities, errors);
    return S_OK;
  }
  HRESULT OnReadComplete(DWORD transaction, OPCHANDLE group, HRESULT quality, HRESULT error, DWORD count,
                         OPCHANDLE* handles, VARIANT* values, WORD* qualities, FILETIME*, HRESULT* errors) override {
    Record(Completion::kRead, transaction, group, quality, error, count, handles, values, qualities, errors);
    return S_OK;
  }
  HRESULT OnWriteComplete(DWORD transaction, OPCHANDLE group, HRESULT error, DWORD count, OPCHANDLE* handles,
                          HRESULT* errors) override {
    // A write completion has no values or qualities. The null arrays make Record skip both lists,
    // and S_OK fills the quality slot without meaning anything.
    Record(Completion::kWrite, transaction, group, S_OK, error, count, handles, nullptr, nullptr, errors);
    return S_OK;
  }
  HRESULT OnCancelComplete(DWORD transaction, OPCHANDLE group) override {
    Record(Completion::kCancel, transaction, group, S_OK, S_OK, 0, nullptr, nullptr, nullptr, nullptr);
    return S_OK;
  }

  // Waits up to 10 s for `count` completions in all.
  bool WaitFor(std::size_t count) {
    std::unique_lock lock(m_lock);
    // The predicate is tested before the first sleep, so completions that arrived before this call
    // count too. The result is false when the time runs out.
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_completions.size() >= count; });
  }
  std::vector<Completion> Completions() {
    std::lock_guard lock(m_lock);
    return m_completions;
  }

 private:
  void Record(Completion::Kind kind, DWORD transaction, OPCHANDLE group, HRESULT quality, HRESULT error, DWORD count,
              const OPCHANDLE* handles, const VARIANT* values, const WORD* qualities, const HRESULT* errors) {
    Completion c{kind, transaction, group, quality, error, {}, {}, {}, {}};
    for (DWORD i = 0; i < count; ++i) {
      c.handles.push_back(handles[i]);
      // A value that is not a VT_I4 is recorded as -1, so comparing values also checks that the
      // item was delivered as a long.
      if (values != nullptr) c.values.push_back(values[i].vt == VT_I4 ? values[i].lVal : -1);
      if (qualities != nullptr) c.qualities.push_back(qualities[i]);
      c.errors.push_back(errors[i]);
    }
    // The hook runs before the lock is taken and before the completion is listed. It can therefore
    // call back into the server or the recorder without blocking on m_lock, and WaitFor does not
    // count a completion until its hook has returned. A hook that waited for its own completion
    // would run into the timeout.
    if (onRecord) onRecord(c);
    std::lock_guard lock(m_lock);
    m_completions.push_back(std::move(c));
    m_changed.notify_all();
  }

 public:
  // Runs inside the completion, on the queue's worker.
  std::function<void(const Completion&)> onRecord;

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<Completion> m_completions;
};

class AsyncIoTest : public GroupTest {
 protected:
  AsyncIoTest() { SetUpdateClockForTest(&clock); }
  // The COM references are dropped here, in the body, because the recorder, sink and clock are
  // members of this class and would otherwise be destroyed before the server reference held by the
  // base. The da10 pointer of the derived fixture has already gone by then.
  ~AsyncIoTest() override {
    io.Reset();
    group.Reset();
    server.Reset();
  }

  // A group with the items "Tag0" .. "Tag{n-1}" (all active), advised to the recorder unless
  // `advise` is false.
  void Build(int n, bool advise = true) {
    tags.AddTags(u"Tag", n);
    group = AddGroup(u"G", 1000, TRUE, &groupHandle);
    const auto items = As<IOPCItemMgt>(group, IID_IOPCItemMgt);
    std::vector<std::u16string> ids;
    for (int i = 0; i < n; ++i) ids.push_back(ChangingTagDatabase::Name(u"Tag", i));
    if (n > 0) {
      ASSERT_EQ(AddItems(items.Get(), ids, handles), S_OK);
    }
    io = As<IOPCAsyncIO3>(group, IID_IOPCAsyncIO3);
    if (advise) AdviseCallback(group.Get(), &recorder);
  }
  // Wraps the raw call so that the error array is copied and then freed. When the call returns no
  // array, errorsOut is left empty, so a test may index it only after a result that comes with
  // item errors. The list is taken by value because the interface wants a pointer to non-const
  // handles.
  HRESULT Read(std::vector<OPCHANDLE> list, DWORD transaction, DWORD& cancelId, std::vector<HRESULT>& errorsOut) {
    HRESULT* errors = nullptr;
    const HRESULT result = io->Read(static_cast<DWORD>(list.size()), list.data(), transaction, &cancelId, &errors);
    errorsOut.clear();
    if (errors != nullptr) errorsOut.assign(errors, errors + list.size());
    CoTaskMemFree(errors);
    return result;
  }
  void SetActive(std::vector<OPCHANDLE> list, BOOL active) {
    HRESULT* errors = nullptr;
    const auto items = As<IOPCItemMgt>(group, IID_IOPCItemMgt);
    ASSERT_EQ(items->SetActiveState(static_cast<DWORD>(list.size()), list.data(), active, &errors), S_OK);
    CoTaskMemFree(errors);
  }

  ManualClock clock;
  CompletionRecorder recorder;
  StreamSink sink;
  com::ComPtr<IOPCGroupStateMgt2> group;
  // The server's handle for the group, filled by AddGroup and needed for RemoveGroup.
  OPCHANDLE groupHandle = 0;
  std::vector<OPCHANDLE> handles;
  com::ComPtr<IOPCAsyncIO3> io;
};

TEST_F(AsyncIoTest, ReadsCompleteInTheOrderTheyWereIssued) {
  Build(2);
  tags.AnswerReadsWith(7);
  DWORD first = 0, second = 0;
  std::vector<HRESULT> errors;
  ASSERT_EQ(Read(handles, 0x11, first, errors), S_OK);
  // This read asks only for the second item, so the two requests differ in size as well as in
  // transaction. Both are issued before anything is waited for.
  ASSERT_EQ(Read({handles[1]}, 0x22, second, errors), S_OK);
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  ASSERT_TRUE(recorder.WaitFor(2));
  const auto done = recorder.Completions();
  EXPECT_EQ(done[0].kind, Completion::kRead);
  EXPECT_EQ(done[0].transaction, 0x11u);
  EXPECT_EQ(done[0].group, 0x77u);
  // Client handles of Tag0 and Tag1, not the server handles that were passed to Read.
  EXPECT_EQ(done[0].handles, (std::vector<OPCHANDLE>{1, 2}));
  EXPECT_EQ(done[0].values, (std::vector<LONG>{7, 7}));
  EXPECT_EQ(done[0].masterQuality, S_OK);
  EXPECT_EQ(done[1].transaction, 0x22u);
}

// The second read is issued and cancelled while the worker is still inside the first completion.
// Its own completion cannot go out in that time although the device answers at once, so Cancel2
// still finds it running and transaction 2 ends as a cancel.
TEST_F(AsyncIoTest, AClientMayReadAgainFromInsideACompletion) {
  Build(1);
  tags.AnswerReadsWith(7);
  recorder.onRecord = [this](const Completion& c) {
    // The cancel of transaction 2 runs this hook again. Without the check it would issue another
    // read and cancel it, and so on without end.
    if (c.transaction != 1) return;
    DWORD id = 0;
    std::vector<HRESULT> errors;
    EXPECT_EQ(Read(handles, 2, id, errors), S_OK);
    EXPECT_EQ(io->Cancel2(id), S_OK);
  };
  DWORD id = 0;
  std::vector<HRESULT> errors;
  ASSERT_EQ(Read(handles, 1, id, errors), S_OK);
  ASSERT_TRUE(recorder.WaitFor(2));
  EXPECT_EQ(recorder.Completions()[1].kind, Completion::kCancel);
  EXPECT_EQ(recorder.Completions()[1].transaction, 2u);
}

TEST_F(AsyncIoTest, AClientMayLetItsGroupGoInsideACompletion) {
  Build(1);
  tags.AnswerReadsWith(7);
  // The group is still referenced by `group` and `io`, so an unforced removal reports it in use
  // and the object lives on until both are released in the hook.
  ASSERT_EQ(server->RemoveGroup(groupHandle, FALSE), OPC_S_INUSE);
  std::atomic<bool> released{false};
  recorder.onRecord = [&](const Completion&) {
    // These members belong to the test thread, which leaves them alone after issuing the read. The
    // last release thus happens on the worker, in the middle of a callback made for this very
    // group.
    io.Reset();
    group.Reset();  // the last reference
    released = true;
  };
  DWORD id = 0;
  std::vector<HRESULT> errors;
  ASSERT_EQ(Read(handles, 1, id, errors), S_OK);
  ASSERT_TRUE(recorder.WaitFor(1));
  // The item is detached only some time after the callback, so the count is polled, up to 1000
  // times with 2 ms between. WaitFor alone would not be enough.
  for (int i = 0; i < 1000 && (!released || tags.AttachedCount() != 0); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(tags.AttachedCount(), 0u) << "the group went with its last reference";
  com::ComPtr<IUnknown> found;
  EXPECT_EQ(server->GetGroupByName(u"G", IID_IUnknown, found.Receive()), E_INVALIDARG);
}

TEST_F(AsyncIoTest, ADeviceReadOfAnInactiveItemLeavesItInactive) {
  Build(1);
  SetActive(handles, FALSE);
  // The count is checked before and after the read, so an item that the device read switched on
  // and left on would show up at the end.
  ASSERT_EQ(tags.ActiveCount(), 0u);
  tags.AnswerReadsWith(5);
  DWORD id = 0;
  std::vector<HRESULT> errors;
  ASSERT_EQ(Read(handles, 1, id, errors), S_OK);
  ASSERT_TRUE(recorder.WaitFor(1));
  EXPECT_EQ(recorder.Completions()[0].values, std::vector<LONG>{5});
  EXPECT_EQ(tags.ActiveCount(), 0u);
}

TEST_F(AsyncIoTest, GroupsGoCleanlyWithRequestsPending) {
  // Build is not used here: the tags are added once and shared, while each round makes its own
  // group over them.
  tags.AddTags(u"Tag", 2);
  tags.onWrite = [](CItem*, const VARIANT&, DWORD, HRESULT&) { return true; };  // never completes
  for (int round = 0; round < 50; ++round) {
    OPCHANDLE serverHandle = 0;
    // A group removed while in use may linger until its threads let it go: each round has its own.
    const std::u16string name = ChangingTagDatabase::Name(u"Churn", round);
    // The two interface pointers live for one round. RemoveGroup thus runs while the group is in
    // use, and the last references go at the end of the round with a read and a write still
    // unanswered.
    auto items = AddGroup<IOPCItemMgt>(name.c_str(), 1000, TRUE, &serverHandle);
    std::vector<OPCHANDLE> list;
    ASSERT_EQ(AddItems(items.Get(), {u"Tag0", u"Tag1"}, list), S_OK);
    AdviseCallback(items.Get(), &recorder);
    const auto async = As<IOPCAsyncIO3>(items, IID_IOPCAsyncIO3);
    DWORD id = 0;
    HRESULT* errors = nullptr;
    ASSERT_EQ(async->Read(2, list.data(), 1, &id, &errors), S_OK);  // the device never answers
    CoTaskMemFree(errors);
    std::vector<VARIANT> values{LongValue(1), LongValue(2)};
    ASSERT_EQ(async->Write(2, list.data(), values.data(), 2, &id, &errors), S_OK);
    CoTaskMemFree(errors);
    // Even rounds force the removal and odd rounds do not, so both paths are taken with requests
    // pending. The result differs between them and is not looked at.
    server->RemoveGroup(serverHandle, round % 2 == 0 ? TRUE : FALSE);
  }
  // The 50 rounds attached two items each, so up to 100 attachments have to drain before the count
  // reaches zero.
  for (int i = 0; i < 1000 && tags.AttachedCount() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(tags.AttachedCount(), 0u);
}

TEST_F(AsyncIoTest, TheCallAndItsCompletionAreTraced) {
  Build(1);
  tags.AnswerReadsWith(7);
  app.capturing = true;
  DWORD id = 0;
  std::vector<HRESULT> errors;
  ASSERT_EQ(Read(handles, 0x11, id, errors), S_OK);
  ASSERT_TRUE(recorder.WaitFor(1));
  app.capturing = false;
  // The completion's last line is traced once the client's callback has returned.
  const std::u16string lastLine = u"Call succeeded.  Client result = 0x00000000";
  // The recorder lists the completion from inside the client's callback, so WaitFor can return
  // before the line about the client's result exists. This loop gives it up to 200 waits of 10 ms.
  for (int wait = 0; wait < 200; ++wait) {
    const auto traced = app.TraceLines();
    if (std::find(traced.begin(), traced.end(), lastLine) != traced.end()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const auto lines = app.TraceLines();
  // Matches the end of a line, since titles may have text in front of them. The size test must
  // come first: for a line shorter than the title the subtraction would wrap around and compare
  // would throw.
  const auto titled = [&lines](const std::u16string& title) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::u16string& line) {
      return line.size() >= title.size() && line.compare(line.size() - title.size(), title.size(), title) == 0;
    });
  };
  // The call went through IOPCAsyncIO3, but Read is inherited from IOPCAsyncIO2 and is traced
  // under that name.
  EXPECT_TRUE(titled(u"IOPCAsyncIO2::Read ()"));
  EXPECT_TRUE(titled(u"IOPCDataCallback::OnReadComplete ()"));
  for (const std::u16string expected :
       {u"[in] TransactionID = 0x00000011", u"Initializing an AsyncIO2::Read transaction.",
        u"Function succeeded.  Result = 0x00000000", u"[out] Error [0] = 0x00000000", u"[in] Count = 1",
        u"[in] Value [0] = 7", u"Sending client OnReadComplete notification.",
        u"Call succeeded.  Client result = 0x00000000"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
        << std::string(expected.begin(), expected.end());
  }
}

TEST_F(AsyncIoTest, AnUncertainQualityMakesTheMasterQualityFalse) {
  Build(2);
  tags.AnswerReadsWith(7, 0x40);
  DWORD id = 0;
  std::vector<HRESULT> errors;
  ASSERT_EQ(Read(handles, 1, id, errors), S_OK);
  ASSERT_TRUE(recorder.WaitFor(1));
  // Master quality and master error are separate results: an item with uncertain quality turns the
  // first to S_FALSE, while the second stays S_OK because no item failed.
  EXPECT_EQ(recorder.Completions()[0].masterQuality, S_FALSE);
  EXPECT_EQ(recorder.Completions()[0].masterError, S_OK);
}

TEST_F(AsyncIoTest, AnUnknownHandleMakesNoDa20TransactionButADa30One) {
  Build(1);
  tags.AnswerReadsWith(3);
  // Starts at 99 so that the zero expected below proves the call wrote it.
  DWORD id = 99;
  std::vector<HRESULT> errors;
  ASSERT_EQ(Read({handles[0], 0xBAD}, 1, id, errors), S_FALSE);
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(errors[1], OPC_E_INVALIDHANDLE);

  // The bad handle now comes first, so its error is expected at index 0. The valid item behind it
  // must still be read and reported alone in the completion.
  std::vector<OPCHANDLE> list{0xBAD, handles[0]};
  std::vector<DWORD> ages{0, 0};
  HRESULT* out = nullptr;
  ASSERT_EQ(io->ReadMaxAge(2, list.data(), ages.data(), 2, &id, &out), S_FALSE);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(out[0], OPC_E_INVALIDHANDLE);
  CoTaskMemFree(out);
  ASSERT_TRUE(recorder.WaitFor(1));
  const auto done = recorder.Completions();
  // Had the DA 2.0 read made a transaction, its completion would have been issued ahead of this
  // one and the list would hold two.
  ASSERT_EQ(done.size(), 1u);  // the DA 2.0 read sent nothing
  EXPECT_EQ(done[0].transaction, 2u);
  EXPECT_EQ(done[0].values, std::vector<LONG>{3});
}

TEST_F(AsyncIoTest, DevicesThatNeverAnswerFailTogetherAfterTheWaitPeriod) {
  Build(2);
  module->DaSettings().SetSynchronousRequestsWaitPeriod(5000);
  const auto begin = std::chrono::steady_clock::now();
  DWORD id = 0;
  std::vector<HRESULT> errors;
  ASSERT_EQ(Read(handles, 5, id, errors), S_OK);
  ASSERT_TRUE(recorder.WaitFor(1));
  // Both items share one wait of 5 s. Waiting for each in turn would take 10 s and break the 9 s
  // limit.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(9));
  const Completion done = recorder.Completions()[0];
  EXPECT_EQ(done.errors, (std::vector<HRESULT>{E_FAIL, E_FAIL}));
  EXPECT_EQ(done.qualities, (std::vector<WORD>{kQualityBad, kQualityBad}));
  EXPECT_EQ(done.masterError, S_FALSE);
}

TEST_F(AsyncIoTest, WriteOutcomesArriveInTheCompletion) {
  Build(3);
  // With these arguments a write of 5 completes with E_FAIL and a write of 6 is refused by the tag
  // with OPC_E_BADRIGHTS. Other values succeed, so the three valid items end in three different
  // ways.
  tags.CompleteWrites(5, 6);
  std::vector<OPCHANDLE> list{handles[0], handles[1], handles[2], 0xBAD};
  std::vector<VARIANT> values{LongValue(1), LongValue(5), LongValue(6), LongValue(1)};
  DWORD id = 0;
  HRESULT* errors = nullptr;
  ASSERT_EQ(io->Write(4, list.data(), values.data(), 9, &id, &errors), S_FALSE);
  EXPECT_EQ(errors[2], S_OK);  // refused by its tag: the completion says so
  EXPECT_EQ(errors[3], OPC_E_INVALIDHANDLE);
  CoTaskMemFree(errors);
  ASSERT_TRUE(recorder.WaitFor(1));
  Completion done = recorder.Completions()[0];
  EXPECT_EQ(done.kind, Completion::kWrite);
  EXPECT_EQ(done.transaction, 9u);
  EXPECT_EQ(done.masterError, S_FALSE);
  // Four items were passed, but the bad handle was already answered in the call's own error array
  // and does not appear again in the completion.
  ASSERT_EQ(done.handles.size(), 3u);
  std::vector<HRESULT> byClient(3);
  // The test does not rely on the order of items in the completion. Each error is filed under its
  // client handle less one, so the error of client handle 3 lands at index 2.
  for (std::size_t i = 0; i < 3; ++i) byClient[done.handles[i] - 1] = done.errors[i];
  EXPECT_EQ(byClient, (std::vector<HRESULT>{S_OK, E_FAIL, OPC_E_BADRIGHTS}));
}

TEST_F(AsyncIoTest, WriteVqtRefusesQualitiesWithoutWaitingForThem) {
  Build(2);
  tags.CompleteWrites();
  std::vector<OPCITEMVQT> values(2);
  values[0].vDataValue = LongValue(1);
  values[1].vDataValue = LongValue(1);
  // Asking to set a quality makes this item fail in the call itself with OPC_E_NOTSUPPORTED. The
  // transaction then covers only the first item, whose flags are zero from the vector's
  // initialization.
  values[1].bQualitySpecified = TRUE;
  DWORD id = 0;
  HRESULT* errors = nullptr;
  ASSERT_EQ(io->WriteVQT(2, handles.data(), values.data(), 4, &id, &errors), S_FALSE);
  EXPECT_EQ(errors[1], OPC_E_NOTSUPPORTED);
  CoTaskMemFree(errors);
  ASSERT_TRUE(recorder.WaitFor(1));
  EXPECT_EQ(recorder.Completions()[0].handles, std::vector<OPCHANDLE>{1});
}

TEST_F(AsyncIoTest, RemovingTheGroupCancelsAWriteThatNeverCompletes) {
  Build(1);
  tags.onWrite = [](CItem*, const VARIANT&, DWORD, HRESULT&) { return true; };
  VARIANT value = LongValue(1);
  DWORD id = 0;
  HRESULT* errors = nullptr;
  ASSERT_EQ(io->Write(1, handles.data(), &value, 0x33, &id, &errors), S_OK);
  CoTaskMemFree(errors);
  // The unforced removal leaves the object alive through `group` and `io`, yet it already ends the
  // pending write: the client gets a cancel for 0x33 instead of a write completion.
  ASSERT_EQ(server->RemoveGroup(groupHandle, FALSE), OPC_S_INUSE);
  ASSERT_TRUE(recorder.WaitFor(1));
  const Completion done = recorder.Completions()[0];
  EXPECT_EQ(done.kind, Completion::kCancel);
  EXPECT_EQ(done.transaction, 0x33u);
}

TEST_F(AsyncIoTest, AWriteThatStopsAfterItsCompletionLeavesItsRequestToTheQueue) {
  Build(1);
  // The device answers at once and the queue completes the write; only then does the server
  // stop, before the call has gone over its last item.
  tags.onWrite = [this](CItem* item, const VARIANT&, DWORD transaction, HRESULT&) {
    item->OnWriteComplete(1, transaction);
    // Waiting here holds the Write call inside its first item until the worker has sent the
    // completion. That fixes the order the test needs: the transaction is finished before the
    // state changes and before the call resumes.
    EXPECT_TRUE(recorder.WaitFor(1));
    SetServerState(OPC_STATUS_SUSPENDED);
    return true;
  };
  // The invalid second handle gives the call one more item to go over after the server has been
  // suspended in the first.
  std::vector<OPCHANDLE> list{handles[0], 0xBAD};
  std::vector<VARIANT> values{LongValue(1), LongValue(2)};
  DWORD id = 0;
  HRESULT* errors = nullptr;
  // The call fails as a whole and hands out no error array, although its transaction has already
  // completed at the client.
  EXPECT_EQ(io->Write(2, list.data(), values.data(), 0x51, &id, &errors), E_FAIL);
  EXPECT_EQ(errors, nullptr);
  // The state outlives the failed call, so it is set back to running before the next writes.
  SetServerState(OPC_STATUS_RUNNING);

  // Two later transactions have a request each.
  tags.onWrite = [](CItem*, const VARIANT&, DWORD, HRESULT&) { return true; };  // never answered
  DWORD first = 0, second = 0;
  ASSERT_EQ(io->Write(1, handles.data(), values.data(), 0x52, &first, &errors), S_OK);
  CoTaskMemFree(errors);
  ASSERT_EQ(io->Write(1, handles.data(), values.data(), 0x53, &second, &errors), S_OK);
  CoTaskMemFree(errors);
  // If the stopped call had also given back the request that the queue had finished, the two later
  // writes could end up with the same one. Different cancel IDs, and a cancel for each, show that
  // they have not.
  EXPECT_NE(first, second);
  EXPECT_EQ(io->Cancel2(first), S_OK);
  EXPECT_EQ(io->Cancel2(second), S_OK);
  // Three in all: the write completion of 0x51 from the first part and the two cancels.
  ASSERT_TRUE(recorder.WaitFor(3));
  std::vector<DWORD> cancelled;
  for (const Completion& c : recorder.Completions()) {
    if (c.kind == Completion::kCancel) cancelled.push_back(c.transaction);
  }
  std::sort(cancelled.begin(), cancelled.end());
  EXPECT_EQ(cancelled, (std::vector<DWORD>{0x52, 0x53}));
}

TEST_F(AsyncIoTest, Cancel2CancelsOnlyARunningRequestAndCancelAcceptsAFinishedOne) {
  Build(1);
  const auto da10 = As<IOPCAsyncIO>(group, IID_IOPCAsyncIO);
  DWORD pending = 0;
  std::vector<HRESULT> errors;
  ASSERT_EQ(Read(handles, 0x44, pending, errors), S_OK);  // the device never answers
  EXPECT_EQ(io->Cancel2(pending), S_OK);
  ASSERT_TRUE(recorder.WaitFor(1));
  EXPECT_EQ(recorder.Completions()[0].kind, Completion::kCancel);
  EXPECT_EQ(recorder.Completions()[0].transaction, 0x44u);
  // The cancel completion has been received, so the request is no longer running. From here
  // Cancel2 refuses its ID while the DA 1.0 Cancel accepts it; an ID that was never given out
  // fails with both.
  EXPECT_EQ(io->Cancel2(pending), E_FAIL);
  EXPECT_EQ(da10->Cancel(pending), S_OK);
  EXPECT_EQ(io->Cancel2(0x12345), E_FAIL);
  EXPECT_EQ(da10->Cancel(0x12345), E_FAIL);
}

TEST_F(AsyncIoTest, RefreshesNeedAnActiveGroupWithActiveItems) {
  Build(2);
  DWORD id = 0;
  SetActive(handles, FALSE);
  EXPECT_EQ(io->Refresh2(OPC_DS_CACHE, 1, &id), E_FAIL);
  // The items are still inactive here, so the invalid source is reported ahead of the lack of
  // active items.
  EXPECT_EQ(io->Refresh2(static_cast<OPCDATASOURCE>(3), 1, &id), E_INVALIDARG);
  SetActive({handles[1]}, TRUE);
  tags.PublishLong(u"Tag1", 8);
  // Only Tag1 is active again, so the refresh carries its value 8 and nothing for Tag0.
  ASSERT_EQ(io->Refresh2(OPC_DS_CACHE, 0x55, &id), S_OK);
  ASSERT_TRUE(recorder.WaitFor(1));
  const Completion done = recorder.Completions()[0];
  EXPECT_EQ(done.kind, Completion::kRefresh);
  EXPECT_EQ(done.transaction, 0x55u);
  EXPECT_EQ(done.values, std::vector<LONG>{8});
  BOOL inactive = FALSE;
  DWORD revised = 0;
  // Only the active flag is passed. The null arguments leave the other settings as they are, and
  // Tag1 stays active, so the refusal that follows comes from the group alone.
  ASSERT_EQ(group->SetState(nullptr, &revised, &inactive, nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(io->Refresh2(OPC_DS_CACHE, 1, &id), E_FAIL);
}

TEST_F(AsyncIoTest, RefreshMaxAgeOfAnyAgeReadsNoDevice) {
  Build(1);
  tags.PublishLong(u"Tag0", 4);
  DWORD id = 0;
  // The largest maximum age accepts a cached value however old it is. The published 4 is
  // delivered, and the count of device reads stays at zero.
  ASSERT_EQ(io->RefreshMaxAge(0xFFFFFFFF, 0x66, &id), S_OK);
  ASSERT_TRUE(recorder.WaitFor(1));
  EXPECT_EQ(recorder.Completions()[0].values, std::vector<LONG>{4});
  EXPECT_EQ(tags.reads, 0);
}

TEST_F(AsyncIoTest, CallsNeedAnAdvisedCallback) {
  Build(1, false);
  // No callback is advised at this point, so the null pointer is rejected before the connection is
  // looked for.
  EXPECT_EQ(io->GetEnable(nullptr), E_INVALIDARG);
  BOOL enable = FALSE;
  EXPECT_EQ(io->GetEnable(&enable), CONNECT_E_NOCONNECTION);
  DWORD id = 0;
  std::vector<HRESULT> errors;
  EXPECT_EQ(Read(handles, 1, id, errors), CONNECT_E_NOCONNECTION);
  AdviseCallback(group.Get(), &recorder);
  ASSERT_EQ(io->SetEnable(FALSE), S_OK);
  ASSERT_EQ(io->GetEnable(&enable), S_OK);
  EXPECT_EQ(enable, FALSE);
}

// OPC DA 1.0: streams through the advise sinks of the group's IDataObject.
class AsyncDa10Test : public AsyncIoTest {
 protected:
  // Advises the sink for the stream format and returns the connection.
  DWORD AdviseStream(const char16_t* name) {
    // The registered clipboard format selects which kind of stream the sink gets. The connection
    // number that DAdvise returns, not the format, is what the DA 1.0 calls take. EXPECT is used
    // because ASSERT cannot appear in a function that returns a value.
    const auto data = As<IDataObject>(group, IID_IDataObject);
    FORMATETC format{static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name)), nullptr, DVASPECT_CONTENT, -1,
                     TYMED_HGLOBAL};
    DWORD connection = 0;
    EXPECT_EQ(data->DAdvise(&format, 0, &sink, &connection), S_OK);
    return connection;
  }
  // The stream whose transaction (at `field`: 12 in data streams, 8 in write streams) is `id`,
  // waiting up to 10 s for it.
  std::vector<std::uint8_t> StreamOf(DWORD id, std::size_t field = 12) {
    // Looks at the streams one by one in order of arrival and passes over those of other
    // transactions. When the sink's wait gives up, the result is an empty vector, which callers
    // have to check before indexing.
    for (std::size_t seen = 1; sink.WaitFor(seen); ++seen) {
      std::vector<std::uint8_t> stream = sink.Streams()[seen - 1];
      // The length is checked first because U32 does no bounds check: field 12 needs at least 16
      // bytes and field 8 at least 12.
      if (stream.size() >= field + 4 && U32(stream, field) == id) return stream;
    }
    return {};
  }
  static std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, &b[at], 4);
    return value;
  }
  void BuildDa10(int n) {
    // No data callback is advised, so completions can reach the test only as streams through the
    // sink.
    Build(n, false);
    da10 = As<IOPCAsyncIO>(group, IID_IOPCAsyncIO);
  }
  // A group with the one string item "Text".
  void BuildText() {
    tags.AddTag(u"Text", DATATYPE_STRING);
    BuildDa10(0);
    const auto items = As<IOPCItemMgt>(group, IID_IOPCItemMgt);
    ASSERT_EQ(AddItems(items.Get(), {u"Text"}, handles), S_OK);
  }
  void PublishText(const char16_t* chars) {
    VARIANT text{};
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(chars);
    tags.Publish(u"Text", text);
    // The string is allocated and freed here, once Publish has returned.
    VariantClear(&text);
  }

  com::ComPtr<IOPCAsyncIO> da10;
};

TEST_F(AsyncDa10Test, AReadStreamWithTimeStampsHasItsHeadersAtTheirOffsets) {
  BuildDa10(3);
  const DWORD connection = AdviseStream(kFormatDataTime);
  for (int i = 0; i < 3; ++i) tags.PublishLong(ChangingTagDatabase::Name(u"Tag", i), 10 + i);
  DWORD id = 0;
  HRESULT* errors = nullptr;
  ASSERT_EQ(da10->Read(connection, OPC_DS_CACHE, 3, handles.data(), &id, &errors), S_OK);
  CoTaskMemFree(errors);
  const auto b = StreamOf(id);
  // A 20-byte group header, three 20-byte item headers with time stamps and three 16-byte VARIANTs
  // make 128 bytes. The values begin at 80; for the third item the header is at 60, its value
  // offset at 64 reads 112, and the number itself is at 120.
  ASSERT_EQ(b.size(), 20u + 3 * 20 + 3 * 16);
  EXPECT_EQ(U32(b, 0), b.size());
  EXPECT_EQ(U32(b, 4), 3u);
  EXPECT_EQ(U32(b, 8), 0x77u);
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(U32(b, 20 + 20 * i), i + 1);        // client handle
    EXPECT_EQ(U32(b, 24 + 20 * i), 80 + 16 * i);  // value offset
    EXPECT_EQ(U32(b, 80 + 16 * i + 8), 10 + i);   // the VARIANT's data
  }
}

TEST_F(AsyncDa10Test, TheDataConnectionGetsAStreamWithoutTimeStampsAndStringsWithTheirLength) {
  BuildText();
  const DWORD connection = AdviseStream(kFormatData);
  PublishText(u"abc");
  DWORD id = 0;
  HRESULT* errors = nullptr;
  ASSERT_EQ(da10->Read(connection, OPC_DS_CACHE, 1, handles.data(), &id, &errors), S_OK);
  CoTaskMemFree(errors);
  const auto b = StreamOf(id);
  // The sum is 60 bytes: group header, one 12-byte item header without a time stamp, the VARIANT
  // at 32, the length at 48, three UTF-16 characters from 52 and the two-byte terminator at 58.
  // The length of 6 leaves the terminator out.
  ASSERT_EQ(b.size(), 20u + 12 + 16 + 4 + 6 + 2);
  EXPECT_EQ(U32(b, 24), 32u);  // value offset after one 12-byte header
  EXPECT_EQ(U32(b, 48), 6u);   // the string's byte length
  EXPECT_EQ(b[52], 'a');
  EXPECT_EQ(b[58], 0);
  EXPECT_EQ(b[59], 0);
}

TEST_F(AsyncDa10Test, AValueThatOutgrowsItsReservedSizeSendsNoStream) {
  BuildText();
  const DWORD connection = AdviseStream(kFormatDataTime);
  PublishText(u"a");
  std::thread device;
  // The short text is in the cache when Read sizes the stream. The device thread publishes the
  // 18-character text 50 ms later, so the value no longer fits when the completion is built.
  tags.onRead = [&](const std::u16string&) {  // answers after the call has reserved the stream
    device = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      PublishText(u"a much longer text");
    });
    return true;
  };
  DWORD grown = 0, cached = 0;
  HRESULT* errors = nullptr;
  ASSERT_EQ(da10->Read(connection, OPC_DS_DEVICE, 1, handles.data(), &grown, &errors), S_OK);
  CoTaskMemFree(errors);
  // Joining makes sure the long text is published before the cache read, which therefore reserves
  // enough room and does send its stream.
  device.join();
  ASSERT_EQ(da10->Read(connection, OPC_DS_CACHE, 1, handles.data(), &cached, &errors), S_OK);
  CoTaskMemFree(errors);
  ASSERT_FALSE(StreamOf(cached).empty());  // completions go out in order: the first one is done
  for (const auto& stream : sink.Streams()) EXPECT_NE(U32(stream, 12), grown);
  // The handler refers to locals of this test, so it is removed before they go out of scope.
  tags.onRead = nullptr;
}

TEST_F(AsyncDa10Test, ACacheRefreshOfAnItemThatWentInactiveSendsNoStream) {
  BuildDa10(1);
  const DWORD connection = AdviseStream(kFormatDataTime);
  DWORD refresh = 0, read = 0;
  // Not ready (no value yet) when the item goes inactive, which gives up the refresh.
  ASSERT_EQ(da10->Refresh(connection, OPC_DS_CACHE, &refresh), S_OK);
  SetActive(handles, FALSE);
  // A value arrives only after the refresh was given up, so it must not bring the refresh back.
  // The read that follows gives a stream to wait for, after which the absence of the refresh can
  // be checked.
  tags.PublishLong(u"Tag0", 1);
  HRESULT* errors = nullptr;
  ASSERT_EQ(da10->Read(connection, OPC_DS_CACHE, 1, handles.data(), &read, &errors), S_OK);
  CoTaskMemFree(errors);
  const auto b = StreamOf(read);
  ASSERT_FALSE(b.empty());
  // The item header starts at 20 with the client handle, then the value offset at 24 and the
  // quality at 28. The quality is a 16-bit word, so the mask drops the two bytes after it.
  EXPECT_EQ(U32(b, 28) & 0xFFFF, kQualityOutOfService);  // a read reports it out of service instead
  for (const auto& stream : sink.Streams()) EXPECT_NE(U32(stream, 12), refresh);
}

TEST_F(AsyncDa10Test, AWriteCompletesWithAWriteStream) {
  BuildDa10(2);
  tags.CompleteWrites(5);
  const DWORD connection = AdviseStream(kFormatWriteComplete);
  std::vector<VARIANT> values{LongValue(1), LongValue(5)};
  DWORD id = 0;
  HRESULT* errors = nullptr;
  // The call succeeds although the second write fails, since a device's failure is reported only
  // in the stream.
  ASSERT_EQ(da10->Write(connection, 2, handles.data(), values.data(), &id, &errors), S_OK);
  CoTaskMemFree(errors);
  const auto b = StreamOf(id, 8);
  // A write stream has a 16-byte header, with the item count at 0 and the transaction at 8,
  // followed by 8 bytes per item: client handle, then error. Two items make 32 bytes, with the
  // second pair at 24 and 28.
  ASSERT_EQ(b.size(), 16u + 2 * 8);
  EXPECT_EQ(U32(b, 0), 2u);
  EXPECT_EQ(U32(b, 16), 1u);
  EXPECT_EQ(U32(b, 20), static_cast<std::uint32_t>(S_OK));
  EXPECT_EQ(U32(b, 24), 2u);
  EXPECT_EQ(U32(b, 28), static_cast<std::uint32_t>(E_FAIL));
}

TEST_F(AsyncDa10Test, ACallWithoutItsConnectionIsRefused) {
  BuildDa10(1);
  DWORD id = 0;
  HRESULT* errors = nullptr;
  // A clipboard format is passed where the connection from DAdvise belongs. Nothing has been
  // advised, so neither this number nor the zero below names a connection.
  EXPECT_EQ(da10->Read(RegisterClipboardFormatW(kFormatData), OPC_DS_CACHE, 1, handles.data(), &id, &errors),
            CONNECT_E_NOCONNECTION);
  EXPECT_EQ(da10->Refresh(0, OPC_DS_CACHE, &id), CONNECT_E_NOCONNECTION);
}

}  // namespace
}  // namespace nx::opc::testing
