#include "modules/common/SourceFacts.h"

#include "VelkLib/VelkError.h"
#include "VelkLib/VelkTextDecoding.h"
#include "model/MemberIdentity.h"
#include "model/SpecialisationNames.h"

#include <algorithm>
#include <filesystem>

namespace {

enum class TokenKind { word, number, text, character, symbol, end };

struct Token {
    TokenKind kind = TokenKind::end;
    std::string_view text;
    bool is(char symbol) const {
        return kind == TokenKind::symbol && text.size() == 1 && text[0] == symbol;
    }
    bool is(std::string_view word) const { return kind == TokenKind::word && text == word; }
};

bool isWordStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isWordByte(char c) { return isWordStart(c) || (c >= '0' && c <= '9'); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The tokens of a Java, C# or C++ text, comments, preprocessor lines and
// blanks passed over. In C++ a preprocessor line may go on after a "\\",
// only the first branch of a conditional is read ("#if 0" passed over for
// the next), and raw strings and digit separators are read as the
// language writes them.
class SourceTokens {
public:
    explicit SourceTokens(std::string_view text, bool cpp = false) : text(text), cpp(cpp) {}

    Token next() {
        skipSpace();
        if (at >= text.size()) return {TokenKind::end, {}};
        const std::size_t start = at;
        const char c = text[at];
        TokenKind kind = TokenKind::symbol;
        if (cpp && isRawStringStart()) {
            skipRawString();
            kind = TokenKind::text;
        } else if (isWordStart(c) && !isStringPrefix()) {
            while (at < text.size() && isWordByte(text[at])) ++at;
            kind = TokenKind::word;
        } else if (isDigit(c) || (c == '.' && at + 1 < text.size() && isDigit(text[at + 1]))) {
            skipNumber();
            kind = TokenKind::number;
        } else if (c == '"' || isStringPrefix()) {
            skipString();
            kind = TokenKind::text;
        } else if (c == '\'') {
            skipQuoted('\'');
            kind = TokenKind::character;
        } else {
            ++at;
        }
        return {kind, text.substr(start, at - start)};
    }

    // The text right after the last token.
    std::size_t position() const { return at; }

private:
    void skipSpace() {
        while (at < text.size()) {
            const char c = text[at];
            if (c == '\n') {
                lineStart = true;
                ++at;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++at;
            } else if (c == '#' && lineStart) {
                if (cpp) skipDirective();
                else skipLine();  // a preprocessor line of C#
            } else if (text.compare(at, 2, "//") == 0) {
                skipLine();
            } else if (text.compare(at, 2, "/*") == 0) {
                const std::size_t end = text.find("*/", at + 2);
                at = end == std::string_view::npos ? text.size() : end + 2;
                lineStart = false;
            } else {
                lineStart = false;
                return;
            }
        }
    }

    void skipLine() {
        const std::size_t end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() : end;
    }

    // A line with the lines a "\\" at its end joins to it.
    void skipLogicalLine() {
        for (;;) {
            skipLine();
            std::size_t last = at;
            if (last > 0 && text[last - 1] == '\r') --last;
            if (at >= text.size() || last == 0 || text[last - 1] != '\\') return;
            ++at;
        }
    }

    // The directive's word ("if", "else") at the "#" at `at`.
    std::string_view directiveWord() const {
        std::size_t i = at + 1;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < text.size() && isWordByte(text[i])) ++i;
        return text.substr(start, i - start);
    }

    // A C++ preprocessor line; a conditional's later branches are passed
    // over, as is "#if 0" up to the branch after it.
    void skipDirective() {
        const std::string_view word = directiveWord();
        const std::size_t condition = static_cast<std::size_t>(word.data() - text.data()) + word.size();
        skipLogicalLine();
        if (word == "else" || word == "elif" || word == "elifdef" || word == "elifndef") {
            skipBranches(false);
        } else if (word == "if") {
            std::string_view rest = text.substr(condition, at - condition);
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
                rest.remove_suffix(1);
            if (rest == "0") skipBranches(true);
        }
    }

    // Passes over the lines up to the "#endif" that ends the conditional
    // (or, with nextBranch, up to its next branch too), nested ones
    // included.
    void skipBranches(bool nextBranch) {
        int depth = 0;
        while (at < text.size()) {
            ++at;  // past the line's end
            std::size_t i = at;
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
            if (i < text.size() && text[i] == '#') {
                at = i;
                const std::string_view word = directiveWord();
                skipLogicalLine();
                if (word == "if" || word == "ifdef" || word == "ifndef") {
                    ++depth;
                } else if (word == "endif") {
                    if (depth-- == 0) return;
                } else if (depth == 0 && nextBranch && (word == "else" || word.rfind("elif", 0) == 0)) {
                    return;
                }
            } else {
                skipLine();
            }
        }
    }

    // C++'s raw string: R"delimiter( ... )delimiter", with an encoding
    // prefix or none.
    bool isRawStringStart() const {
        std::size_t i = at;
        if (text.compare(i, 2, "u8") == 0) i += 2;
        else if (i < text.size() && (text[i] == 'u' || text[i] == 'U' || text[i] == 'L')) ++i;
        return i + 1 < text.size() && text[i] == 'R' && text[i + 1] == '"';
    }

    void skipRawString() {
        const std::size_t quote = text.find('"', at);
        const std::size_t open = text.find('(', quote);
        if (open == std::string_view::npos || open - quote > 17) {
            at = text.size();
            return;
        }
        std::string close = ")";
        close.append(text.substr(quote + 1, open - quote - 1));
        close += '"';
        const std::size_t end = text.find(close, open);
        at = end == std::string_view::npos ? text.size() : end + close.size();
    }

    void skipNumber() {
        const bool hex = text.compare(at, 2, "0x") == 0 || text.compare(at, 2, "0X") == 0;
        while (at < text.size()) {
            const char c = text[at];
            const bool exponent = hex ? (c == 'p' || c == 'P') : (c == 'e' || c == 'E');
            if (exponent && at + 1 < text.size() && (text[at + 1] == '+' || text[at + 1] == '-')) {
                at += 2;
                continue;
            }
            // C++'s digit separator ("1'000").
            if (cpp && c == '\'' && at + 1 < text.size() && isWordByte(text[at + 1])) {
                at += 2;
                continue;
            }
            if (!isWordByte(c) && c != '.') return;
            ++at;
        }
    }

    // C#'s "@", "$", "@$" and "$@" before a quote.
    bool isStringPrefix() const {
        std::size_t i = at;
        while (i < text.size() && i < at + 2 && (text[i] == '@' || text[i] == '$')) ++i;
        return i > at && i < text.size() && text[i] == '"';
    }

    void skipString() {
        bool verbatim = false;
        while (text[at] != '"') verbatim |= text[at++] == '@';
        if (text.compare(at, 3, "\"\"\"") == 0) {  // a text block or raw string
            const std::size_t end = text.find("\"\"\"", at + 3);
            at = end == std::string_view::npos ? text.size() : end + 3;
            return;
        }
        if (!verbatim) {
            skipQuoted('"');
            return;
        }
        // "" is a quote inside a verbatim string.
        for (++at; at < text.size(); ++at)
            if (text[at] == '"') {
                if (at + 1 < text.size() && text[at + 1] == '"') ++at;
                else break;
            }
        at = at < text.size() ? at + 1 : text.size();
    }

    // A quoted text with backslash escapes, ended by its quote or, left
    // open, by the end of its line.
    void skipQuoted(char quote) {
        for (++at; at < text.size() && text[at] != '\n'; ++at) {
            if (text[at] == '\\') ++at;
            else if (text[at] == quote) {
                ++at;
                return;
            }
        }
        if (at > text.size()) at = text.size();
    }

    std::string_view text;
    bool cpp;
    std::size_t at = 0;
    bool lineStart = true;
};

// Skips the tokens up to the ";" that ends the statement, or to the end.
void skipStatement(SourceTokens& tokens, Token t) {
    while (t.kind != TokenKind::end && !t.is(';')) t = tokens.next();
}

// Reads a dotted name from first on ("a.b.C", "a.b.*", "global::a.b", its
// "global::" left out); `after` is the token that follows it. Empty when no
// name stands there.
std::string readDottedName(SourceTokens& tokens, Token first, Token& after) {
    std::string name;
    Token t = first;
    if (t.is("global")) {
        Token colon = tokens.next();
        if (!colon.is(':')) {
            after = colon;
            return "global";
        }
        if (!tokens.next().is(':')) {
            after = tokens.next();
            return {};
        }
        t = tokens.next();
    }
    bool wantPart = true;
    for (; t.kind != TokenKind::end; t = tokens.next()) {
        if (wantPart && (t.kind == TokenKind::word || t.is('*'))) {
            name += t.text;
            wantPart = false;
        } else if (!wantPart && t.is('.')) {
            name += '.';
            wantPart = true;
        } else {
            break;
        }
    }
    after = t;
    return wantPart ? std::string() : name;
}

// The text of the tokens up to the ";" that ends the statement, which is
// consumed, without blanks and without a leading "global::"; empty when
// the text ends first.
std::string readTypeText(SourceTokens& tokens) {
    std::string text;
    for (Token t = tokens.next(); t.kind != TokenKind::end; t = tokens.next()) {
        if (t.is(';')) {
            if (text.rfind("global::", 0) == 0) text.erase(0, 8);
            return text;
        }
        text += t.text;
    }
    return {};
}

// Where the token begins in text.
std::size_t offsetOf(std::string_view text, const Token& t) {
    return static_cast<std::size_t>(t.text.data() - text.data());
}

// True for a ":" that is half of a "::".
bool isScopeColon(std::string_view text, const Token& t) {
    if (!t.is(':')) return false;
    const std::size_t at = offsetOf(text, t);
    return (at > 0 && text[at - 1] == ':') || (at + 1 < text.size() && text[at + 1] == ':');
}

// The index of the token that closes the bracket opened at statement[open]
// ("<" with ">", "(" with ")", "[" with "]", the others inside paired);
// npos when none does.
std::size_t closingToken(const std::vector<Token>& statement, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < statement.size(); ++i) {
        const Token& t = statement[i];
        if (t.is('<') || t.is('(') || t.is('[')) ++depth;
        else if ((t.is('>') || t.is(')') || t.is(']')) && --depth == 0) return i;
    }
    return std::string::npos;
}

