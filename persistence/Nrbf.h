#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/DataInfo.h"

namespace wp {

struct NrbfRead {
    std::optional<DataInfo> info;
    std::string error;             // why there is no record
    std::int64_t storedCells = 0;  // length of the stored cell array (may exceed what was kept)
};

// A DataInfo as the MS-NRBF stream that .NET's BinaryFormatter reads and
// writes. Writing gives the one record sequence BinaryFormatter itself writes;
// reading takes any stream BinaryFormatter can write for the class, whatever
// its library name and object ids, and refuses everything else without
// trusting a single length the bytes cannot back.
class Nrbf {
  public:
    // The code module the records name. Mono resolves a type by it, so a
    // peer that declares DataInfo in an assembly called "WhiskerPop" reads our
    // files without a binder.
    static constexpr std::string_view kLibraryName =
        "WhiskerPop, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view kClassName = "DataInfo";
    // Cells kept from a longer stored array; the rest are dropped (and logged by the caller).
    static constexpr std::size_t kMaxCells = 100;
    // Nesting of objects inside member values that the reader follows.
    static constexpr int kMaxDepth = 32;

    static std::vector<std::uint8_t> Write(const DataInfo& info);
    // The same stream for these cells and clock, in place of out's content;
    // out keeps its storage, so a buffer used again takes nothing from the heap.
    static void Write(std::span<const std::int32_t> cells, float time, std::vector<std::uint8_t>& out);
    static NrbfRead Read(std::span<const std::uint8_t> bytes);
};

}  // namespace wp
