/*
 * Checks that the scheme is read from a link target past blanks and line breaks, and that only
 * folders and http, https or file addresses are taken as a "-sourcedir" value.
 */
#include "run/SourceLinkTarget.h"

#include <gtest/gtest.h>

namespace {

// A browser reads the scheme past blanks and control characters at the
// start, and past tabs and line breaks anywhere in it.
TEST(SourceLinkTargetTest, TheSchemeIsReadAsABrowserReadsIt) {
    // Each pair is a target and the scheme expected. "/srv/src:x" and "./javascript:x" give ""
    // because "/" and "." cannot start a scheme. "1a:x" gives "" because a digit cannot come
    // first. "java script:x" gives "" because a space inside is not dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"javascript:alert(1)", "javascript"}, {"JavaScript:x", "javascript"},
        {" \x01javascript:x", "javascript"},   {"java\tscr\nipt:x", "javascript"},
        {"vbscript:x", "vbscript"},            {"data:text/html,x", "data"},
        {"HTTP://example.org", "http"},        {"svn+ssh://h/x", "svn+ssh"},
        {"a:b", "a"},                          {"src", ""},
        {"../src", ""},                        {"/srv/src:x", ""},
        {"./javascript:x", ""},                {"1a:x", ""},
        {"", ""},                              {"java script:x", ""}};
    for (const auto& [target, scheme] : cases) EXPECT_EQ(linkTargetScheme(target), scheme) << target;
}

TEST(SourceLinkTargetTest, OnlyFoldersAndWebOrFileAddressesAreTaken) {
    for (const char* place : {"src", "../src", "/srv/src", "http://h/s", "HTTPS://h/s", "file:///srv/src", "."})
        EXPECT_EQ(sourceLinkRefusal("-sourcedir", place), "") << place;
    // The refusal quotes the value as given but names its scheme lower-cased.
    EXPECT_EQ(sourceLinkRefusal("-sourcedir", "JavaScript:alert(1)"),
              "The value \"JavaScript:alert(1)\" of -sourcedir is a javascript: address; give a folder or "
              "an http, https or file address.");
    // A leading blank does not hide the scheme.
    for (const char* script : {"vbscript:x", "data:text/html,x", " javascript:x", "mailto:a@b"})
        EXPECT_NE(sourceLinkRefusal("-sourcedir", script), "") << script;
}

}  // namespace
