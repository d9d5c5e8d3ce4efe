// This file speaks to the terminal driver through termios2, which carries any baud rate
// (BOTHER); its kernel header cannot share a file with <termios.h>.
#include "platform/serial/line_settings.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace nx::serial::detail {

namespace {

// Flags of the character format.
constexpr tcflag_t kFormatFlags = CSIZE | PARENB | PARODD | CMSPAR;

tcflag_t SizeFlag(BYTE dataBits) {
  switch (dataBits) {
    case 5:
      return CS5;
    case 6:
      return CS6;
    case 7:
      return CS7;
    default:
      return CS8;
  }
}

tcflag_t ParityFlags(Parity parity) {
  switch (parity) {
    case Parity::None:
      return 0;
    case Parity::Odd:
      return PARENB | PARODD;
    case Parity::Even:
      return PARENB;
    case Parity::Mark:
      return PARENB | CMSPAR | PARODD;
    case Parity::Space:
      return PARENB | CMSPAR;
  }
  return 0;
}

Parity ParityOf(tcflag_t cflag) {
  if ((cflag & PARENB) == 0) return Parity::None;
  const bool odd = (cflag & PARODD) != 0;
  if ((cflag & CMSPAR) != 0) return odd ? Parity::Mark : Parity::Space;
  return odd ? Parity::Odd : Parity::Even;
}

BYTE DataBitsOf(tcflag_t cflag) {
  switch (cflag & CSIZE) {
    case CS5:
      return 5;
    case CS6:
      return 6;
    case CS7:
      return 7;
    default:
      return 8;
  }
}

void MakeRaw(termios2& t) {
  // Bytes pass unchanged both ways: no line editing, echo, signals or character mapping.
  // Parity is generated and checked by the device; a byte with a parity error is still
  // delivered as received.
  t.c_iflag &= ~(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL);
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag |= CREAD | CLOCAL;
  // Ready for reading as soon as one byte is there.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
}

}  // namespace

int ApplyLineSettings(int fd, const PortSettings& settings) {
  if (settings.baudRate == 0 || settings.dataBits < 5 || settings.dataBits > 8) return EINVAL;
  termios2 t{};
  if (ioctl(fd, TCGETS2, &t) < 0) return errno;
  MakeRaw(t);
  t.c_cflag &= ~(kFormatFlags | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
  t.c_cflag |= SizeFlag(settings.dataBits) | ParityFlags(settings.parity) | BOTHER | (BOTHER << IBSHIFT);
  if (settings.stopBits != StopBits::One) t.c_cflag |= CSTOPB;
  if (settings.hardwareFlowControl) t.c_cflag |= CRTSCTS;
  if (settings.xonXoff) t.c_iflag |= IXON | IXOFF;
  t.c_ispeed = t.c_ospeed = settings.baudRate;

  // A device that forces its own character format takes the call and keeps its format (a
  // pseudo-terminal stays at 8 bits without parity); that is not a failure.
  return ioctl(fd, TCSETS2, &t) == 0 ? 0 : errno;
}

int ReadLineSettings(int fd, PortSettings& settings) {
  termios2 t{};
  if (ioctl(fd, TCGETS2, &t) < 0) return errno;
  settings.baudRate = t.c_ospeed;
  settings.dataBits = DataBitsOf(t.c_cflag);
  settings.parity = ParityOf(t.c_cflag);
  settings.stopBits = (t.c_cflag & CSTOPB) != 0 ? StopBits::Two : StopBits::One;
  settings.hardwareFlowControl = (t.c_cflag & CRTSCTS) != 0;
  settings.xonXoff = (t.c_iflag & IXON) != 0 && (t.c_iflag & IXOFF) != 0;
  return 0;
}

}  // namespace nx::serial::detail
