// The parts of the ports that need no peer: line setup from a channel's parameters, names,
// addresses, the transmit buffer, the I/O thread's stops and the socket wrapper's binding.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "drivers/vallib_3/ports/delivery_gauge.h"
#include "drivers/vallib_3/ports/encapsulation_target.h"
#include "drivers/vallib_3/ports/io_thread.h"
#include "drivers/vallib_3/ports/line_errors.h"
#include "drivers/vallib_3/ports/port_resources.h"
#include "drivers/vallib_3/ports/serial_setup.h"
#include "drivers/vallib_3/ports/socket_api.h"
#include "drivers/vallib_3/ports/tests/port_test_support.h"
#include "drivers/vallib_3/ports/transmit_buffer.h"

namespace port_tests {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using nx::serial::Parity;
using nx::serial::StopBits;

// Each flow mode fixes only how DTR and RTS are driven. kFlowRtsManual expects the same setup as
// kFlowNone, so the two cannot be told apart from the line setup alone, and kFlowRtsAlways raises
// DTR along with RTS.
TEST(SerialSetup, FlowControlDecidesHowDtrAndRtsAreDriven) {
  struct Case {
    DWORD flow;
    LineControl dtr;
    LineControl rts;
  };
  const Case cases[] = {
      {kFlowNone, LineControl::Disabled, LineControl::Disabled},
      {kFlowDtr, LineControl::Enabled, LineControl::Disabled},
      {kFlowRts, LineControl::Disabled, LineControl::Toggle},
      {kFlowRtsDtr, LineControl::Enabled, LineControl::Toggle},
      {kFlowRtsAlways, LineControl::Enabled, LineControl::Enabled},
      {kFlowRtsManual, LineControl::Disabled, LineControl::Disabled},
  };
  for (const Case& c : cases) {
    _tagCOMPARAMS params;
    params.dwFlowControl = c.flow;
    const SerialLineSetup setup = LineSetupOf(params);
    EXPECT_EQ(setup.dtr, c.dtr) << c.flow;
    EXPECT_EQ(setup.rts, c.rts) << c.flow;
    // No mode may switch on the line's own handshake or XON/XOFF, not even those that toggle RTS.
    EXPECT_FALSE(setup.settings.hardwareFlowControl || setup.settings.xonXoff) << c.flow;
  }
}

TEST(SerialSetup, ParityLettersAndStopBits) {
  struct Case {
    char letter;
    Parity parity;
    char normalized;
  };
  // Letters other than n and o give even parity, so 'M' does not mean mark parity here. Only the
  // letters n, o and e are brought to upper case; 'x' passes through normalizing unchanged.
  const Case cases[] = {{'n', Parity::None, 'N'}, {'N', Parity::None, 'N'}, {'o', Parity::Odd, 'O'},
                        {'e', Parity::Even, 'E'}, {'x', Parity::Even, 'x'}, {'M', Parity::Even, 'M'}};
  for (const Case& c : cases) {
    _tagCOMPARAMS params;
    params.cParity = c.letter;
    EXPECT_EQ(LineSetupOf(params).settings.parity, c.parity) << c.letter;
    EXPECT_EQ(NormalizedParams(params).cParity, c.normalized) << c.letter;
  }
  _tagCOMPARAMS params;
  params.dwBaudRate = 19200;
  params.nDataBits = 7;
  EXPECT_EQ(LineSetupOf(params).settings.baudRate, 19200u);
  EXPECT_EQ(LineSetupOf(params).settings.dataBits, 7);
  // One stop bit is the only count that gives StopBits::One; 2 and the out-of-range 3 both give
  // two.
  for (const std::int8_t stopBits : {1, 2, 3}) {
    params.nStopBits = stopBits;
    EXPECT_EQ(LineSetupOf(params).settings.stopBits, stopBits == 1 ? StopBits::One : StopBits::Two);
  }
}

TEST(SerialSetup, PortNamesAndCharacterTimes) {
  EXPECT_EQ(ComDeviceName(3), "COM3");
  EXPECT_EQ(ComDeviceName(9), "COM9");
  // Windows resolves only COM1 to COM9 as plain names, so from 10 on the name needs the device
  // prefix.
  EXPECT_EQ(ComDeviceName(12), "\\\\.\\COM12");

  // Data bits, a start bit, a parity bit and a second stop bit count.
  _tagCOMPARAMS params;  // 9600 8N1
  // 8 data bits and the start bit make 9 bits, or 0.9375 ms; the first stop bit is left out of the
  // sum.
  EXPECT_DOUBLE_EQ(CharTimeMs(params), 9 * 1000.0 / 9600);
  params.cParity = 'e';
  params.nStopBits = 2;
  params.dwBaudRate = 1200;
  // 8 data bits, start, parity and the second stop bit make 11 bits, about 9.17 ms at 1200 baud.
  EXPECT_DOUBLE_EQ(CharTimeMs(params), 11 * 1000.0 / 1200);
  params.dwBaudRate = 0;
  // A speed of 0 would divide by zero, so the result falls back to 1 ms.
  EXPECT_DOUBLE_EQ(CharTimeMs(params), 1.0);
}

TEST(SerialSetup, BreaksLastWholeTensOfMillisecondsAndAtLeastTen) {
  struct Case {
    double charTimeMs;
    DWORD characters;
    DWORD want;
  };
  // The product of character time and count is rounded up to the next ten: 1.0 ms times 21 gives
  // 21, so 30. The largest count must end at the cap and not wrap round to a short break.
  const Case cases[] = {
      {9 * 1000.0 / 9600, 10, 10},    // 9.4 ms
      {9 * 1000.0 / 9600, 0, 10},     // nothing asked still breaks
      {11 * 1000.0 / 1200, 10, 100},  // 91.7 ms
      {1.0, 20, 20},                  // whole tens stay
      {1.0, 21, 30},
      {1.0, 0xFFFFFFFFu, nx::serial::SerialPort::kLongestBreakMs},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BreakLengthMs(c.charTimeMs, c.characters), c.want) << c.charTimeMs << " " << c.characters;
}

TEST(LineErrors, FlagsShowEachErrorInItsPosition) {
  using nx::serial::LineErrors;
  struct Case {
    LineErrors errors;
    const char16_t* want;
  };
  // The order of the fields is not the order of the letters: the fourth field shows as P at index
  // 5, the fifth as O at index 3 and the sixth as R at index 4. A count above 1 still gives one
  // letter, and indexes 2 and 6 stay '*' in all these cases.
  const Case cases[] = {
      {LineErrors{}, u"*******"},
      {LineErrors{true, 1, 0, 0, 0, 0}, u"B******"},
      {LineErrors{true, 0, 2, 0, 0, 0}, u"*F*****"},
      {LineErrors{true, 0, 0, 0, 3, 0}, u"***O***"},
      {LineErrors{true, 0, 0, 0, 0, 4}, u"****R**"},
      {LineErrors{true, 0, 0, 5, 0, 0}, u"*****P*"},
      {LineErrors{true, 1, 1, 1, 1, 1}, u"BF*ORP*"},
  };
  for (const Case& c : cases) EXPECT_EQ(LineErrorFlags(c.errors), c.want);
}

TEST(LineErrors, ReportsWhenAskedAndPurgesOnlyWhereTheCallerWantsIt) {
  using nx::serial::LineErrors;
  const LineErrors framing{true, 0, 1, 0, 0, 0};
  struct Case {
    const char* name;
    LineErrors errors;
    bool reportErrors;
    bool purgeOnError;
    bool report;
    bool purge;
  };
  // Reporting and purging are decided apart from each other, but both need an error to be present.
  // Turning reports off must therefore not keep a faulty read from being purged.
  const Case cases[] = {
      {"no errors", LineErrors{}, true, true, false, false},
      {"a line that counts none", LineErrors{false}, true, true, false, false},
      {"read, reporting", framing, true, true, true, true},
      {"read, reports off: purged silently", framing, false, true, false, true},
      {"read, error packets accepted", framing, true, false, true, false},
      {"write", framing, true, false, true, false},
  };
  for (const Case& c : cases) {
    const LineErrorStep step = PlanLineErrorStep(c.errors, c.reportErrors, c.purgeOnError);
    EXPECT_EQ(step.report, c.report) << c.name;
    EXPECT_EQ(step.purge, c.purge) << c.name;
    // The flag text is filled in only when a report is due, so a silent purge leaves it empty.
    EXPECT_EQ(step.flags, c.report ? u"*F*****" : u"") << c.name;
  }
}

TEST(EncapsulationTarget, AddressTextsAreReadByteByByte) {
  struct Case {
    const char16_t* text;
    DWORD address;
  };
  // The first number lands in the top byte and each keeps its low eight bits: 300 is 0x12C and is
  // stored as 0x2C, 999 is 0x3E7 and is stored as 0xE7. Any other character separates numbers, an
  // empty place counts as 0, and whatever follows the fourth number is ignored. The all-ones
  // address reads as kNoAddress.
  const Case cases[] = {{u"192.168.1.300", 0xC0A8012C},
                        {u"10.0.0.1", 0x0A000001},
                        {u"1.2.3.4.5", 0x01020304},
                        {u"255.255.255.255", kNoAddress},
                        {u"", 0},
                        {u"1 2-3x4", 0x01020304},
                        {u"999", 0xE7000000},
                        {u"1..2", 0x01000200}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ParseDottedAddress(cases[i].text), cases[i].address) << i;
  }
}

