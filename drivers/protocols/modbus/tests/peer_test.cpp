// The library against libmodbus, a packaged third-party implementation of the protocol:
//  - over a pseudo-terminal, libmodbus's RTU client sends each kind of request: ours must be byte
//    for byte the same, and our server's answers must satisfy libmodbus;
//  - over loopback TCP, our requests go to libmodbus's server: our checks must accept its
//    replies (and name its exceptions), and the data must be the mapping's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <modbus.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "drivers/protocols/modbus/framing.h"
#include "drivers/protocols/modbus/gs_drive_frames.h"
#include "drivers/protocols/modbus/mbap_framing.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/protocols/modbus/server.h"
#include "drivers/protocols/modbus/tests/memory_map.h"
#include "drivers/protocols/modbus/tests/modbus_test_support.h"

namespace nx::modbus {
namespace {

using testing::Bytes;
using testing::Hex;
using testing::MemoryMap;
using testing::ToHex;

// Used in milliseconds by poll() and, divided by 1000, in whole seconds by libmodbus, so it should
// stay a multiple of 1000.
constexpr int kWaitMs = 2000;

// Owns one descriptor and closes it on destruction. Copying is deleted because two owners would
// close the same number twice; -1 means it holds none.
class Fd {
 public:
  explicit Fd(int fd = -1) : m_fd(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return m_fd; }
  void Close() {
    if (m_fd >= 0) close(m_fd);
    // Forgetting the number makes a second Close(), or the destructor after an explicit one, do
    // nothing.
    m_fd = -1;
  }

 private:
  int m_fd;
};

// Reads from `fd` into `assembler` until it reports a frame; empty after kWaitMs of silence.
template <typename Assembler>
Bytes ReadFrame(int fd, Assembler& assembler) {
  for (;;) {
    pollfd p = {.fd = fd, .events = POLLIN, .revents = 0};
    // The wait starts anew for each chunk, so kWaitMs limits the silence between bytes and not the
    // time for a whole frame.
    if (poll(&p, 1, kWaitMs) != 1) return {};
    std::uint8_t chunk[64];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) return {};
    for (ssize_t i = 0; i < n; ++i) {
      // Returning here drops whatever follows the frame in this chunk. That suits these tests,
      // where one side sends a single frame and then waits for the answer.
      if (assembler.Feed(chunk[i]) == FeedResult::FrameReady) {
        const auto frame = assembler.Frame();
        return Bytes(frame.begin(), frame.end());
      }
    }
  }
}

// write() may take only part of the bytes, so the loop goes on with the rest. The ASSERT needs a
// void function, and on failure it leaves only this one: the caller carries on and finds no reply.
void WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    ASSERT_GT(n, 0) << "write: " << errno;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
}

Bytes Wrap(const Framing& framing, const AduHeader& header, std::span<const std::uint8_t> pdu) {
  // The buffer starts at the largest ADU so that any framing fits, and is then cut to the length
  // wrap() returns.
  Bytes adu(kMaxAduLength);
  adu.resize(framing.wrap(header, pdu, adu));
  return adu;
}

// --- libmodbus's RTU client against our builders and our server -----------------------------

constexpr std::uint8_t kUnit = 0x11;

