// The fixture of the recorder drivers' tests in the driver test host against a simulated
// recorder on loopback TCP (the DX's on port 34260, the MW100's on 34318): a channel with one device of the driver's
// model, its tags read and written, the lines the recorder got, and a tag generation asked for and waited for.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/kit/text/device_id.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_time_scan_test.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/yokogawa/tests/sim/mw_sim.h"
#include "drivers/yokogawa/tests/sim/recorder_sim.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::yokogawa::test {

inline constexpr std::uint16_t kRecorderPort = 34260;

template <class Sim, std::uint16_t Port>
class RecorderEngineTestOf : public driver_test::RealTimeScanTest {
 protected:
  RecorderEngineTestOf(const WCHAR* module, const WCHAR* model) : module_(module), model_(model) {}

  void SetUp() override {
    server_ = std::make_unique<sim::TcpServer>(simulator_, sim::TestLoopbackAddress(), Port);
    ASSERT_TRUE(server_->Listening());
  }

  // The host with the channel and its device, of the fixture's model unless another is given.
  void Open(const WCHAR* model = nullptr) {
    host_ = std::make_unique<driver_test::DriverHost>(module_);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    host_->StartChannel(*channel_);
    device_ = &channel_->AddDevice(u"Recorder1", model != nullptr ? model : model_, 0);
    device_->SetStringId(kit::FormatIpv4(sim::TestLoopbackAddress()).c_str());
    device_->requestTimeoutMs = 300;
    device_->attempts = 2;
    device_->connectTimeoutS = 1;
  }

  // A read-only tag of the device, scanned.
  driver_test::FakeTag& Read(const WCHAR* address, DATATYPE type) {
    driver_test::FakeTag& tag = device_->AddTag(address, address, type, 100);
    tag.readWrite = 0;
    EXPECT_TRUE(host_->AddTag(tag)) << text::Utf16ToUtf8(address) << LogText();
    host_->StartScan(tag);
    return tag;
  }

  // A tag written, not scanned.
  driver_test::FakeTag& Writable(const WCHAR* address, DATATYPE type) {
    driver_test::FakeTag& tag = device_->AddTag(address, address, type, 100);
    EXPECT_TRUE(host_->AddTag(tag)) << text::Utf16ToUtf8(address) << LogText();
    return tag;
  }

  std::optional<bool> WriteDouble(driver_test::FakeTag& tag, double number) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R8;
    value.dblVal = number;
    return Write(tag, value);
  }

  std::string LogText() const {
    std::string text;
    for (const driver_test::LogLine& line : host_->Log().Events()) text += "\n" + text::Utf16ToUtf8(line.text);
    return text;
  }

  // The requests the recorder got, each a line without its CR LF.
  std::vector<std::string> Requests() const {
    std::vector<std::string> lines;
    for (const sim::Bytes& request : simulator_.Record().BytesOf(sim::Direction::ToDevice)) {
      std::string line(request.begin(), request.end());
      if (line.size() >= 2) line.resize(line.size() - 2);
      lines.push_back(line);
    }
    return lines;
  }
  std::size_t CountRequests(std::string_view line) const {
    const std::vector<std::string> requests = Requests();
    return static_cast<std::size_t>(std::count(requests.begin(), requests.end(), line));
  }

  // The server's ask for the device's tags, and what it got (nothing within 10 s: none).
  driver_test::GeneratedTags Generate() {
    const std::size_t before = channel_->generatedTags.Count();
    host_->Entry().AutoGenerateTagDatabase(channel_, device_);
    EXPECT_TRUE(Until([&] { return channel_->generatedTags.Count() > before; }, std::chrono::seconds(10)))
        << simulator_.Record().Dump();
    if (channel_->generatedTags.Count() <= before) return {};
    return channel_->generatedTags.Events().back();
  }
  // The shared fault cases on a value tag whose channel 1 the runs set and a tag of the channel
  // that counts the recorder's data requests.
  void RunFaultCases(driver_test::FakeTag& value, driver_test::FakeTag& counter,
                     const std::vector<sim::FaultCase>& cases) {
    sim::RunFaultCases(
        {.simulator = simulator_,
         .value = value,
         .counter = counter,
         .setValue = [&](std::uint16_t v) { SetFaultValue(static_cast<std::int16_t>(v & 0x3FFF)); },
         .run = [&](const std::function<bool()>& done, std::chrono::milliseconds limit) { return Until(done, limit); }},
        cases);
  }

  // Channel 1's value of a fault case.
  virtual void SetFaultValue(std::int16_t value) { recorder_.SetChannel(1, value, 0, {}); }

  // The fault cases of a recorder on its socket: silence, late, split, byte by byte, garbled,
  // noise, a hang-up mid-reply, a data count past the reply, an error reply, refused log-ins, a
  // connect refused and a connection closed at once.
  static std::vector<sim::FaultCase> RecorderFaultCases() {
    using sim::FaultKind;
    return {
        {.name = "silence", .faults = {{.kind = FaultKind::Silent}}},
        {.name = "late within the time-out", .faults = {{.kind = FaultKind::Late, .ms = 100}}},
        {.name = "late past the time-out", .faults = {{.kind = FaultKind::Late, .ms = 500}}},
        {.name = "split", .faults = {{.kind = FaultKind::Split, .ms = 30}}},
        {.name = "byte by byte", .faults = {{.kind = FaultKind::ByteByByte, .ms = 2}}},
        {.name = "a garbled head", .faults = {{.kind = FaultKind::Garble, .at = 1, .value = 'X'}}},
        {.name = "noise before", .faults = {{.kind = FaultKind::NoiseBefore}}},
        {.name = "hung up mid-reply", .faults = {{.kind = FaultKind::HangUp}}},
        {.name = "a count past the data",
         .faults = {{.kind = FaultKind::OwnFault, .value = 40, .custom = sim::RecorderSim::kBadLength}}},
        {.name = "an error reply", .faults = {{.kind = FaultKind::OwnFault, .custom = 112}}},
        {.name = "log-in refused", .faults = {{.kind = FaultKind::OwnFault, .custom = 403}}},
        {.name = "no more logins", .faults = {{.kind = FaultKind::OwnFault, .custom = 404}}},
        {.name = "refused", .faults = {}, .connect = sim::ConnectFault::Refuse},
        {.name = "closed at once", .faults = {}, .connect = sim::ConnectFault::CloseAtOnce},
    };
  }

  // The generated addresses the driver refuses on the device.
  std::vector<std::u16string> Refused(const driver_test::GeneratedTags& tags) {
    std::vector<std::u16string> refused;
    for (const std::u16string& text : tags.addresses) {
      CString address(text.c_str());
      int type = DATATYPE_DEFAULT;
      int access = -1;
      if (host_->Entry().IsAddressValid(device_, address, type, access, false, false) != 0) refused.push_back(text);
    }
    return refused;
  }

  static bool Holds(const std::vector<std::u16string>& list, std::u16string_view item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }

  const WCHAR* module_;
  const WCHAR* model_;
  driver_test::TestRegistry registry_;
  Sim recorder_;
  sim::Simulator simulator_{recorder_};
  std::unique_ptr<sim::TcpServer> server_;
};

class RecorderEngineTest : public RecorderEngineTestOf<sim::RecorderSim, kRecorderPort> {
 protected:
  using RecorderEngineTestOf::RecorderEngineTestOf;
};

inline constexpr std::uint16_t kMwPort = 34318;
class MwEngineTestBase : public RecorderEngineTestOf<sim::MwSim, kMwPort> {
 protected:
  using RecorderEngineTestOf::RecorderEngineTestOf;
};

}  // namespace nx::yokogawa::test
