#include <gtest/gtest.h>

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

}  // namespace
}  // namespace wp
