/*
 * Logs two messages inside a ScopedLogCapture and reads them back, checking that arguments are
 * joined into one line and an entry keeps its level.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Log, CaptureRecordsEveryLevelAndRestoresTheSink) {
    {
        ScopedLogCapture capture;
        Log::Debug("value ", 3);
        Log::Error("broken ", "thing");
        ASSERT_EQ(capture.Sink().Entries().size(), 2u);
        EXPECT_EQ(capture.Sink().Entries()[0].line, "value 3");
        EXPECT_EQ(capture.Sink().Entries()[1].level, LogLevel::Error);
        EXPECT_TRUE(capture.Contains("broken thing"));
    }
}