// The name that words and "::" write from statement[from] to the end
// ("a::b", a leading "::" left out); empty when anything else stands there.
std::string scopedName(std::string_view text, const std::vector<Token>& statement, std::size_t from) {
    std::string name;
    for (std::size_t i = from; i < statement.size(); ++i) {
        const Token& t = statement[i];
        if (t.kind == TokenKind::word) name += t.text;
        else if (isScopeColon(text, t)) name += ':';
        else return {};
    }
    if (name.rfind("::", 0) == 0) name.erase(0, 2);
    return name;
}

// The using directives and declarations, inline namespaces and class heads
// of a C++ text. A body that is neither a namespace's nor a class's (a
// function's, an enumeration's, an initialiser) is passed over whole.
SourceImports readCppScopes(std::string_view text) {
    SourceImports facts;
    facts.complete = true;
    SourceTokens tokens(text, true);
    // A namespace (or the file's level, or an extern "C" block) or a class.
    enum class Kind { space, type };
    struct Frame {
        Kind kind;
        std::size_t scopeLength;  // of scope before the frame opened
    };
    std::vector<Frame> frames;
    std::string scope;
    std::vector<Token> statement;
    // Namespaces and classes nest no deeper, and are named no longer, in
    // real code; a statement longer than widest is read by its start.
    constexpr std::size_t deepest = 256, longest = 4096, widest = 1024;
    int skipping = 0;  // the depth of braces passed over
    auto join = [&](std::string_view part) {
        if (!scope.empty()) scope += "::";
        scope += part;
    };
    auto readUsing = [&](const Token& end) {
        if (statement.size() < 2 || !statement[0].is("using")) return;
        ImportDirective directive;
        directive.scope = scope;
        directive.at = offsetOf(text, end);
        if (statement[1].is("namespace")) {
            directive.kind = ImportDirective::Kind::package;
            directive.name = scopedName(text, statement, 2);
        } else {
            directive.kind = ImportDirective::Kind::type;
            directive.name = scopedName(text, statement, 1);
            // "using X = ...;" and "using enum E;" declare no name of another
            // scope, "using a;" names none.
            if (directive.name.find("::") == std::string::npos || statement[1].is("enum") ||
                statement[1].is("typename"))
                return;
        }
        if (!directive.name.empty()) facts.directives.push_back(std::move(directive));
    };
    // The body that the statement opens.
    auto open = [&]() -> bool {
        const std::size_t n = statement.size();
        // Words may stand before "namespace": "inline", or a macro that
        // opens a namespace where it is defined.
        std::size_t i = 0;
        while (i < n && statement[i].kind == TokenKind::word && !statement[i].is("namespace")) ++i;
        if (i < n && statement[i].is("namespace")) {
            // "namespace a::b", "inline namespace v2", "namespace a::inline v2";
            // an anonymous namespace is passed over, as the program leaves it.
            std::vector<std::pair<std::string_view, bool>> parts;
            bool inlinePart = i > 0 && statement[i - 1].is("inline");
            for (std::size_t j = i + 1; j < n; ++j) {
                const Token& t = statement[j];
                if (t.is("inline")) {
                    inlinePart = true;
                } else if (t.kind == TokenKind::word) {
                    parts.emplace_back(t.text, inlinePart);
                    inlinePart = false;
                } else if (!isScopeColon(text, t)) {
                    parts.clear();
                    break;
                }
            }
            if (parts.empty()) {
                skipping = 1;
                return true;
            }
            frames.push_back({Kind::space, scope.size()});
            for (const auto& [part, isInline] : parts) {
                join(part);
                if (isInline) facts.inlineNamespaces.push_back(scope);
            }
            return true;
        }
        if (n == 2 && statement[0].is("extern") && statement[1].kind == TokenKind::text) {
            frames.push_back({Kind::space, scope.size()});
            return true;
        }
        // A class head: its key at the statement's own level (not in a
        // template head), then its name, the last one written before the
        // bases or the body (macros and attributes before it passed over).
        std::size_t key = std::string::npos;
        for (std::size_t j = 0; j < n; ++j) {
            const Token& t = statement[j];
            if (t.is("enum") || t.is('=')) break;
            // A template head's list, or a macro's arguments.
            if (t.is('<') || t.is('(')) {
                j = closingToken(statement, j);
                if (j == std::string::npos) break;
            } else if (t.is("class") || t.is("struct") || t.is("union")) {
                key = j;
                break;
            }
        }
        std::string name;
        bool qualified = false;
        for (std::size_t j = key == std::string::npos ? n : key + 1; j < n; ++j) {
            const Token& t = statement[j];
            if (t.is('[') || t.is("alignas") || t.is("__declspec") || t.is("__attribute__")) {
                if (!t.is('[')) ++j;
                if (j >= n || !(statement[j].is('(') || statement[j].is('['))) return false;
                j = closingToken(statement, j);
                if (j == std::string::npos) return false;
            } else if (t.is("final") && !name.empty()) {
                break;
            } else if (t.kind == TokenKind::word && j + 1 < n && statement[j + 1].is('(')) {
                // A macro with arguments before the name.
                j = closingToken(statement, j + 1);
                if (j == std::string::npos) return false;
                name.clear();
                qualified = false;
            } else if (t.kind == TokenKind::word) {
                std::string part(t.text);
                if (j + 1 < n && statement[j + 1].is('<')) {
                    const std::size_t close = closingToken(statement, j + 1);
                    if (close == std::string::npos) return false;
                    const std::size_t from = offsetOf(text, t);
                    part = normalizedTemplateName(
                        text.substr(from, offsetOf(text, statement[close]) + 1 - from));
                    j = close;
                }
                if (qualified) name += part;
                else name = std::move(part);
                qualified = false;
            } else if (isScopeColon(text, t) && j + 1 < n && statement[j + 1].is(':')) {
                if (!name.empty()) name += "::";
                qualified = true;
                ++j;
            } else if (t.is(':')) {
                break;
            } else {
                return false;
            }
        }
        if (name.empty() || qualified) return false;
        frames.push_back({Kind::type, scope.size()});
        join(name);
        ClassHead head;
        head.at = offsetOf(text, statement.front());
        if (statement.front().is("template")) {
            const std::size_t from = offsetOf(text, statement.front());
            head.parameters =
                ownTemplateParameterNames(text.substr(from, offsetOf(text, statement[key]) - from));
        }
        facts.classHeads.emplace(scope, std::move(head));
        return true;
    };
    for (Token t = tokens.next(); t.kind != TokenKind::end; t = tokens.next()) {
        if (skipping > 0) {
            if (t.is('{')) ++skipping;
            else if (t.is('}')) --skipping;
            continue;
        }
        if (t.is(';')) {
            if (frames.empty() || frames.back().kind == Kind::space) readUsing(t);
            statement.clear();
        } else if (t.is('}')) {
            if (!frames.empty()) {
                scope.resize(frames.back().scopeLength);
                frames.pop_back();
            }
            statement.clear();
        } else if (t.is('{')) {
            if (frames.size() >= deepest || scope.size() >= longest) return facts;
            if (!open()) skipping = 1;
            statement.clear();
        } else if (t.is(':') && !isScopeColon(text, t) && !frames.empty() &&
                   frames.back().kind == Kind::type &&
                   std::none_of(statement.begin(), statement.end(), [](const Token& s) {
                       return s.is("class") || s.is("struct") || s.is("union") || s.is("enum") ||
                              s.is('(');
                   })) {
            // An access label ("public:", "Q_SIGNALS:") or a bit field's
            // width begins no declaration.
            statement.clear();
        } else if (statement.size() < widest) {
            statement.push_back(t);
        }
    }
    return facts;
}

}  // namespace