TEST(TransmitBuffer, HoldsOneFrameOfAtMost1024Bytes) {
  CTransmitBuffer buffer;
  const Bytes large(1025, 1);
  CTestDevice device(u"127.0.0.1", 1, ETHERNET_PROTOCOL_TCPIP);
  EXPECT_FALSE(buffer.Put(large.data(), 1025, &device));
  // A refused frame must leave no trace, so its device is not remembered either.
  EXPECT_EQ(buffer.LastDevice(), nullptr);
  EXPECT_TRUE(buffer.Put(large.data(), 1024, &device));
  EXPECT_FALSE(buffer.Put(large.data(), 1, nullptr)) << "a waiting frame blocks the next";
  Bytes frame;
  ASSERT_TRUE(buffer.Peek(frame));
  EXPECT_EQ(frame.size(), 1024u);
  // Peek hands out the frame and Drop then releases the buffer, which lets a sender look at the
  // frame first and give it up only when done.
  buffer.Drop();
  EXPECT_FALSE(buffer.IsWaiting());
  EXPECT_EQ(buffer.LastDevice(), &device) << "the device stays named after the frame is out";
}

TEST(DeliverReceived, AnExceptionFromTheDriverEndsTheBatch) {
  CTestChannel channel(u"Channel1");
  CTestPortSite site(channel, 0);
  // The site records a byte before it calls this hook, so 'C' is still in the list although the
  // hook throws on it; 'D' and 'E' are never handed over.
  site.onByte = [](BYTE byte, DWORD) {
    if (byte == 'C') throw std::runtime_error("driver fault");
  };
  CSocketApi sockets;
  CDeliveryGauge deliveries;
  CIoThread thread(&deliveries);
  PortResources port{site, sockets, deliveries, thread};
  const Bytes batch = BytesOf("ABCDE");
  DeliverReceived(port, batch.data(), static_cast<DWORD>(batch.size()));
  EXPECT_EQ(TextOf(BytesOf(site.received.Events())), "ABC");
  ASSERT_EQ(channel.receivedFrames.Count(), 1u);
  // The diagnostic hook gets the whole batch as it came from the line, however far the driver got
  // with it.
  EXPECT_EQ(channel.receivedFrames.Events()[0], batch);
  // The gauge must be left on the exception path too, or a later stop would take the thread for
  // one stuck in the driver.
  EXPECT_FALSE(deliveries.BusyFor(0ms));
}

