// One libFuzzer target; FUZZ_BODY names its body in FuzzBodies.h.
#include <QCoreApplication>

#include "FuzzBodies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FUZZ_BODY(data, size);
    return 0;
}