SourceImports readSourceImports(std::string_view text, int language) {
    if (language == 0) return readCppScopes(text);
    SourceImports imports;
    const bool java = language == 2;
    if (!java && language != 1) return imports;
    // Only these stand before a file's first declaration: Java's package
    // and import statements; C#'s using and extern alias directives,
    // namespace heads and attributes of the assembly. Any other token
    // starts a declaration, after which no Java import can stand; a C#
    // namespace block that follows may open with directives of its own.
    SourceTokens tokens(text);
    // C#: the namespace that the directives read now stand in (a
    // file-scoped one, or the open blocks' names joined), and its length
    // before each open block.
    std::string scope;
    std::vector<std::size_t> blocks;
    // The numbers of the open blocks, innermost last.
    std::vector<int> open;
    auto current = [&] { return open.empty() ? 0 : open.back(); };
    // Namespaces nest no deeper, and are named no longer, in real code:
    // past that, the reading ends, so that the work stays linear in the text.
    constexpr std::size_t deepest = 256, longest = 4096;
    bool global = false;
    auto add = [&](ImportDirective::Kind kind, std::string name, std::string alias = {}) {
        ImportDirective directive;
        directive.kind = kind;
        directive.name = std::move(name);
        directive.alias = std::move(alias);
        if (!java) {
            directive.scope = scope;
            directive.block = current();
        }
        directive.global = global;
        imports.directives.push_back(std::move(directive));
    };
    for (Token t = tokens.next(); t.kind != TokenKind::end; t = tokens.next()) {
        if (t.is(java ? "import" : "using")) {
            Token first = tokens.next();
            const bool isStatic = first.is("static");
            if (isStatic) first = tokens.next();
            Token after;
            std::string name = readDottedName(tokens, first, after);
            if (!java && !isStatic && after.is('=') && !name.empty() &&
                name.find('.') == std::string::npos) {
                std::string target = readTypeText(tokens);
                if (!target.empty()) add(ImportDirective::Kind::alias, std::move(target), name);
            } else if (!java && isStatic && after.is('<') && !name.empty()) {
                // The members of a constructed generic type.
                std::string arguments = readTypeText(tokens);
                if (!arguments.empty())
                    add(ImportDirective::Kind::members, name + "<" + arguments);
            } else if (!after.is(';') || name.empty()) {
                // A using statement, or no directive.
                skipStatement(tokens, after);
            } else if (!java) {
                add(isStatic ? ImportDirective::Kind::members : ImportDirective::Kind::package,
                    std::move(name));
            } else if (name.size() > 2 && name.compare(name.size() - 2, 2, ".*") == 0) {
                add(isStatic ? ImportDirective::Kind::members : ImportDirective::Kind::package,
                    name.substr(0, name.size() - 2));
            } else {
                add(isStatic ? ImportDirective::Kind::member : ImportDirective::Kind::type,
                    std::move(name));
            }
            global = false;
        } else if (t.is(';') || (java ? t.is("package") : t.is("extern"))) {
            skipStatement(tokens, t);
        } else if (!java && t.is("global")) {
            global = true;  // "global using"
        } else if (!java && t.is('}')) {
            if (!blocks.empty()) {  // the end of a namespace
                scope.resize(blocks.back());
                blocks.pop_back();
                open.pop_back();
            }
        } else if (!java && t.is("namespace")) {
            // "namespace a.b;" covers the file, "namespace a.b {" holds
            // more directives.
            std::string name;
            Token after = tokens.next();
            for (; after.kind == TokenKind::word || after.is('.'); after = tokens.next())
                name += after.text;
            if (after.is('{') || after.is(';')) {
                if (blocks.size() >= deepest || scope.size() + name.size() >= longest)
                    return imports;
                if (after.is('{')) {
                    const int around = current();
                    blocks.push_back(scope.size());
                    open.push_back(static_cast<int>(imports.blockParents.size()));
                    imports.blockParents.push_back(around);
                }
                if (!scope.empty()) scope += '.';
                scope += name;
            } else {
                imports.complete = after.kind != TokenKind::end;
                return imports;
            }
        } else if (!java && t.is('[')) {
            int depth = 1;  // "[assembly: ...]"
            while (depth > 0 && (t = tokens.next()).kind != TokenKind::end)
                depth += t.is('[') ? 1 : t.is(']') ? -1 : 0;
        } else if (!java) {
            // A declaration: its body is passed over, as a later namespace
            // block may hold directives of its own. The type it declares
            // is named after its keyword, before its body.
            bool named = false;
            for (int depth = 0; t.kind != TokenKind::end; t = tokens.next()) {
                if (!named && depth == 0 &&
                    (t.is("class") || t.is("struct") || t.is("interface") || t.is("enum") ||
                     t.is("record"))) {
                    Token name = tokens.next();
                    if (name.is("class") || name.is("struct")) name = tokens.next();  // "record struct"
                    t = name;
                    if (name.kind == TokenKind::word) {
                        named = true;
                        std::string key = scope.empty() ? std::string(name.text)
                                                        : scope + "." + std::string(name.text);
                        // Its type parameters, counted at the commas of
                        // the list's own level.
                        int count = 0;
                        t = tokens.next();
                        if (t.is('<')) {
                            count = 1;
                            for (int level = 1; level > 0 && t.kind != TokenKind::end;) {
                                t = tokens.next();
                                if (t.is('<') || t.is('(') || t.is('[')) ++level;
                                else if (t.is('>') || t.is(')') || t.is(']')) --level;
                                else if (t.is(',') && level == 1) ++count;
                            }
                        }
                        auto [counted, first] = imports.typeParameterCounts.emplace(key, count);
                        if (!first) counted->second = std::min(counted->second, count);
                        auto [at, fresh] = imports.typeBlocks.emplace(std::move(key), current());
                        if (!fresh && at->second != current()) at->second = -1;
                    }
                }
                if (t.is('{')) ++depth;
                else if (t.is('}') && depth > 0 && --depth == 0) break;
                else if (t.is(';') && depth == 0) break;
            }
            if (t.kind == TokenKind::end) return imports;
        } else {
            imports.complete = true;
            return imports;
        }
    }
    return imports;
}