TEST(IoThread, SleepsEndAtOnceWhenAskedToStopOrWoken) {
  CIoThread thread;
  std::atomic<int> wakeUps{0};
  // Sleep answers true when woken and false when asked to stop, so the loop counts wake-ups and
  // ends by itself. Its 10 s are far above the 1 s allowed for the stop below, so a sleep that
  // merely ran out would fail the test.
  ASSERT_TRUE(thread.Start([&](CIoThread::Run& run) {
    while (run.Sleep(10s)) ++wakeUps;
  }));
  EXPECT_TRUE(thread.IsRunning());
  thread.Notify();
  ASSERT_TRUE(WaitUntil([&] { return wakeUps == 1; }));
  const auto start = Clock::now();
  EXPECT_TRUE(thread.Stop(CIoThread::kNoLimit));
  EXPECT_LT(Clock::now() - start, 1s);
  EXPECT_FALSE(thread.IsRunning());
}

// A run inside the driver's hook may wait for a lock its stopper holds: the stop gives up
// after a grace period, and the run is waited for later.
TEST(IoThread, AStopDoesNotWaitForARunStuckInTheDriver) {
  CDeliveryGauge deliveries;
  std::mutex tableLock;
  std::unique_lock held(tableLock);  // the stopper holds the lock the driver's hook needs
  std::atomic<bool> delivered{false};
  {
    // The thread sits in an inner scope so that its destructor runs while the gauge and the mutex
    // its run uses still exist.
    CIoThread thread(&deliveries);
    ASSERT_TRUE(thread.Start([&](CIoThread::Run&) {
      deliveries.Run([&] {
        std::lock_guard lock(tableLock);
        delivered = true;
      });
    }));
    // The stop has to find the run already inside the gauge; asked earlier, it could meet a run
    // that has not yet reached the lock.
    ASSERT_TRUE(WaitUntil([&] { return deliveries.BusyFor(0ms); }));
    const auto start = Clock::now();
    EXPECT_FALSE(thread.Stop(CIoThread::kNoLimit));
    const auto waited = Clock::now() - start;
    // The grace counts from when the run got stuck, which may already lie behind the stop.
    EXPECT_LT(waited, 2s);
    // This must come before the scope ends: the destructor waits for the run, and the run waits
    // for this lock, so holding on to it would deadlock.
    held.unlock();
  }  // the destructor waits for the run
  EXPECT_TRUE(delivered);
}

