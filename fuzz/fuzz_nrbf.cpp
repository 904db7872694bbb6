// The board file reader on arbitrary bytes. Besides the sanitizers it checks
// that the reader asks the heap for no more than its input justifies, and that
// whatever it accepts survives a write and a second read unchanged.
#include <sanitizer/allocator_interface.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "persistence/Nrbf.h"

namespace {

bool counting = false;
std::size_t counted = 0;

void OnMalloc(const volatile void*, std::size_t n) {
    if (counting) counted += n;
}
void OnFree(const volatile void*) {}

// The same budget the unit tests hold the reader to.
std::size_t Budget(std::size_t inputBytes) {
    return 4096 + 64 * inputBytes;
}

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "fuzz_nrbf: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wp;
    std::span<const std::uint8_t> bytes(data, size);

    counted = 0;
    counting = true;
    NrbfRead r = Nrbf::Read(bytes);
    counting = false;
    if (counted > Budget(size)) {
        std::fprintf(stderr, "fuzz_nrbf: %zu input bytes made the reader allocate %zu (budget %zu)\n", size,
                     counted, Budget(size));
        std::abort();
    }

    if (!r.info) {
        if (r.error.empty()) Fault("a refused stream came back without a reason");
        return 0;
    }
    const DataInfo& info = *r.info;
    if (!r.error.empty()) Fault("an accepted stream came back with an error");
    if (info.CatType.size() > Nrbf::kMaxCells) Fault("more cells kept than the reader keeps");
    if (r.storedCells < static_cast<std::int64_t>(info.CatType.size())) Fault("fewer cells stored than kept");

    NrbfRead again = Nrbf::Read(Nrbf::Write(info));
    if (!again.info) Fault("what the writer wrote does not read back");
    if (again.info->CatType != info.CatType) Fault("cells changed on a write and read");
    if (std::bit_cast<std::uint32_t>(again.info->time) != std::bit_cast<std::uint32_t>(info.time))
        Fault("time changed on a write and read");
    return 0;
}
