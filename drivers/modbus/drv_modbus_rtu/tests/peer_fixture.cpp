/*
 * Runs the serial driver in a test host against real Modbus peers: a libmodbus slave on its own
 * thread, or a Python server in a child process. StartDriver sets up one channel with one device,
 * and Tag, Write and the run methods then drive it. The driver moves on only while the host is
 * advanced, whereas the peers run in real time, so every wait has a real-time limit. The serial
 * fixture joins the two sides through a pseudo-terminal pair, which must be up before the driver
 * starts.
 */
#include "drivers/modbus/drv_modbus_rtu/tests/peer_fixture.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>

#include "drivers/modbus/drv_modbus_rtu/tests/number_variant.h"
#include "platform/com/variant.h"
#include "platform/serial/port_names.h"

// Last: it defines TRUE and FALSE as macros.
#include <modbus.h>

// POSIX leaves this declaration to the program; it hands the test's own environment to the child
// process.
extern char** environ;

namespace modbus_rtu_peer {

using nx::driver_test::LogLine;
using nx::driver_test::TagReport;

LibmodbusSlave::LibmodbusSlave(const std::string& path)
    : m_ctx(modbus_new_rtu(path.c_str(), 9600, 'N', 8, 1)), m_map(modbus_mapping_new(200, 200, 200, 200)) {
  if (m_ctx == nullptr || m_map == nullptr) return;
  modbus_set_slave(m_ctx, kUnit);
  // Ends a wait for a request after 100 ms, so that Serve gets to look at m_stop; without it the
  // destructor could hang in join on a quiet line.
  modbus_set_indication_timeout(m_ctx, 0, 100000);
  if (modbus_connect(m_ctx) != 0) return;
  modbus_flush(m_ctx);
  m_thread = std::thread([this] { Serve(); });
}

LibmodbusSlave::~LibmodbusSlave() {
  m_stop = true;
  // The thread uses the context and the map, so it must have ended before either is freed.
  if (m_thread.joinable()) m_thread.join();
  if (m_ctx != nullptr) {
    modbus_close(m_ctx);
    modbus_free(m_ctx);
  }
  if (m_map != nullptr) modbus_mapping_free(m_map);
}

std::vector<SeenRequest> LibmodbusSlave::Requests() {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

void LibmodbusSlave::AnswerAfter(std::function<std::chrono::milliseconds(std::size_t request)> delay) {
  std::lock_guard lock(m_mutex);
  m_delay = std::move(delay);
}

void LibmodbusSlave::Serve() {
  std::uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
  const int head = modbus_get_header_length(m_ctx);
  while (!m_stop) {
    const int length = modbus_receive(m_ctx, request);
    // Negative means a time-out or a broken frame, and 0 a request for another unit; neither is
    // recorded or counted.
    if (length <= 0) continue;
    std::chrono::milliseconds delay{0};
    {
      std::lock_guard lock(m_mutex);
      // Function, address and one more field take five bytes after the header. A shorter request
      // is not recorded, but it is still counted and answered.
      if (length >= head + 5) {
        const std::uint8_t* pdu = request + head;
        m_requests.push_back({.function = pdu[0],
                              .address = static_cast<std::uint16_t>(pdu[1] << 8 | pdu[2]),
                              .field = static_cast<std::uint16_t>(pdu[3] << 8 | pdu[4])});
      }
      // Called under the lock, so the delay function must not call Requests or AnswerAfter. It
      // gets the count before the increment, so the first request is number 0.
      if (m_delay) delay = m_delay(m_received);
      ++m_received;
    }
    // Slept outside the lock, so that a test can read Requests meanwhile. The one thread receives
    // nothing during the delay.
    std::this_thread::sleep_for(delay);
    modbus_reply(m_ctx, request, length, m_map);
  }
}

PymodbusServer::PymodbusServer(const std::string& path) {
  const std::string script = NX_MODBUS_RTU_PYMODBUS_SERVER;
  // posix_spawn wants pointers to non-const characters but does not change them; the null ends the
  // list.
  char* const argv[] = {const_cast<char*>("/usr/bin/python3"), const_cast<char*>(script.c_str()),
                        const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) == 0) m_pid = pid;
}

PymodbusServer::~PymodbusServer() {
  // This also keeps kill from getting 0 or -1, which would signal a whole process group or every
  // process it may reach.
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  int status = 0;
  // Waits until the server is gone and reaps it, so it neither holds on to its port nor stays
  // behind as a zombie.
  waitpid(m_pid, &status, 0);
}

// Looks for the interpreter only, not for the Python package.
bool PymodbusServer::Available() { return access("/usr/bin/python3", X_OK) == 0; }

// Port parameters and device settings must be in place before StartChannel. A failed ASSERT leaves
// only this function, so the caller's test goes on unless it checks for the failure.
void PeerHostTest::StartDriver(const _tagCOMPARAMS& params, const std::function<void(FakeDevice&)>& configure) {
  m_host = std::make_unique<DriverHost>(NX_MODBUS_RTU_MODULE);
  ASSERT_TRUE(m_host->Start());
  m_channel = &m_host->AddChannel(u"Channel1");
  m_channel->SetCommParams(params);
  m_device = &m_channel->AddDevice(u"Device1", u"Modbus", kUnit);
  m_device->requestTimeoutMs = 500;
  m_device->attempts = 3;
  if (configure) configure(*m_device);
  m_host->StartChannel(*m_channel);
}

FakeTag& PeerHostTest::Tag(const WCHAR* address, DATATYPE type, bool scanned, int access) {
  FakeTag& tag = m_device->AddTag(address, address, type, 100);
  tag.readWrite = access;
  EXPECT_TRUE(m_host->AddTag(tag)) << std::string(address, address + std::u16string_view(address).size());
  if (scanned) m_host->StartScan(tag);
  return tag;
}

void PeerHostTest::ChangeSettings(const std::function<void(nx::modbus_rtu::ModbusDeviceSettings&)>& change) {
  auto* prop = dynamic_cast<nx::modbus_rtu::CModbusDeviceProp*>(m_device->CustomProp());
  ASSERT_NE(prop, nullptr) << "the driver made no settings object for the device";
  // Starts from the model's defaults and not from the device's present settings, so a second call
  // drops what the first one changed.
  nx::modbus_rtu::ModbusDeviceSettings settings = nx::modbus_rtu::DefaultSettings(nx::modbus_rtu::Model::Modbus);
  change(settings);
  ASSERT_TRUE(prop->Set(settings));
}

bool PeerHostTest::RunUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // The host moves by kPassMs on each pass however long the pass really takes, so host time and
    // real time can drift apart; RunInRealTimeUntil keeps them together.
    if (!m_host->Advance(kPassMs)) return false;
  }
  return true;
}

