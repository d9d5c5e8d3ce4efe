#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include "platform/serial/port_names.h"
#include "platform/serial/serial_errors.h"
#include "platform/serial/serial_port.h"

namespace nx::serial {
namespace {

using namespace std::chrono_literals;

TEST(SerialOpen, MissingPortIsFileNotFound) {
  SerialPort port;
  const PortError byPath = port.Open("/nonexistent/tty");
  EXPECT_EQ(byPath.code, ERROR_FILE_NOT_FOUND);
  EXPECT_NE(byPath.text.find("/nonexistent/tty"), std::string::npos) << byPath.text;

  SetPortPath(77, "/nonexistent/tty77");
  const PortError byName = port.Open("COM77");
  SetPortPath(77, "");
  EXPECT_EQ(byName.code, ERROR_FILE_NOT_FOUND);
  EXPECT_NE(byName.text.find("COM77"), std::string::npos) << byName.text;
  EXPECT_NE(byName.text.find("/nonexistent/tty77"), std::string::npos) << byName.text;
  EXPECT_FALSE(port.IsOpen());
}

TEST(SerialOpen, FileThatIsNotATerminalIsRefused) {
  char path[] = "/tmp/nx-serial-file-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  SerialPort port;
  EXPECT_EQ(port.Open(path).code, ERROR_NOT_SUPPORTED);
  EXPECT_FALSE(port.IsOpen());
  unlink(path);
}

TEST(SerialOpen, ClosedPortRefusesEveryOperation) {
  SerialPort port;
  PortSettings settings;
  std::size_t count = 0;
  char byte = 0;
  EXPECT_EQ(port.Configure(settings), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.ReadSettings(settings), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.SetDtr(true), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.SetRts(false), ERROR_INVALID_HANDLE);
  bool carrier = false;
  EXPECT_EQ(port.ReadCarrier(carrier), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.Purge(Queue::Both), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.BytesPendingIn(count), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.BytesPendingOut(count), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.Read(&byte, 1, 10ms).error, ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.Write(&byte, 1, 10ms).error, ERROR_INVALID_HANDLE);
  port.Close();  // closing twice is harmless
}

TEST(SerialErrors, MapsSystemErrorsToErrorCodes) {
  struct Case {
    int error;
    DWORD want;
  };
  const Case cases[] = {
      {0, ERROR_SUCCESS}, {ENOENT, 2},  {ENODEV, 2}, {ENXIO, 2},        {EACCES, 5},
      {EPERM, 5},         {EBUSY, 5},   {EBADF, 6},  {EMFILE, 4},       {ENOMEM, 8},
      {EINVAL, 87},       {ENOTTY, 50}, {EIO, 1117}, {ETIMEDOUT, 1460}, {EPROTO, ERROR_GEN_FAILURE},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorFromErrno(c.error), c.want) << "errno " << c.error;
}

}  // namespace
}  // namespace nx::serial
