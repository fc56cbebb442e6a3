/*
 * Builds #define records, writes their signatures and merges one file's records into the run's
 * map.
 */
#include "model/MacroDefinition.h"

#include <utility>

MacroDefinition::MacroDefinition(std::string name_, std::vector<std::string> arguments_,
                                 std::string body_, std::string comment_,
                                 std::string fileName_, std::string package_)
    : name(std::move(name_)),
      arguments(std::move(arguments_)),
      body(std::move(body_)),
      comment(std::move(comment_)),
      fileName(std::move(fileName_)),
      package(std::move(package_)) {}

void MacroDefinition::appendComment(const std::string& text) {
    // The blank goes only between two non-empty parts, so appending to an empty comment, or
    // appending empty text, adds no blank.
    if (!comment.empty() && !text.empty()) comment += ' ';
    comment += text;
}

std::string MacroDefinition::getSignature() const {
    std::string text = "#define " + name;
    if (!arguments.empty()) {
        text += '(';
        for (size_t i = 0; i < arguments.size(); ++i) {
            if (i > 0) text += ", ";
            text += arguments[i];
        }
        text += ')';
    }
    // For name "F", arguments "a" and "b" and body "x+y", this gives "#define F(a, b) x+y".
    text += ' ';
    text += body;
    return text;
}

void addFileMacros(RunMacros& run, std::map<std::string, MacroDefinition>& file) {
    for (auto& [name, record] : file) {
        // The file name is copied out first because the record is moved on the next line.
        std::string fileName = record.getFileName();
        // insert_or_assign replaces the record that an earlier reading of the same file stored
        // under (name, file).
        run.insert_or_assign(std::make_pair(name, std::move(fileName)), std::move(record));
    }
    file.clear();
}