// libmodbus opens the slave end of a pseudo-terminal by name, as if it were a serial port, and the
// test answers on the master end. Each test makes its calls through Exchange(), which plays the
// server from map_.
class ModbusPeerRtu : public ::testing::Test {
 protected:
  void SetUp() override {
    int master = -1, slave = -1;
    char name[128];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0) << errno;
    master_ = std::make_unique<Fd>(master);
    Fd slaveEnd(slave);  // kept open until libmodbus has its own descriptor
    ctx_ = modbus_new_rtu(name, 19200, 'N', 8, 1);
    ASSERT_NE(ctx_, nullptr);
    modbus_set_slave(ctx_, kUnit);
    modbus_set_response_timeout(ctx_, kWaitMs / 1000, 0);
    ASSERT_EQ(modbus_connect(ctx_), 0) << modbus_strerror(errno);
    // Each table gets its own pattern, so a value from the wrong table or address shows up:
    // holding register 0x6B holds 3 × 107 + 1 = 322, while input register 8 holds 0x8008. One
    // index serves all four because MemoryMap gives every table the same size.
    for (std::size_t i = 0; i < map_.Registers(Table::HoldingRegisters).size(); ++i) {
      map_.Registers(Table::HoldingRegisters)[i] = static_cast<std::uint16_t>(3 * i + 1);
      map_.Registers(Table::InputRegisters)[i] = static_cast<std::uint16_t>(0x8000 + i);
      map_.Bits(Table::Coils)[i] = i % 3 == 0;
      map_.Bits(Table::DiscreteInputs)[i] = i % 5 == 0;
    }
  }
  void TearDown() override {
    // TearDown also runs when an ASSERT in SetUp failed, possibly before the context was created.
    if (ctx_ != nullptr) {
      modbus_close(ctx_);
      modbus_free(ctx_);
    }
  }

  // Runs one libmodbus call while this side reads its request, compares it with ours, and
  // answers it from the map. Returns the call's result.
  int Exchange(const std::function<int(modbus_t*)>& call, const Request& ours) {
    // The libmodbus call blocks until it is answered, so it needs its own thread while this one
    // acts as the server. Without launch::async the call could be deferred until get(), and
    // ReadFrame would wait for a request that was never sent.
    auto result = std::async(std::launch::async, [&] { return call(ctx_); });
    // An RTU frame has no length field; the sizer tells the assembler where the request ends.
    RtuAssembler assembler(PduSizer::ForRequests());
    const Bytes request = ReadFrame(master_->get(), assembler);
    EXPECT_EQ(ToHex(request), ToHex(Wrap(kRtuFraming, {.unit = kUnit}, ours.Pdu())));
    AduHeader header;
    std::span<const std::uint8_t> pdu;
    // A request that fails the check gets no answer. The libmodbus call then runs into its
    // response timeout and returns -1, so get() below still comes back.
    if (kRtuFraming.check(request, header, pdu) == Cause::Ok) {
      ReplyPdu reply{};
      const std::size_t length = Serve(pdu, map_, reply);
      WriteAll(master_->get(), Wrap(kRtuFraming, header, {reply.data(), length}));
    }
    // Waits for the call to end, so the buffers it fills by reference are complete when the caller
    // looks at them.
    return result.get();
  }

  std::unique_ptr<Fd> master_;
  modbus_t* ctx_ = nullptr;
  MemoryMap map_{256};
};

TEST_F(ModbusPeerRtu, ReadsMatchAndGetTheMapsValues) {
  std::uint16_t registers[8] = {};
  std::uint8_t bits[32] = {};
  EXPECT_EQ(Exchange([&](modbus_t* c) { return modbus_read_registers(c, 0x6B, 3, registers); },
                     *ReadRegisters(fc::kReadHoldingRegisters, 0x6B, 3)),
            3);
  // The last of the three registers, 0x6D, shows that the whole range arrived in order; it holds 3
  // × 109 + 1 = 328.
  EXPECT_EQ(registers[2], map_.Registers(Table::HoldingRegisters)[0x6D]);
  EXPECT_EQ(Exchange([&](modbus_t* c) { return modbus_read_input_registers(c, 8, 2, registers); },
                     *ReadRegisters(fc::kReadInputRegisters, 8, 2)),
            2);
  EXPECT_EQ(registers[1], 0x8009);
  EXPECT_EQ(
      Exchange([&](modbus_t* c) { return modbus_read_bits(c, 0x13, 19, bits); }, *ReadBits(fc::kReadCoils, 0x13, 19)),
      19);
  // 19 bits take three packed bytes, so the loop also covers the byte boundaries. Address 0x13 is
  // 19, which makes bits[2], address 21, the first one set.
  for (int i = 0; i < 19; ++i) EXPECT_EQ(bits[i], (0x13 + i) % 3 == 0) << i;
  EXPECT_EQ(Exchange([&](modbus_t* c) { return modbus_read_input_bits(c, 0xC4, 22, bits); },
                     *ReadBits(fc::kReadDiscreteInputs, 0xC4, 22)),
            22);
  for (int i = 0; i < 22; ++i) EXPECT_EQ(bits[i], (0xC4 + i) % 5 == 0) << i;
}

