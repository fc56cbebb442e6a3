/*
 * Reads a reference list of type and member lines, matches the entries the reader produced against
 * it line by line, and reports how much of each side the other holds. readReference turns the text
 * into a Reference, compareWithReference pairs read and reference entries and counts them by group
 * (type or member) and kind, and comparisonReport sums those counts into precision, the share of
 * read entries the reference declares, and recall, the share of reference entries that were read.
 * When the reference lists files, read entries of other files are kept out of the counts.
 */
#include "bench/ReferenceComparison.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <unordered_map>

namespace {

// Splits at every tab and keeps empty fields: "a\t\tb" gives {"a", "", "b"}, a trailing tab gives
// an empty last field, and an empty line gives one empty field, so the result is never empty.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', at);
        out.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos) return out;
        at = tab + 1;
    }
}

// An optional minus, then at least one digit: "-1" and "12" pass, while "-", "" and "1a" do not.
bool isCount(const std::string& text) {
    std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    if (at == text.size()) return false;
    for (; at < text.size(); ++at)
        if (text[at] < '0' || text[at] > '9') return false;
    return true;
}

std::string joined(const std::vector<std::string>& parts, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += (i > from ? "\t" : "") + parts[i];
    return out;
}

std::string percent(int part, int whole) {
    char text[32];
    // A whole of zero counts as 100%, so an empty category does not read as a failure; 3 of 4
    // gives "75.00%".
    std::snprintf(text, sizeof text, "%.2f%%", whole ? 100.0 * part / whole : 100.0);
    return text;
}

std::string groupOf(const ListEntry& entry) {
    return entry.line.rfind("type\t", 0) == 0 ? "type" : "member";
}

std::string describe(const ListEntry& entry) {
    std::string out = entry.line + '\t' + entry.kind;
    for (std::size_t i = 0; i < entry.files.size(); ++i)
        out += (i == 0 ? "\t" : " ") + entry.files[i];
    return out;
}

}  // namespace

Reference readReference(std::istream& in) {
    Reference reference;
    // Counts every line, comments and blanks included, so an error names the line as it stands in
    // the file.
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // A carriage return left by a CRLF file would otherwise end up in the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> parts = fields(line);
        // A file line must hold exactly one non-empty path; any other file line falls through to
        // the error below.
        if (parts[0] == "file" && parts.size() == 2 && !parts[1].empty()) {
            reference.files.insert(parts[1]);
            continue;
        }
        // The key fields: what a read line holds.
        const std::size_t key = parts[0] == "type" ? 3 : parts[0] == "member" ? 4 : 0;
        if (key == 0 || parts.size() < key || parts.size() > key + 2 ||
            (key == 4 && !isCount(parts[3])))
            throw std::runtime_error("line " + std::to_string(number) +
                                     " is no type, member or file line: " + line);
        ListEntry entry{joined(parts, 0, key), "", {}};
        if (parts.size() > key && !parts[key].empty()) entry.kind = parts[key];
        else entry.kind = key == 3 ? "type" : parts[3] == "-1" ? "variable" : "function";
        if (parts.size() > key + 1 && !parts[key + 1].empty()) entry.files.push_back(parts[key + 1]);
        reference.entries.push_back(std::move(entry));
    }
    // Compared with nothing, everything read would count as invented.
    if (reference.entries.empty()) throw std::runtime_error("holds no type or member line");
    return reference;
}

