/*
 * These tests check that OLogWriter's calls chain onto one text buffer, which GetText reads back.
 * Integers are written in decimal unless WriteHex is used. Doubles appear as 0.333333 and 1e-07
 * show. TimeStamp(0) writes the local date and time followed by one blank.
 */
#include "camera/device/LogWriter.h"

#include <gtest/gtest.h>

#include <regex>

TEST(LogWriter, NewWriterIsEmptyAndWritesNothingOfItsOwn)
{
    OLogWriter log;
    EXPECT_EQ("", log.GetText());
    // TimeStamp with 1 or with -5 adds no text, while TimeStamp(0) in the last test does.
    log.WriteString("").TimeStamp(1).TimeStamp(-5);
    EXPECT_EQ("", log.GetText());
}

TEST(LogWriter, ChainsItemsInOrder)
{
    OLogWriter log;
    log.WriteString("a\t").WriteInt(-42).WriteString(" ").WriteDouble(1.0 / 3).WriteString(" ").WriteDouble(1e-7).WriteString("\n");
    EXPECT_EQ("a\t-42 0.333333 1e-07\n", log.GetText());
}

TEST(LogWriter, HexThenDecimalAgain)
{
    OLogWriter log;
    // WriteHex(-1) gives the 32-bit two's complement, and the WriteInt calls after a WriteHex
    // print decimal again, so hex output does not stick.
    log.WriteHex(255).WriteInt(255).WriteString(" ").WriteHex(-1).WriteString(" ").WriteInt(-1);
    EXPECT_EQ("ff255 ffffffff -1", log.GetText());
}

TEST(LogWriter, TimeStampIsLocalTimeAndOneBlank)
{
    OLogWriter log;
    log.TimeStamp(0).WriteString("Capture\n");
    const std::regex stamped(R"(\d\d\.\d\d\.\d\d \d\d:\d\d:\d\d Capture\n)");
    EXPECT_TRUE(std::regex_match(log.GetText(), stamped)) << log.GetText();
}
