/*
 * Maps errno values to system error codes with a single switch, several errno values often sharing
 * one code.
 */
#include "platform/serial/serial_errors.h"

#include <cerrno>

namespace nx::serial {

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EBUSY:
      return ERROR_ACCESS_DENIED;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENOTTY:
    case EOPNOTSUPP:
      return ERROR_NOT_SUPPORTED;
    // SerialPort::Open reports EIO from opening or locking the device as a missing port instead,
    // and makes that exception before calling this function.
    case EIO:
      return ERROR_IO_DEVICE;
    case ETIMEDOUT:
      return ERROR_TIMEOUT;
    // EAGAIN ends up here, so Read and Write handle it as a reason to wait again before they
    // convert an error.
    default:
      return ERROR_GEN_FAILURE;
  }
}

}  // namespace nx::serial