TEST(IoThread, ARunThatStopsItselfIsNotWaitedFor) {
  CIoThread thread;
  std::atomic<bool> stopped{false};
  ASSERT_TRUE(thread.Start([&](CIoThread::Run& run) {
    EXPECT_TRUE(thread.IsCurrent());
    // A thread cannot wait for its own end, so Stop returns false even with no limit, yet the
    // request to stop is already set when it returns.
    stopped = !thread.Stop(CIoThread::kNoLimit);
    EXPECT_TRUE(run.StopRequested());
  }));
  ASSERT_TRUE(WaitUntil([&] { return stopped.load(); }));
  EXPECT_FALSE(thread.IsCurrent());
  // The run may still be on its last statements at this point, so a thread that stopped itself has
  // to count as not running from the stop on.
  EXPECT_FALSE(thread.IsRunning());
}

TEST(SocketApi, BindsTheWrapperOfTheModulesFolderOnlyWithEveryRequiredExport) {
  CSocketApi complete;
  complete.Bind(ShimFolder());
  ASSERT_TRUE(complete.IsBound());
  // The swapped bytes show that the call got through to the wrapper: network order puts the high
  // byte first.
  EXPECT_EQ(complete.Htons(0x1234), 0x3412);
  char name[260] = {};
  winsock::WSADATA data;
  // Winsock has to be started before a host name can be asked for, and each successful start needs
  // its own clean-up.
  ASSERT_EQ(complete.WsaStartup(MAKEWORD(1, 1), &data), 0);
  EXPECT_EQ(complete.GetHostName(name, sizeof name), 0);
  EXPECT_EQ(complete.WsaCleanup(), 0);

  CSocketApi missing;
  missing.Bind(u"/nonexistent/");
  EXPECT_FALSE(missing.IsBound());

  // select is a required export: without it the whole binding is refused, not just the one call.
  CSocketApi withoutSelect;
  withoutSelect.Bind(ShimWithoutSelectFolder());
  EXPECT_FALSE(withoutSelect.IsBound());

  // The host name functions are optional. The wrapper stays bound without them, and the calls
  // answer with their usual failure values, -1 and null, instead of going through an empty
  // pointer.
  CSocketApi withoutHostNames;
  withoutHostNames.Bind(ShimWithoutHostNamesFolder());
  ASSERT_TRUE(withoutHostNames.IsBound());
  EXPECT_EQ(withoutHostNames.GetHostName(name, sizeof name), -1);
  EXPECT_EQ(withoutHostNames.GetHostByName("localhost"), nullptr);
}

}  // namespace
}  // namespace port_tests
