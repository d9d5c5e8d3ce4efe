#include "platform/serial/port_names.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace nx::serial {
namespace {

TEST(PortNames, ComNamesMapToTheDefaultDevices) {
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"COM1", "/dev/ttyS0"},
      {"com3", "/dev/ttyS2"},
      {"Com10", "/dev/ttyS9"},
      {"\\\\.\\COM12", "/dev/ttyS11"},
      {"\\\\.\\com100", "/dev/ttyS99"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"COM0", "COM0"},
      {"COM", "COM"},
      {"COMX", "COMX"},
      {"COM3x", "COM3x"},
      {"COM03", "COM03"},
      {"COM-1", "COM-1"},
      {"xCOM3", "xCOM3"},
  };
  for (const auto& c : cases) EXPECT_EQ(DevicePath(c.name), c.path) << c.name;
}

TEST(PortNames, PortNumberOnlyForComNames) {
  EXPECT_EQ(PortNumber("COM7"), 7);
  EXPECT_EQ(PortNumber("\\\\.\\COM12"), 12);
  EXPECT_EQ(PortNumber("COM99999999999"), 0) << "too large for a port number";
  EXPECT_EQ(PortNumber("/dev/ttyS0"), 0);
}

TEST(PortNames, SettingBeatsEnvironmentBeatsDefault) {
  ASSERT_EQ(setenv("NX_COM5", "/dev/ttyUSB1", 1), 0);
  EXPECT_EQ(DevicePath("COM5"), "/dev/ttyUSB1");
  SetPortPath(5, "/tmp/nx-test-port");
  EXPECT_EQ(DevicePath("COM5"), "/tmp/nx-test-port");
  EXPECT_EQ(PortPath(5), "/tmp/nx-test-port");
  SetPortPath(5, "");
  EXPECT_EQ(DevicePath("COM5"), "/dev/ttyUSB1");
  ASSERT_EQ(unsetenv("NX_COM5"), 0);
  EXPECT_EQ(DevicePath("COM5"), "/dev/ttyS4");
  ASSERT_EQ(setenv("NX_COM5", "", 1), 0);
  EXPECT_EQ(DevicePath("COM5"), "/dev/ttyS4") << "an empty variable sets nothing";
  ASSERT_EQ(unsetenv("NX_COM5"), 0);
}

}  // namespace
}  // namespace nx::serial