TEST_F(ModbusPeerRtu, WritesMatchAndReachTheMap) {
  const std::uint8_t coils[10] = {1, 0, 1, 1, 0, 0, 1, 1, 1, 0};
  const std::uint16_t registers[2] = {0x000A, 0x0102};
  std::uint16_t readBack[6] = {};
  EXPECT_EQ(Exchange([](modbus_t* c) { return modbus_write_bit(c, 0xAC, 1); }, WriteSingleCoil(0xAC, true)), 1);
  EXPECT_EQ(
      Exchange([](modbus_t* c) { return modbus_write_register(c, 0x01, 0x0003); }, WriteSingleRegister(0x01, 0x0003)),
      1);
  EXPECT_EQ(
      Exchange([&](modbus_t* c) { return modbus_write_bits(c, 0x20, 10, coils); }, *WriteMultipleCoils(0x20, coils)),
      10);
  EXPECT_EQ(Exchange([&](modbus_t* c) { return modbus_write_registers(c, 0x30, 2, registers); },
                     *WriteRegisters(fc::kWriteMultipleRegisters, 0x30, Hex("00 0A 01 02"))),
            2);
  // Register 4 starts as 3 × 4 + 1 = 13. The result is (13 & 0xF2) | (0x25 & ~0xF2) = 0 | 5 = 5:
  // bits set in the AND mask keep their old value, the others come from the OR mask.
  EXPECT_EQ(Exchange([](modbus_t* c) { return modbus_mask_write_register(c, 0x04, 0xF2, 0x25); },
                     MaskWriteRegister(0x04, 0x00F2, 0x0025)),
            1);
  // libmodbus takes the write range first, our builder the read range. Reading starts one register
  // before the written pair, so readBack[0] is the untouched 40 and readBack[2] the value just
  // written, which holds only if the write is done before the read.
  EXPECT_EQ(
      Exchange([&](modbus_t* c) { return modbus_write_and_read_registers(c, 0x0E, 2, registers, 0x0D, 3, readBack); },
               *ReadWriteRegisters(0x0D, 3, 0x0E, Hex("00 0A 01 02"))),
      3);

  // No two of the writes above touch the same address, so each result can still be checked here at
  // the end.
  EXPECT_EQ(map_.Bits(Table::Coils)[0xAC], 1);
  EXPECT_EQ(map_.Registers(Table::HoldingRegisters)[0x01], 0x0003);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(map_.Bits(Table::Coils)[0x20 + i], coils[i]) << i;
  EXPECT_EQ(map_.Registers(Table::HoldingRegisters)[0x31], 0x0102);
  EXPECT_EQ(map_.Registers(Table::HoldingRegisters)[0x04], (13 & 0xF2) | (0x25 & ~0xF2));
  EXPECT_EQ(readBack[0], 3 * 0x0D + 1);
  EXPECT_EQ(readBack[2], 0x0102);
}

TEST_F(ModbusPeerRtu, OurExceptionReachesLibmodbus) {
  std::uint16_t registers[10] = {};
  int error = 0;
  // 250 + 10 goes past the map's 256 addresses, so Contains() refuses the range and Serve()
  // answers with an exception. libmodbus reports that as -1 and puts the code in errno.
  EXPECT_EQ(Exchange(
                [&](modbus_t* c) {
                  const int rc = modbus_read_registers(c, 250, 10, registers);
                  error = errno;  // errno belongs to the thread that made the call
                  return rc;
                },
                *ReadRegisters(fc::kReadHoldingRegisters, 250, 10)),
            -1);
  EXPECT_EQ(error, EMBXILADD);
}

// --- our requests against libmodbus's TCP server ---------------------------------------------

class ModbusPeerTcp : public ::testing::Test {
 protected:
  // Connects a socket pair over loopback within one thread. The zeroed address asks for port 0, so
  // the kernel picks a free port and getsockname() reads it back for the client. connect() returns
  // before accept() is called because the listen backlog completes the connection.
  void SetUp() override {
    Fd listener(socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(listener.get(), reinterpret_cast<sockaddr*>(&address), size), 0) << errno;
    ASSERT_EQ(listen(listener.get(), 1), 0) << errno;
    ASSERT_EQ(getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &size), 0);
    client_ = std::make_unique<Fd>(socket(AF_INET, SOCK_STREAM, 0));
    ASSERT_EQ(connect(client_->get(), reinterpret_cast<sockaddr*>(&address), size), 0) << errno;
    const int served = accept(listener.get(), nullptr, nullptr);
    ASSERT_GE(served, 0) << errno;