SourceImports readSourceFileImports(const std::string& path, int language,
                                    const InputRoots& roots) {
    // The imports stand at a file's start; most files are read no further.
    constexpr std::size_t start = 8u << 10;
    try {
        if (language == 0) {
            // C++ writes its directives and heads anywhere in the text.
            std::string text = readWholeFile(path, kSourceFileLimit, &roots);
            decodeText(text);
            return readSourceImports(text, language);
        }
        std::string text = readFileStart(path, start, &roots);
        const bool whole = text.size() < start;
        decodeText(text);
        SourceImports imports = readSourceImports(text, language);
        if (imports.complete || whole) return imports;
        text = readWholeFile(path, kSourceFileLimit, &roots);
        decodeText(text);
        return readSourceImports(text, language);
    } catch (const VelkError&) {
        return {};  // a source gone or changed since it was read tells nothing
    }
}

namespace {

// A scope that the reading of declarations stands in: a namespace, a type,
// or any other block (a function's body, an initialiser, an anonymous
// class).
struct OpenScope {
    enum class Kind { space, type, other } kind;
    std::string name;  // a namespace's or type's name, outer ones in front
    DeclaredType* type = nullptr;
    bool interface = false;
};

bool startsType(const Token& t) {
    return t.is("class") || t.is("interface") || t.is("enum") || t.is("record") ||
           t.is("struct");
}

// Reads the type parameter list whose "<" was just read, to its ">": the
// name of each parameter, annotations and C#'s variance left out. Returns
// the token after the list.
Token readTypeParameterList(SourceTokens& tokens, std::vector<std::string>& names) {
    bool wantName = true;
    int level = 1;
    Token t = tokens.next();
    for (; t.kind != TokenKind::end && level > 0; t = tokens.next()) {
        if (t.is('<') || t.is('(') || t.is('[')) {
            ++level;
        } else if (t.is('>') || t.is(')') || t.is(']')) {
            --level;
        } else if (level == 1 && t.is(',')) {
            wantName = true;
        } else if (level == 1 && t.is('@')) {
            // An annotation: "@NonNull T", "@A.B(x) T".
            readDottedName(tokens, tokens.next(), t);
            if (t.is('(')) {
                for (int depth = 1; depth > 0 && (t = tokens.next()).kind != TokenKind::end;)
                    depth += t.is('(') ? 1 : t.is(')') ? -1 : 0;
            } else if (t.is('>')) {
                --level;
            } else if (t.is(',')) {
                wantName = true;
            } else if (t.kind == TokenKind::word && wantName) {
                names.emplace_back(t.text);
                wantName = false;
            }
        } else if (level == 1 && wantName && t.kind == TokenKind::word && !t.is("in") &&
                   !t.is("out")) {
            names.emplace_back(t.text);
            wantName = false;
        }
    }
    return t;
}

}  // namespace

