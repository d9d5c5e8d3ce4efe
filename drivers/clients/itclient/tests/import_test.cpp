// Tag import through the driver in the test host: CSV fixtures and the stub tag browser.
#include <gtest/gtest.h>