    // 100 addresses per table. Holding registers count up from 100, input registers from 1000, and
    // the even coils are set; the expected data in the tests below follows from these values.
    mapping_ = modbus_mapping_new(100, 100, 100, 100);
    for (int i = 0; i < 100; ++i) {
      mapping_->tab_registers[i] = static_cast<std::uint16_t>(100 + i);
      mapping_->tab_input_registers[i] = static_cast<std::uint16_t>(1000 + i);
      mapping_->tab_bits[i] = i % 2 == 0;
    }
    server_ = modbus_new_tcp("127.0.0.1", 1502);  // never listens: it serves the accepted socket
    modbus_set_socket(server_, served);
    // libmodbus waits this long before it flushes the input after answering with an exception.
    modbus_set_response_timeout(server_, 0, 20000);
    // Started last, since the thread uses server_ and mapping_ from its first moment. A result of
    // 0 means there is nothing to answer, and the loop goes on waiting.
    serving_ = std::thread([this] {
      std::uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
      for (;;) {
        const int n = modbus_receive(server_, query);
        if (n > 0) modbus_reply(server_, query, n, mapping_);
        if (n < 0) break;  // the client closed
      }
    });
  }
  // The order matters. Closing the client makes modbus_receive() fail, which ends the serving loop
  // and lets join() return; only then may the context and mapping the thread was using be freed.
  // The null checks cover a SetUp that stopped early.
  void TearDown() override {
    client_.reset();
    if (serving_.joinable()) serving_.join();
    if (server_ != nullptr) {
      modbus_close(server_);
      modbus_free(server_);
    }
    if (mapping_ != nullptr) modbus_mapping_free(mapping_);
  }

  // Sends `request` with the next transaction identifier and checks libmodbus's reply.
  Verdict Ask(const Request& request, Bytes& data) {
    const AduHeader sent = {.transaction = ++transaction_, .unit = 1};
    WriteAll(client_->get(), Wrap(kMbapFraming, sent, request.Pdu()));
    // Needs no sizer, unlike the RTU assembler, because the MBAP header states the length of what
    // follows.
    MbapAssembler assembler;
    const Bytes reply = ReadFrame(client_->get(), assembler);
    Verdict verdict = CheckReply(kMbapFraming, reply, sent, request);
    // Copies the data out because the reply buffer is local to this call. Callers take the bytes
    // from `data` and use the verdict for its cause and exception code.
    data.assign(verdict.data.begin(), verdict.data.end());
    return verdict;
  }

  std::unique_ptr<Fd> client_;
  modbus_mapping_t* mapping_ = nullptr;
  modbus_t* server_ = nullptr;
  std::thread serving_;
  std::uint16_t transaction_ = 0;
};