DeclaredTypes readDeclaredTypes(std::string_view text, int language) {
    DeclaredTypes types;
    const bool java = language == 2;
    if (!java && language != 1) return types;
    SourceTokens tokens(text);
    std::vector<OpenScope> open;
    // The package (Java) or file-scoped namespace (C#) of the whole text.
    std::string fileScope;
    // Types and namespaces nest no deeper in real code: past that, the
    // reading ends, so that the work stays linear in the text.
    constexpr std::size_t deepest = 256;
    bool isStatic = false;  // since the last statement or block began
    Token previous;
    auto enclosing = [&]() -> std::string {
        return open.empty() ? fileScope : open.back().name;
    };
    // Declarations are read only where types are members.
    auto declaring = [&] { return open.empty() || open.back().kind != OpenScope::Kind::other; };
    // The last name read, which a function's "(" follows, perhaps after
    // its own type parameters.
    std::string_view lastWord;
    auto amongInterfaceMembers = [&] {
        return !java && !open.empty() && open.back().kind == OpenScope::Kind::type &&
               open.back().interface;
    };
    for (Token t = tokens.next(); t.kind != TokenKind::end; previous = t, t = tokens.next()) {
        if (t.kind == TokenKind::word) lastWord = t.text;
        if (t.is('<') && previous.kind == TokenKind::word && amongInterfaceMembers()) {
            for (int depth = 1; depth > 0 && (t = tokens.next()).kind != TokenKind::end;)
                depth += t.is('<') ? 1 : t.is('>') ? -1 : 0;
            continue;
        }
        // A C# interface's property or event: its accessors in braces, or
        // "=>" and an expression; with a body when an accessor has one.
        if ((t.is('{') || t.is('=')) && previous.kind == TokenKind::word &&
            amongInterfaceMembers()) {
            const std::string name(previous.text);
            bool body = false;
            if (t.is('=')) {
                const std::size_t at = tokens.position();
                Token arrow = tokens.next();
                if (!arrow.is('>') || arrow.text.data() != text.data() + at) {
                    skipStatement(tokens, arrow);
                    isStatic = false;
                    continue;
                }
                body = true;
                skipStatement(tokens, tokens.next());
            } else {
                for (int depth = 1; depth > 0 && (t = tokens.next()).kind != TokenKind::end;) {
                    if (t.is('{')) {
                        body = body || depth == 1;
                        ++depth;
                    } else if (t.is('}')) {
                        --depth;
                    } else if (t.is('>') && depth == 1 && previous.is('=')) {
                        body = true;  // "get => ..."
                    }
                    previous = t;
                }
            }
            if (body && open.back().type) open.back().type->bodiedMembers.push_back(name);
            isStatic = false;
            continue;
        }
        if (t.is(';') || t.is('}')) {
            isStatic = false;
            if (t.is('}') && !open.empty()) open.pop_back();
            continue;
        }
        if (t.is('{')) {
            isStatic = false;
            if (open.size() >= deepest) return types;
            open.push_back({OpenScope::Kind::other, {}, nullptr, false});
            continue;
        }
        if (t.is("static")) {
            isStatic = true;
            continue;
        }
        if (java && t.is("package") && open.empty()) {
            Token after;
            fileScope = readDottedName(tokens, tokens.next(), after);
            t = after;
            continue;
        }
        if (!java && t.is("namespace") && declaring()) {
            std::string name;
            Token after = tokens.next();
            for (; after.kind == TokenKind::word || after.is('.'); after = tokens.next())
                name += after.text;
            const std::string outer = enclosing();
            std::string full = outer.empty() ? name : outer + "." + name;
            t = after;
            if (after.is(';')) {
                fileScope = std::move(full);
            } else if (after.is('{')) {
                if (open.size() >= deepest) return types;
                open.push_back({OpenScope::Kind::space, std::move(full), nullptr, false});
            }
            continue;
        }
        if (!java && t.is('[')) {  // an attribute
            for (int depth = 1; depth > 0 && (t = tokens.next()).kind != TokenKind::end;)
                depth += t.is('[') ? 1 : t.is(']') ? -1 : 0;
            continue;
        }
        // A C# interface's function: a name before "(" among its members,
        // with a body when "{" or "=>" follows the parameters.
        if (t.is('(') && (previous.kind == TokenKind::word || previous.is('>')) &&
            amongInterfaceMembers()) {
            const std::string name(lastWord);
            int parameters = 0;
            bool any = false;
            for (int depth = 1; depth > 0 && (t = tokens.next()).kind != TokenKind::end;) {
                if (t.is('(') || t.is('<') || t.is('[')) ++depth;
                else if (t.is(')') || t.is('>') || t.is(']')) --depth;
                else if (t.is(',') && depth == 1) ++parameters;
                if (depth > 0) any = true;
            }
            if (any) ++parameters;
            // Constraints may stand between the parameters and the body.
            for (t = tokens.next(); t.kind != TokenKind::end; t = tokens.next()) {
                if (t.is(';') || t.is('{')) break;
                if (t.is('=')) {
                    const std::size_t at = tokens.position();
                    Token arrow = tokens.next();
                    if (arrow.is('>') && arrow.text.data() == text.data() + at) break;
                    t = arrow;
                }
            }
            if (!t.is(';') && t.kind != TokenKind::end && open.back().type)
                open.back().type->bodiedMembers.push_back(name + "/" + std::to_string(parameters));
            if (t.is('{')) {
                if (open.size() >= deepest) return types;
                open.push_back({OpenScope::Kind::other, {}, nullptr, false});
            } else if (!t.is(';')) {
                skipStatement(tokens, t);  // the expression of "=>"
            }
            isStatic = false;
            continue;
        }
        // "X.class" is an expression, "where T : class" a constraint.
        const bool annotationType = java && previous.is('@') && t.is("interface");
        if (!startsType(t) || !declaring() || previous.is('.') || previous.is(':') ||
            previous.is(','))
            continue;
        const bool interface = t.is("interface");
        const bool plainClass = t.is("class") || (!java && t.is("struct"));
        Token name = tokens.next();
        if (!java && t.is("record") && (name.is("class") || name.is("struct"))) name = tokens.next();
        if (name.kind != TokenKind::word) {
            t = name;
            continue;
        }
        const bool aroundInterface = !open.empty() && open.back().interface;
        const bool nested = !open.empty() && open.back().kind == OpenScope::Kind::type;
        const std::string outer = enclosing();
        std::string full = outer.empty() ? std::string(name.text) : outer + "." + std::string(name.text);
        DeclaredType declared;
        declared.ownScope = java && nested &&
                            (isStatic || !plainClass || annotationType || aroundInterface);
        t = tokens.next();
        if (t.is('<')) t = readTypeParameterList(tokens, declared.typeParameters);
        // C#'s Box, Box<T> and Box<T1, T2> are three types.
        if (!java && !declared.typeParameters.empty())
            full += "`" + std::to_string(declared.typeParameters.size());
        // The rest of the head, to its body.
        for (int depth = 0; t.kind != TokenKind::end; t = tokens.next()) {
            if (t.is('(') || t.is('[')) ++depth;
            else if ((t.is(')') || t.is(']')) && depth > 0) --depth;
            else if (depth == 0 && (t.is('{') || t.is(';'))) break;
        }
        auto [at, fresh] = types.emplace(full, std::move(declared));
        isStatic = false;
        if (t.is('{')) {
            if (open.size() >= deepest) return types;
            // A second declaration of the name adds nothing to the first.
            open.push_back({OpenScope::Kind::type, std::move(full), fresh ? &at->second : nullptr,
                            interface || annotationType});
        }
    }
    return types;
}

