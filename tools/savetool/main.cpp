// savetool: look into and write saved board files.
//   savetool dump FILE
//   savetool write FILE --time T --board TEXT
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BoardText.h"
#include "persistence/Nrbf.h"
#include "persistence/SaveLoad.h"
#include "platform/files/FolderLock.h"
#include "platform/files/PosixSaveFiles.h"

namespace {

using namespace wp;

constexpr const char* kUsage = "usage: savetool dump FILE | savetool write FILE --time T --board TEXT";

// Returns the exit code for wrong usage, so callers can report and leave in one statement.
int BadArguments(const std::string& why) {
    std::fprintf(stderr, "savetool: %s (%s)\n", why.c_str(), kUsage);
    return 2;
}

// Keeps the final slash so that a file name can be appended directly: "/a/b" gives "/a/", and a
// bare "b" gives "./".
std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// to_chars writes the shortest text that reads back as the same float, so a dumped time can be
// passed to --time without loss. It adds no terminating zero, hence the string built from the
// range; 32 characters are enough for any float.
std::string FloatText(float f) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, end);
}

int Dump(const std::string& path) {
    PosixSaveFiles files(FolderOf(path));
    FileRead file = files.ReadAll(path, SaveLoad::kMaxFileBytes);
    if (file.status != ReadStatus::Ok) {
        std::fprintf(stderr, "savetool: cannot read %s\n", file.error.c_str());
        return 1;
    }
    NrbfRead r = Nrbf::Read(file.bytes);
    if (!r.info) {
        std::fprintf(stderr, "savetool: %s: not a saved board (%s)\n", path.c_str(), r.error.c_str());
        return 1;
    }
    std::printf("time %s\n", FloatText(r.info->time).c_str());
    // The count is printed only when it differs from a full board of 100. With 120 stored cells
    // and 100 of them in CatType, the line reads "cells 120 (first 100 shown)".
    if (r.storedCells != BoardText::kRows * BoardText::kColumns)
        std::printf(
            "cells %lld%s\n", static_cast<long long>(r.storedCells),
            r.storedCells > static_cast<long long>(r.info->CatType.size()) ? " (first 100 shown)" : "");
    std::fputs(BoardText::Grid(r.info->CatType).c_str(), stdout);
    return 0;
}

// Options come as name and value pairs in either order. Everything is checked before the disk is
// touched, so bad arguments leave an existing file as it was.
int Write(const std::string& path, const std::vector<std::string_view>& opts) {
    std::optional<float> time;
    std::optional<std::vector<std::int32_t>> cells;
    for (std::size_t i = 0; i < opts.size(); i += 2) {
        if (i + 1 >= opts.size()) return BadArguments(std::string(opts[i]) + " needs a value");
        std::string_view name = opts[i], value = opts[i + 1];
        // The !time test makes a second --time fall through to the "unexpected" error instead of
        // replacing the first; --board works the same way.
        if (name == "--time" && !time) {
            float t = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), t);
            // Comparing end with the end of the value refuses trailing text such as "12s".
            // from_chars also accepts "inf" and "nan", which isfinite turns away.
            if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(t))
                return BadArguments("--time takes a number, not '" + std::string(value) + "'");
            time = t;
        } else if (name == "--board" && !cells) {
            std::string why;
            cells = BoardText::Parse(value, &why);
            if (!cells) return BadArguments("--board: " + why);
        } else {
            return BadArguments("unexpected '" + std::string(name) + "'");
        }
    }
    if (!time || !cells) return BadArguments("write needs --time and --board");
    DataInfo info;
    info.CatType = std::move(*cells);
    info.time = *time;
    // In a game's data folder, written under the game's own lock: a running
    // game would save over it. Other folders get no lock file.
    FolderLock lock;
    // The lock file's presence is what marks a game's data folder. It is looked for before Take is
    // called, and lock is declared outside the condition so that it is still in scope during
    // WriteAtomic.
    const bool dataFolder = access((FolderOf(path) + FolderLock::kFile).c_str(), F_OK) == 0;
    if (dataFolder && lock.Take(FolderOf(path)) == FolderLock::Result::Busy) {
        std::fprintf(stderr, "savetool: a game is running with the folder of %s; close it first\n",
                     path.c_str());
        // Its own exit code lets a script tell a running game from a failed write (1) or bad
        // arguments (2).
        return 4;
    }
    PosixSaveFiles files(FolderOf(path));
    FileWrite w = files.WriteAtomic(path, Nrbf::Write(info));
    if (!w.ok) {
        std::fprintf(stderr, "savetool: cannot write %s\n", w.error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The views point into argv, which lasts as long as the process, so they can be handed on
    // without copies.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::puts(kUsage);
        return 0;
    }
    if (args.empty()) return BadArguments("no command");
    if (args[0] == "dump") {
        if (args.size() != 2) return BadArguments("dump takes one FILE");
        return Dump(std::string(args[1]));
    }
    if (args[0] == "write") {
        // Refusing a leading "--" catches a forgotten file name, as in "write --time 3", before
        // "--time" is used as a path.
        if (args.size() < 2 || args[1].starts_with("--")) return BadArguments("write needs a FILE");
        return Write(std::string(args[1]), {args.begin() + 2, args.end()});
    }
    return BadArguments("unknown command '" + std::string(args[0]) + "'");
}
