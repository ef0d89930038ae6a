// The test's hook over the system calls on files: none in the program.
#include "platform/disk_calls.h"

namespace ks {

int (*disk_fault)(DiskCall call) = nullptr;

}  // namespace ks
