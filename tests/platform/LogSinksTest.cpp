/*
 * Checks the two places log lines go, a file and standard error, by comparing the exact text that
 * comes out. The file tests read the disk while the sink is still open, once after a few lines
 * sent through Log and once after enough direct writes to make the file roll over. The stderr
 * tests capture the stream around direct Write calls.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/LogSinks.h"
#include "platform/TempDir.h"

namespace wp {
namespace {

TEST(FileSink, AppendsPrefixedLinesVisibleAtOnce) {
    test::TempDir dir;
    const std::string path = dir.File("log.txt");
    test::WriteFile(path, "[info] from the last run\n");
    FileSink sink(path);
    ASSERT_TRUE(sink.IsOpen());
    Log::AddSink(&sink);
    Log::Info("board built");
    Log::Error("config: fetch failed");
    // Log was given the address of a local sink, so the sink is taken out again before the test
    // ends.
    Log::RemoveSink(&sink);
    // Still open: what a crash right now would leave behind.
    EXPECT_EQ(test::ReadFile(path),
              "[info] from the last run\n[info] board built\n[error] config: fetch failed\n");
}

TEST(FileSink, UnopenableFileWritesNothingAndDoesNotCrash) {
    test::TempDir dir;
    FileSink sink(dir.File("no/such/folder/log.txt"));
    EXPECT_FALSE(sink.IsOpen());
    sink.Write(LogLevel::Error, "lost");
}

TEST(StderrSink, WritesPrefixedLines) {
    StderrSink sink;
    testing::internal::CaptureStderr();
    sink.Write(LogLevel::Info, "hello");
    sink.Write(LogLevel::Error, "oops");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] hello\n[error] oops\n");
}

TEST(FileSink, KeepsToOneMebibyteAndOneOlderFile) {
    test::TempDir dir;
    const std::string path = dir.File("log.txt");
    FileSink sink(path);
    const std::string line(99, 'x');  // 107 bytes with the prefix and the line break
    // 25000 lines of 107 bytes make 2,675,000 bytes, more than two files of one mebibyte can hold,
    // so older lines have to be discarded.
    for (int i = 0; i < 25000; ++i) sink.Write(LogLevel::Info, line);  // 2.7 MB said
    const auto size = std::filesystem::file_size(path), older = std::filesystem::file_size(path + ".1");
    EXPECT_LE(size, RotatingFile::kLimit);
    EXPECT_LE(older, RotatingFile::kLimit);
    // The file rolls over when the next line would not fit, so the older file ends less than one
    // line short of the limit.
    EXPECT_GT(older, RotatingFile::kLimit - 107);
    EXPECT_EQ((size + older) % 107, 0u) << "lines are never cut";
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
}

TEST(StderrSink, TextFromOutsideCannotBreakTheLineOrDriveTheTerminal) {
    // U+009B is a control character, so its two UTF-8 bytes come out as the one escape \x9b, while
    // the é, also two bytes, passes through. The explicit length 10 keeps the text after the NUL,
    // which would otherwise end the string.
    const std::pair<std::string, std::string> cases[] = {
        {"HTTP/1.1 503\r\nX-Injected: 1", "HTTP/1.1 503\\r\\nX-Injected: 1"},
        {"\x1b[2J\x1b[31mred", "\\x1b[2J\\x1b[31mred"},
        {"tab\there\x7f", "tab\\there\\x7f"},
        {"C1 \xc2\x9b" "31m", "C1 \\x9b31m"},
        {"caf\xc3\xa9 stays", "caf\xc3\xa9 stays"},
        {std::string("nul\0inside", 10), "nul\\x00inside"},
    };
    StderrSink sink;
    for (const auto& [in, out] : cases) {
        testing::internal::CaptureStderr();
        sink.Write(LogLevel::Error, in);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "[error] " + out + "\n");
    }
}

}  // namespace
}  // namespace wp