SourceDeclarations readSourceFileDeclarations(const std::string& path, int language,
                                              const InputRoots& roots) {
    SourceDeclarations found;
    try {
        std::string text = readWholeFile(path, kSourceFileLimit, &roots);
        decodeText(text);
        found.imports = readSourceImports(text, language);
        found.types = readDeclaredTypes(text, language);
    } catch (const VelkError&) {
        // A source gone or changed since it was read tells nothing.
    }
    return found;
}

void admitSourceNamedAlone(InputRoots& roots, const std::string& path) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    if (!error && !roots.contains(real.string())) roots.add(path);
}

namespace {

bool isLiteral(const Token& t) {
    return t.kind == TokenKind::number || t.kind == TokenKind::text ||
           t.kind == TokenKind::character || t.is("true") || t.is("false");
}

// Where an initialiser ends: a "," or ";" (or the bracket around it)
// outside brackets, or the end of the text.
bool endsInitialiser(const Token& t) {
    return t.kind == TokenKind::end || t.is(',') || t.is(';') || t.is(')') || t.is('}');
}

}  // namespace

ConstantLiterals initialisingLiterals(std::string_view text) {
    struct Assigned {
        int count = 0;
        std::string_view literal;  // empty when the last initialiser was none
    };
    std::unordered_map<std::string_view, Assigned> assigned;
    SourceTokens tokens(text);
    Token t = tokens.next();
    while (t.kind != TokenKind::end) {
        if (t.kind != TokenKind::word) {
            t = tokens.next();
            continue;
        }
        const std::string_view name = t.text;
        Token equals = tokens.next();
        if (!equals.is('=')) {
            t = equals;
            continue;
        }
        // "==" compares, "=>" gives a body.
        const std::size_t afterEquals = tokens.position();
        Token first = tokens.next();
        if ((first.is('=') || first.is('>')) && first.text.data() == text.data() + afterEquals) {
            t = tokens.next();
            continue;
        }
        // Only an initialiser of one or two tokens can be a literal, so no
        // more are read: the tokens after them are read on as names, and an
        // initialiser that assigns ("a = b = 1") is seen for both names.
        Assigned& entry = assigned[name];
        ++entry.count;
        entry.literal = {};
        Token last = first;
        if (first.is('-')) {
            Token number = tokens.next();
            last = number;
            if (number.kind != TokenKind::number) {
                t = number;
                continue;
            }
        } else if (!isLiteral(first)) {
            t = first;
            continue;
        }
        t = tokens.next();
        if (endsInitialiser(t)) {
            const char* begin = first.text.data();
            entry.literal = std::string_view(begin, last.text.data() + last.text.size() - begin);
        }
    }
    ConstantLiterals literals;
    for (const auto& [name, entry] : assigned)
        if (entry.count == 1 && !entry.literal.empty()) literals.emplace(name, entry.literal);
    return literals;
}