void PeerHostTest::RunFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) ASSERT_TRUE(m_host->Advance(kPassMs));
}

bool PeerHostTest::RunInRealTimeUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
  // Longer steps would count as a stalled timer.
  constexpr auto kMaxStep = std::chrono::milliseconds(90);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  auto last = std::chrono::steady_clock::now();
  while (!done()) {
    const auto now = std::chrono::steady_clock::now();
    if (now > deadline) return false;
    // After a pause of 250 ms the host advances by 90, and since `last` becomes `now`, the other
    // 160 are dropped, not made up later. A pass shorter than a millisecond advances by 0.
    const auto step = std::min(std::chrono::duration_cast<std::chrono::milliseconds>(now - last), kMaxStep);
    last = now;
    if (!m_host->Advance(static_cast<DWORD>(step.count()))) return false;
  }
  return true;
}

// The last good report wins, and a bad one after it does not clear the value; nothing is returned
// until the first good one.
std::optional<double> PeerHostTest::LastGood(const FakeTag& tag) {
  std::optional<double> value;
  for (const TagReport& report : tag.reports.Events()) {
    if (report.good) value = report.number;
  }
  return value;
}

bool PeerHostTest::Write(FakeTag& tag, VARTYPE type, double value) {
  VARIANT typed = modbus_rtu_test::NumberVariant(type, value);
  return m_host->Entry().WriteTag(&tag, &typed, 1) != 0;
}

