/*
 * Feeds ParseSvgInfo small documents from two tables. Sound ones must yield the natural size, from
 * absolute width and height where given and from the viewBox otherwise; broken ones must return
 * false with a message that says what is wrong.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/SvgInfo.h"

namespace {

TEST(SvgInfo, NaturalSizeFromWidthHeightOrViewBox) {
    struct Case {
        const char* text;
        float w, h;
    };
    // Absolute units convert at 96 px to the inch, so 72pt is 96. Percentages give way to the
    // viewBox, whose origin does not matter, and a missing height follows its aspect: 50 * 100 /
    // 200 = 25.
    const Case cases[] = {
        {R"(<svg viewBox="0 0 200 100"></svg>)", 200, 100},
        {R"(<svg width="64" height="32px" viewBox="0 0 1 1"/>)", 64, 32},
        {R"(<svg width="1in" height="72pt"/>)", 96, 96},
        {R"(<svg width="100%" height="100%" viewBox="-5,-5 40,20"></svg>)", 40, 20},
        {R"(<svg width="50" viewBox="0 0 200 100"/>)", 50, 25},
        {"<?xml version='1.0'?>\n<!DOCTYPE svg [ <!ENTITY a 'b'> ]>\n<!-- x -->"
         "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 3 4'><g><![CDATA[<]]></g></svg>\n",
         3, 4},
        {R"(<svg:svg xmlns:svg="http://www.w3.org/2000/svg" viewBox="0 0 8 2"></svg:svg>)", 8, 2},
    };
    for (const Case& c : cases) {
        qb::SvgInfo info;
        std::string error;
        ASSERT_TRUE(qb::ParseSvgInfo(c.text, info, error)) << c.text << ": " << error;
        EXPECT_FLOAT_EQ(info.width, c.w) << c.text;
        EXPECT_FLOAT_EQ(info.height, c.h) << c.text;
    }
}

TEST(SvgInfo, BrokenFilesAreRefusedWithWhereAndWhat) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "line 1: expected an <svg> element"},
        {"just text", "line 1: expected an <svg> element"},
        {"<html></html>", "line 1: expected <svg> as the root element, found <html>"},
        {"<svg viewBox='0 0 1 1'>\n<g>\n</svg>", "line 3: expected </g>, found </svg>"},
        {"<svg viewBox='0 0 1 1'><rect width='2' hei", "line 1: unterminated <rect> tag"},
        {"<svg viewBox='0 0 1 1'><rect/>", "expected </svg> before the end of the file"},
        {"<svg viewBox='0 0 1 1'></svg><svg/>", "a second root element <svg>"},
        {"<svg viewBox='0 0 1 1'><rect width=2/></svg>", "expected a quoted value for width"},
        {"<svg viewBox='0 0 1 1'><!-- open </svg>", "unterminated comment"},
        {"<svg></svg>", "expected a viewBox or an absolute width and height"},
        {"<svg width='10em' height='5'></svg>", "expected a viewBox or an absolute width"},
        {"<svg viewBox='0 0 0 10'></svg>", "viewBox: expected four numbers"},
    };
    for (const Case& c : cases) {
        qb::SvgInfo info;
        std::string error;
        EXPECT_FALSE(qb::ParseSvgInfo(c.text, info, error)) << c.text;
        // Matches a part of the message, so rows without a line number leave the position open.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

}  // namespace
