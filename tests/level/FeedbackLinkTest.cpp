/*
 * Checks the text of the feedback mail link: how subject and body are escaped, how the link is put
 * together and which addresses are accepted.
 */
#include <gtest/gtest.h>

#include "level/SendMailClass.h"

namespace {

TEST(MyEscapeURL, WritesSpacesAsPercent20AndEncodesTheRest) {
    EXPECT_EQ(SendMailClass::MyEscapeURL("Feedback about Quellbrook"),
              "Feedback%20about%20Quellbrook");
    EXPECT_EQ(SendMailClass::MyEscapeURL("Tell us the problems that you are facing?"),
              "Tell%20us%20the%20problems%20that%20you%20are%20facing%3F");
    // A literal plus is encoded before the pluses become %20, so it survives as %2B.
    EXPECT_EQ(SendMailClass::MyEscapeURL("a+b &c=d"), "a%2Bb%20%26c%3Dd");
    // Each byte of a multi-byte character is escaped on its own, so é becomes two escapes.
    EXPECT_EQ(SendMailClass::MyEscapeURL("caf\xC3\xA9"), "caf%C3%A9");  // UTF-8 bytes
}

// The "?" and "&" that separate the link's parts stay literal, while the question mark inside the
// body becomes %3F.
TEST(FeedbackLink, PutsTheAddressFirstAndEscapesSubjectAndBody) {
    EXPECT_EQ(SendMailClass::FeedbackLink("help@example.org"),
              "mailto:help@example.org?subject=Feedback%20about%20Quellbrook"
              "&body=Tell%20us%20the%20problems%20that%20you%20are%20facing%3F");
}

TEST(FeedbackLink, AcceptsOnlyPlainSupportAddresses) {
    EXPECT_TRUE(SendMailClass::IsPlainAddress("support@quellbrook.example"));
    EXPECT_TRUE(SendMailClass::IsPlainAddress("first.last+game@mail-host.example"));
    // Besides malformed addresses, the list holds characters with a meaning in a link: "?" and "&"
    // would begin extra fields, and "%40" decodes to a second "@".
    for (const char* bad : {"", "nobody", "@host", "me@", "a@b@c", "me@host?bcc=x@evil",
                            "me@host&body=x", "me%40host@x", "me @host"}) {
        EXPECT_FALSE(SendMailClass::IsPlainAddress(bad)) << bad;
    }
}

}  // namespace