TEST_F(ModbusPeerTcp, OurChecksAcceptItsReplies) {
  struct Case {
    const char* name;
    Request request;
    std::string data;
  };
  // The rows share one server, so their order counts. "write then read" expects what "multiple
  // registers" put into 20 and 21, and "coils" must come before "single coil" sets coil 3. Coils 1
  // to 10 are set at the even addresses: 1 to 8 pack to AA, 9 and 10 to 02.
  const Case kCases[] = {
      {"holding registers", *ReadRegisters(fc::kReadHoldingRegisters, 0, 3), "00 64 00 65 00 66"},
      {"input registers", *ReadRegisters(fc::kReadInputRegisters, 98, 2), "04 4A 04 4B"},
      {"coils", *ReadBits(fc::kReadCoils, 1, 10), "AA 02"},
      {"single coil", WriteSingleCoil(3, true), ""},
      {"single register", WriteSingleRegister(10, 0x1234), ""},
      {"multiple coils", *WriteMultipleCoils(0x10, Bytes{1, 1, 0, 1}), ""},
      {"multiple registers", *WriteRegisters(fc::kWriteMultipleRegisters, 20, Hex("AB CD 12 34")), ""},
      {"mask write", MaskWriteRegister(7, 0xFF00, 0x0012), ""},
      {"write then read", *ReadWriteRegisters(20, 2, 30, Hex("55 AA")), "AB CD 12 34"},
  };
  for (const auto& c : kCases) {
    Bytes data;
    EXPECT_EQ(Ask(c.request, data).cause, Cause::Ok) << c.name;
    EXPECT_EQ(ToHex(data), c.data) << c.name;
  }
  EXPECT_EQ(mapping_->tab_bits[3], 1);
  EXPECT_EQ(mapping_->tab_registers[10], 0x1234);
  // Coil 0x13 is the last of the four written from 0x10. Like coil 3 it has an odd address and
  // started clear, so a 1 can only come from the write.
  EXPECT_EQ(mapping_->tab_bits[0x13], 1);
  // Register 7 held 107 (0x006B). The AND mask keeps only the high byte, which is 0, and the OR
  // mask supplies the low one: 0x0012.
  EXPECT_EQ(mapping_->tab_registers[7], (107 & 0xFF00) | 0x12);
  EXPECT_EQ(mapping_->tab_registers[30], 0x55AA);
}

TEST_F(ModbusPeerTcp, OurChecksNameItsExceptions) {
  struct Case {
    const char* name;
    Request request;
    std::uint8_t code;
  };
  // 98 + 5 goes past the 100 mapped registers. The handwritten request states the 252 bytes that
  // 126 registers would take, but the exception arrives instead of any data.
  const Case kCases[] = {
      {"past the mapping", *ReadRegisters(fc::kReadHoldingRegisters, 98, 5), exception::kIllegalDataAddress},
      // 126 registers: no builder makes this request, so it is written by hand.
      {"over the maximum", Request(Hex("03 00 00 00 7E"), {.byteCount = 252}), exception::kIllegalDataValue},
      {"a function it does not serve", *Diagnostics(kDiagnosticsReturnQueryData, Hex("A5 37")),
       exception::kIllegalFunction},
  };
  for (const auto& c : kCases) {
    Bytes data;
    const Verdict verdict = Ask(c.request, data);
    EXPECT_EQ(verdict.cause, Cause::Exception) << c.name;
    EXPECT_EQ(verdict.exceptionCode, c.code) << c.name;
  }
}

// A GS drive's block read and register write (units 8 and 0) answered by libmodbus's server.
TEST_F(ModbusPeerTcp, GsDriveFramesAgainstItsServer) {
  // The GS builders return complete frames with their own transaction number, so neither Wrap()
  // nor transaction_ takes part. The shape repeats the numbers of the request, and the two must
  // agree for the check to pass.
  const auto ask = [&](const Bytes& request, const GsRequestShape& shape, Bytes& registers) {
    WriteAll(client_->get(), request);
    MbapAssembler assembler;
    const Bytes reply = ReadFrame(client_->get(), assembler);
    GsReply checked;
    const GsReplyCheck check = CheckGsReply(shape, reply, checked);
    registers.assign(checked.registers.begin(), checked.registers.end());
    return check;
  };
  Bytes registers;
  EXPECT_EQ(ask(GsReadRequest(41, 10, 3), {.transaction = 41, .write = false, .reg = 10, .count = 3}, registers),
            GsReplyCheck::Good);
  // Registers 10 to 12 hold 110 to 112, which is 6E to 70 in hex.
  EXPECT_EQ(ToHex(registers), "00 6E 00 6F 00 70");
  EXPECT_EQ(ask(GsWriteRequest(42, 5, 1234), {.transaction = 42, .write = true, .reg = 5, .count = 1}, registers),
            GsReplyCheck::Good);
  EXPECT_EQ(mapping_->tab_registers[5], 1234);
  EXPECT_EQ(ask(GsReadRequest(43, 98, 5), {.transaction = 43, .write = false, .reg = 98, .count = 5}, registers),
            GsReplyCheck::BadAddress);
}

}  // namespace
}  // namespace nx::modbus
