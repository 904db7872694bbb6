#include "platform/LogSinks.h"

#include <cstdio>

namespace wp {

namespace {

const char* Prefix(LogLevel level) {
    return level == LogLevel::Error ? "[error] " : "[info] ";
}

std::string Framed(LogLevel level, std::string_view line) {
    return Prefix(level) + PrintableLine(line) + '\n';
}

}  // namespace

std::string PrintableLine(std::string_view line) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        // C1 controls as UTF-8 (C2 80 to C2 9F): some terminals act on them too.
        const bool c1 =
            c == 0xc2 && i + 1 < line.size() && (static_cast<unsigned char>(line[i + 1]) & 0xe0) == 0x80;
        if (c >= 0x20 && c != 0x7f && !c1) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        const unsigned char shown = c1 ? static_cast<unsigned char>(line[++i]) : c;
        switch (shown) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\x";
                out.push_back(kHex[shown >> 4]);
                out.push_back(kHex[shown & 15]);
        }
    }
    return out;
}

// One write per line, so nothing else written to stderr lands inside it.
void StderrSink::Write(LogLevel level, std::string_view line) {
    std::string text = Framed(level, line);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

FileSink::FileSink(const std::string& path) : file_(path, DataFile::kPrivate) {
    open_ = file_.Open();
    // Said on stderr only: this sink is not installed yet, and the others may not be either.
    if (!open_)
        std::fprintf(stderr, "[error] log: cannot open %s\n", PrintableLine(file_.LastError()).c_str());
}

void FileSink::Write(LogLevel level, std::string_view line) {
    if (open_) file_.Append(Framed(level, line));
}

}  // namespace wp