bool PeerHostTest::WriteAndWait(FakeTag& tag, VARTYPE type, double value) {
  // Counted before the write, so a result that arrives during the call is not missed.
  const std::size_t before = tag.writes.Count();
  if (!Write(tag, type, value)) return false;
  if (!RunUntil([&] { return tag.writes.Count() > before; })) return false;
  return tag.writes.Events().back().result == 1;
}

std::size_t PeerHostTest::LogCount(const std::u16string& text) const {
  return m_host->Log().CountIf([&](const LogLine& line) { return line.text == text; });
}

void PeerHostTest::SeedReadValues(modbus_mapping_t& map) {
  map.tab_registers[0] = 0x1234;
  // -7.5f is 0xC0F00000, so register 2 gets 0x0000 and register 3 gets 0xC0F0.
  const auto floatBits = std::bit_cast<std::uint32_t>(-7.5f);
  map.tab_registers[2] = static_cast<std::uint16_t>(floatBits);  // first word low
  map.tab_registers[3] = static_cast<std::uint16_t>(floatBits >> 16);
  map.tab_input_registers[9] = 4321;
  map.tab_bits[3] = 1;
  map.tab_input_bits[4] = 1;
}

// Tag addresses count from 1 and the map's tables from 0: 400003 is register 2, 300010 input
// register 9 and 000004 coil 3, as SeedReadValues fills them.
void PeerHostTest::ExpectReadValues() {
  FakeTag& word = Tag(u"400001", DATATYPE_WORD);
  FakeTag& real = Tag(u"400003", DATATYPE_FLOAT);
  FakeTag& input = Tag(u"300010", DATATYPE_WORD, true, 0);
  FakeTag& coil = Tag(u"000004", DATATYPE_BOOLEAN);
  FakeTag& discrete = Tag(u"100005", DATATYPE_BOOLEAN, true, 0);
  ASSERT_TRUE(RunUntil(
      [&] { return LastGood(word) && LastGood(real) && LastGood(input) && LastGood(coil) && LastGood(discrete); }));
  EXPECT_EQ(LastGood(word), 0x1234);
  EXPECT_EQ(LastGood(real), -7.5);
  EXPECT_EQ(LastGood(input), 4321);
  EXPECT_NE(LastGood(coil), 0);
  EXPECT_NE(LastGood(discrete), 0);
}

void PeerHostTest::ExpectIllegalAddressDeactivatesTheTag(std::chrono::milliseconds settle) {
  // 405001 is register 5000, far beyond the 200 of the libmodbus slave.
  FakeTag& beyond = Tag(u"405001", DATATYPE_WORD);
  const std::u16string refused = u"Bad address in block [405001 to 405001] on device 'Channel1.Device1'";
  ASSERT_TRUE(RunUntil([&] { return LogCount(refused) > 0; }));
  // `settle` must span several of the tag's 100 ms scans, or the single log line would prove
  // nothing.
  RunFor(settle);
  EXPECT_EQ(LogCount(refused), 1u) << "the tag is not read again";
  EXPECT_FALSE(LastGood(beyond).has_value());
}

void ModbusRtuPeerTest::SetUp() {
  std::string why;
  // A skip returns from SetUp at once, but TearDown still runs.
  if (!m_socat.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
  nx::serial::SetPortPath(kPort, m_socat.PathA());
}

void ModbusRtuPeerTest::TearDown() {
  // The base teardown comes first, while kPort still leads to the pair.
  PeerHostTest::TearDown();
  nx::serial::SetPortPath(kPort, "");
}

void ModbusRtuPeerTest::StartSerialDriver() {
  _tagCOMPARAMS params;
  params.nPort = kPort;
  // Must match the speed and parity with which LibmodbusSlave opens its end.
  params.dwBaudRate = 9600;
  params.cParity = 'N';
  StartDriver(params);
}

}  // namespace modbus_rtu_peer
