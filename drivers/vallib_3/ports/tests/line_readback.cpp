// termios2 carries any baud rate; its kernel header cannot share a file with <termios.h>.
#include "drivers/vallib_3/ports/tests/line_readback.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace port_tests {

LineReadback ReadLine(const std::string& path) {
  LineReadback line;
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return line;
  termios2 settings{};
  line.read = ioctl(fd, TCGETS2, &settings) == 0;
  close(fd);
  line.baudRate = settings.c_ospeed;
  line.twoStopBits = (settings.c_cflag & CSTOPB) != 0;
  line.hardwareFlowControl = (settings.c_cflag & CRTSCTS) != 0;
  line.xonXoff = (settings.c_iflag & (IXON | IXOFF)) != 0;
  return line;
}

}  // namespace port_tests
