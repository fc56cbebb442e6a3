// The start of every link to a source file when the sources are linked
// where they lie ("-sourcedir"): the value is written into the href of each
// such link, so it must be a place and never something a browser runs.
#pragma once

#include <string>

// The scheme a browser reads at the start of a link target, lower-cased,
// "" when it reads none (a folder, relative or absolute). Read as browsers
// do: blanks and control characters at either end are dropped and tabs and
// line breaks inside are ignored, so " JavaScript:" and "java\tscript:"
// both give "javascript".
std::string linkTargetScheme(const std::string& target);

// "" when the value can start a link to a source file: a folder, or an
// http, https or file address. Otherwise the refusal naming option and
// value: "The value \"<value>\" of <option> is a <scheme>: address; give a
// folder or an http, https or file address."
std::string sourceLinkRefusal(const std::string& option, const std::string& value);
