// A #define as the run documents it. The preprocessor records one for every
// definition it meets; the run driver later adds it as a member of the
// globals record of its package.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class MacroDefinition {
public:
    MacroDefinition() = default;
    MacroDefinition(std::string name, std::vector<std::string> arguments,
                    std::string body, std::string comment,
                    std::string fileName, std::string package);

    std::string getName() const { return name; }
    const std::vector<std::string>& getArguments() const { return arguments; }
    std::string getBody() const { return body; }
    // The documentation comment read most recently before the definition.
    std::string getComment() const { return comment; }
    // Adds text to the comment, after a blank when the comment has text.
    void appendComment(const std::string& text);
    std::string getFileName() const { return fileName; }
    std::string getPackage() const { return package; }

    // True when the argument list is not empty. A macro declared with empty
    // parentheses has no arguments here and reads like an object macro.
    bool hasArguments() const { return !arguments.empty(); }

    // "#define NAME" then "(a, b)" when there are arguments, then " " and
    // the body; the blank is written also when the body is empty.
    std::string getSignature() const;

private:
    std::string name;
    std::vector<std::string> arguments;
    std::string body;
    std::string comment;
    std::string fileName;
    std::string package;
};

// The #defines of a run, keyed by name and then by the file that defines
// it: a name defined in several files (#undef and #define again) is
// documented where each defines it, with its own comment. Within one file
// the last definition of a name stands.
using RunMacros = std::map<std::pair<std::string, std::string>, MacroDefinition>;

// Adds the #defines of one file (name -> record, as the preprocessor
// records them) to the run's, replacing what an earlier reading of the
// same file gave; `file` is left empty.
void addFileMacros(RunMacros& run, std::map<std::string, MacroDefinition>& file);