Comparison compareWithReference(const std::vector<ListEntry>& read, const Reference& reference) {
    Comparison result;
    auto covered = [&reference](const ListEntry& entry) {
        // With no file lines in the reference, or no files on the entry, every read entry counts;
        // otherwise it counts when any of its files is listed.
        if (reference.files.empty() || entry.files.empty()) return true;
        for (const std::string& file : entry.files)
            if (reference.files.contains(file)) return true;
        return false;
    };
    // The read entries not matched yet, by line.
    std::unordered_map<std::string, std::vector<std::size_t>> unmatched;
    // Indices are kept in read order, so among equal lines the earlier read entry is taken first.
    for (std::size_t i = 0; i < read.size(); ++i) unmatched[read[i].line].push_back(i);
    std::vector<bool> matched(read.size(), false);
    std::vector<bool> found(reference.entries.size(), false);
    auto shareAFile = [](const ListEntry& a, const ListEntry& b) {
        for (const std::string& file : a.files)
            if (std::find(b.files.begin(), b.files.end(), file) != b.files.end()) return true;
        return false;
    };
    // Of the entries read of one line, each reference entry takes one read
    // from its own file first, so that those left over are named by theirs.
    for (const bool sameFile : {true, false})
        for (std::size_t r = 0; r < reference.entries.size(); ++r) {
            if (found[r]) continue;
            auto hit = unmatched.find(reference.entries[r].line);
            if (hit == unmatched.end()) continue;
            std::vector<std::size_t>& candidates = hit->second;
            for (auto it = candidates.begin(); it != candidates.end(); ++it)
                if (!sameFile || shareAFile(reference.entries[r], read[*it])) {
                    matched[*it] = true;
                    found[r] = true;
                    // Erasing takes the read entry out of the pool so that no other reference
                    // entry uses it; the break comes at once, so the erased iterator is not used
                    // again.
                    candidates.erase(it);
                    break;
                }
        }
    for (std::size_t r = 0; r < reference.entries.size(); ++r) {
        const ListEntry& entry = reference.entries[r];
        // Expected and found are counted under the reference entry's kind, and read and declared
        // below under the read entry's kind, so the two sides of one row may come from different
        // entries.
        KindCounts& counts = result.kinds[groupOf(entry)][entry.kind];
        ++counts.expected;
        if (found[r]) ++counts.found;
        else result.missed.push_back(entry);
    }
    for (std::size_t i = 0; i < read.size(); ++i) {
        // An uncovered read entry counts only as uncovered, even when it matched a reference
        // entry.
        if (!covered(read[i])) {
            ++result.uncovered;
            continue;
        }
        KindCounts& counts = result.kinds[groupOf(read[i])][read[i].kind];
        ++counts.read;
        if (matched[i]) ++counts.declared;
        else result.invented.push_back(read[i]);
    }
    return result;
}

std::string comparisonReport(const Comparison& comparison, bool verbose) {
    std::map<std::string, KindCounts> totals;
    for (const auto& [group, kinds] : comparison.kinds)
        for (const auto& [kind, counts] : kinds) {
            KindCounts& total = totals[group];
            total.read += counts.read;
            total.declared += counts.declared;
            total.expected += counts.expected;
            total.found += counts.found;
        }
    // operator[] makes an empty total when a group has no entry, and percent then reports 100.00%
    // for it.
    const KindCounts& types = totals["type"];
    const KindCounts& members = totals["member"];
    std::string out;
    if (verbose) {
        for (const ListEntry& entry : comparison.missed) out += "not read: " + describe(entry) + '\n';
        for (const ListEntry& entry : comparison.invented)
            out += "not declared: " + describe(entry) + '\n';
    }
    out += "reference: types " + std::to_string(types.found) + " / " + std::to_string(types.expected) +
           " = " + percent(types.found, types.expected) + ", members " +
           std::to_string(members.found) + " / " + std::to_string(members.expected) + " = " +
           percent(members.found, members.expected) + '\n';
    out += "declared: types " + std::to_string(types.declared) + " / " + std::to_string(types.read) +
           " = " + percent(types.declared, types.read) + ", members " +
           std::to_string(members.declared) + " / " + std::to_string(members.read) + " = " +
           percent(members.declared, members.read) + " of what was read";
    // Only mentioned when some read entries were left out because of their files.
    if (comparison.uncovered)
        out += " (" + std::to_string(comparison.uncovered) +
               " entries of files the reference does not cover left out)";
    out += '\n';
    char row[160];
    std::snprintf(row, sizeof row, "%-22s %8s %8s %9s %9s %8s %7s\n", "kind", "read", "declared",
                  "precision", "reference", "read", "recall");
    out += row;
    for (const auto& [group, kinds] : comparison.kinds)
        for (const auto& [kind, c] : kinds) {
            // "-" marks a ratio with nothing to divide by, where the totals above would show 100%.
            const std::string precision = c.read ? percent(c.declared, c.read) : "-";
            const std::string recall = c.expected ? percent(c.found, c.expected) : "-";
            // Each row names its group and kind together, as "member field", padded to 22
            // characters.
            std::snprintf(row, sizeof row, "%-22s %8d %8d %9s %9d %8d %7s\n",
                          (group + ' ' + kind).c_str(), c.read, c.declared, precision.c_str(),
                          c.expected, c.found, recall.c_str());
            out += row;
        }
    return out;
}
