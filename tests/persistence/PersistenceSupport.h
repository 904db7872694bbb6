#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace wp::test {

// A fresh folder under the system temp folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "wp-persist-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // With a trailing separator, the way the data folder is handed to the game.
    std::string Slash() const { return path_ + "/"; }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Fixture(const std::string& name) {
    return std::string(WP_SOURCE_DIR) + "/tests/fixtures/persistence/" + name;
}

// The board the peer writes for its fixtures: 0, 5, 3, 1, 4, 2 repeated.
inline std::vector<std::int32_t> CycleBoard(int n) {
    static const int cycle[] = {0, 5, 3, 1, 4, 2};
    std::vector<std::int32_t> v(n);
    for (int i = 0; i < n; ++i) v[i] = cycle[i % 6];
    return v;
}

}  // namespace wp::test
