#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <vector>

namespace wp {

// What SDL's disk audio driver wrote to the file, from the first sound on (the
// device writes silence until something plays). The file is removed.
inline std::vector<short> DiskAudioFromFirstSound(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<short> mix;
    for (short s; in.read(reinterpret_cast<char*>(&s), sizeof s);) mix.push_back(s);
    in.close();
    std::filesystem::remove(file);
    std::size_t start = 0;
    while (start < mix.size() && mix[start] == 0) ++start;
    return {mix.begin() + std::ptrdiff_t(start), mix.end()};
}

}  // namespace wp
