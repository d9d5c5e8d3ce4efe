// A module named like the resource file that exports no edition query.
extern "C" __attribute__((visibility("default"))) int NotTheEditionQuery() { return 0; }
