// Renders every synthesised sound to a WAV file so it can be heard and
// measured (for example with `sox clip.wav -n stat`).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/sounds/SoundBank.h"

namespace {

// Writes the lowest byte first whatever the machine's own order: 0x1234 in 2 bytes becomes 0x34,
// 0x12.
void PutLe(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((v >> (8 * i)) & 0xff));
}

bool WriteWav(const std::filesystem::path& path, const wp::AudioClip& clip) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const std::uint32_t data = std::uint32_t(clip.samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte start: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36. With 1000 samples, data is 2000 and this field is 2036.
    PutLe(out, 36 + data, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);  // PCM header size
    PutLe(out, 1, 2);   // PCM
    PutLe(out, 1, 2);   // mono
    PutLe(out, std::uint32_t(clip.sampleRate), 4);
    // Bytes per second: one channel of 2-byte samples, so a rate of 44100 gives 88200. The next
    // two fields are bytes per frame and bits per sample and must agree with it.
    PutLe(out, std::uint32_t(clip.sampleRate * 2), 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, data, 4);
    for (short s : clip.samples) PutLe(out, std::uint16_t(s), 2);
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: soundcheck OUTPUT_FOLDER\n");
        // Asking for help counts as success; a wrong number of arguments gives 2.
        return argc == 2 ? 0 : 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    // Only the synthesis lies between the two clock readings, so writing files does not affect the
    // time.
    const wp::SoundBank bank = wp::SoundBank::Synthesise();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    int failures = 0;
    for (const wp::AudioClip* clip : bank.All()) {
        const auto path = folder / (clip->name + ".wav");
        if (!WriteWav(path, *clip)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            // A failed clip is counted and skipped, so the remaining ones are still written and
            // the exit code becomes 1.
            ++failures;
            continue;
        }
        // front and back must not be called on an empty clip, so it shows 0 for both.
        std::printf("%-22s %7.3f s  first %6d  last %6d\n", clip->name.c_str(), clip->Length(),
                    clip->samples.empty() ? 0 : clip->samples.front(),
                    clip->samples.empty() ? 0 : clip->samples.back());
    }
    std::printf("synthesised %zu clips in %.1f ms\n", bank.All().size(), ms);
    return failures ? 1 : 0;
}
