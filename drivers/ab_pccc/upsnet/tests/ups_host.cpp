/*
 * Runs the driver module in a test host and lets tests drive and observe it. StartHost has to come
 * first, because devices are added to its channel and the scan, write and log helpers use its
 * host. What the driver does is recorded as tag reports, completed writes and log lines. Until
 * moves the driver's clock on and polls a condition over those records, and the other waiting
 * helpers are built on it.
 */
#include "drivers/ab_pccc/upsnet/tests/ups_host.h"

#include <cstdio>
#include <thread>

#include "common/xml/xml_file.h"
#include "platform/text/utf.h"

namespace nx::upsnet::testing {

using namespace std::chrono_literals;

void UpsHostTest::StartHost() {
  // The old host is destroyed before the new one is built, so the two do not overlap.
  host_.reset();
  host_ = std::make_unique<DriverHost>(NX_UPSNET_MODULE);
  ASSERT_TRUE(host_->Start());
  channel_ = &host_->AddChannel(u"Channel1");
  host_->StartChannel(*channel_);
}

FakeDevice* UpsHostTest::AddDevice(const WCHAR* name, const std::u16string& id, const std::u16string& settings) {
  FakeDevice* device = &channel_->AddDevice(name, u"Generic", 1);
  device->SetStringId(id.c_str());
  // With one attempt of 300 ms, an exchange without an answer ends well within the 5 s that Until
  // waits by default.
  device->requestTimeoutMs = 300;
  device->attempts = 1;
  // A failed ASSERT leaves only LoadSettings: the failure is recorded, yet the device is still
  // returned.
  LoadSettings(*device, settings);
  return device;
}

void UpsHostTest::LoadSettings(FakeDevice& device, const std::u16string& body) {
  CXmlFile xml;
  // The body may hold several sibling elements, so it gets one root that GetElement can find.
  ASSERT_TRUE(xml.OpenFragment((u"<Device>" + body + u"</Device>").c_str()));
  ASSERT_TRUE(device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
}

std::u16string UpsHostTest::Settings(std::uint16_t port, const std::u16string& protocol,
                                     const std::u16string& community, const std::u16string& more) {
  return u"<Communications><Port>" + nx::text::Utf8ToUtf16(std::to_string(port)) + u"</Port><Protocol>" + protocol +
         u"</Protocol></Communications><Community>" + community + u"</Community>" + more;
}

FakeTag& UpsHostTest::Scan(FakeDevice& device, const WCHAR* address, DATATYPE type, DWORD rateMs, bool start) {
  FakeTag& tag = device.AddTag(u"Tag", address, type, rateMs);
  tag.readWrite = 1;
  // EXPECT is used because gtest's ASSERT macros need a function that returns void.
  EXPECT_TRUE(host_->AddTag(tag)) << nx::text::Utf16ToUtf8(address);
  if (start) host_->StartScan(tag);
  return tag;
}

bool UpsHostTest::Until(const std::function<bool()>& done, std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  // The condition is tested before the deadline, so one that already holds returns true without
  // moving the clock. Each pass gives the driver 10 ms and sleeps as long for real, so sockets and
  // other threads can keep up. A condition that is never true makes this a plain delay.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    host_->Tick().Advance(10);
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

bool UpsHostTest::GotGood(const FakeTag& tag, std::chrono::milliseconds wait) {
  return Until([&] { return tag.reports.CountIf([](const TagReport& r) { return r.good; }) > 0; }, wait);
}

bool UpsHostTest::GotBad(const FakeTag& tag, std::chrono::milliseconds wait) {
  return Until([&] { return tag.reports.CountIf([](const TagReport& r) { return !r.good; }) > 0; }, wait);
}

// The tag must have at least one report, since back() on an empty container is undefined.
TagReport UpsHostTest::Last(const FakeTag& tag) { return tag.reports.Events().back(); }

std::optional<bool> UpsHostTest::Write(FakeTag& tag, const VARIANT& value, DWORD handle) {
  // An empty result means the write was not accepted or did not complete in time, as opposed to
  // completing with a failure.
  if (!host_->WriteValue(tag, value, handle) || !Until([&] { return tag.writes.Count() > 0; })) return std::nullopt;
  return tag.writes.Events().front().result != 0;
}

std::size_t UpsHostTest::LogCount(const std::u16string& text) {
  return host_->Log().CountIf([&](const LogLine& line) { return line.text == text; });
}

std::string UpsHostTest::LogText() {
  std::string text;
  for (const LogLine& line : host_->Log().Events()) text += nx::text::Utf16ToUtf8(line.text) + "\n";
  return text;
}

std::string UpsHostTest::SnmpTool(const std::string& arguments) {
  // The command goes through the shell, so callers quote their own values. Error output is
  // dropped, and a failed tool shows only as missing output.
  const std::string command = "SNMP_PERSISTENT_DIR=" + toolFolder_.Os("").string() +
                              " SNMPCONFPATH=" + toolFolder_.Os("").string() + " " + arguments + " 2>/dev/null";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // pclose waits for the tool to exit, so a trap command has finished when this returns.
    pclose(pipe);
  }
  while (!output.empty() && (output.back() == '\n' || output.back() == '"')) output.pop_back();
  // The loop above took newlines and quotes off the end, so a printed "ok" with its newline comes
  // out as ok.
  if (!output.empty() && output.front() == '"') output.erase(0, 1);
  return output;
}

}  // namespace nx::upsnet::testing
