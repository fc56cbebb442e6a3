#!/usr/bin/env python3
"""A reference list of the types and members that C++ headers declare, made
with clang's AST and not with our reader, in the format that
corpus-check.sh -expect=FILE compares in both directions (how much of it was
read, and how much of what was read it declares):

    type<TAB>PACKAGE<TAB>NAME<TAB>KIND<TAB>FILE
    member<TAB>PACKAGE.CLASS<TAB>NAME<TAB>ARGUMENT COUNT (-1: not a function)<TAB>KIND<TAB>FILE
    file<TAB>PATH (each header the list covers)

    bench/clang-reference.py [--package=corpus] [--root=DIR] HEADER|FOLDER... > ref.txt
    bench/corpus-check.sh -expect=ref.txt DIR

Every header goes into one translation unit; a header that does not compile
alone is tried after all the others and left out (named on stderr) when it
still adds errors. The file lines name the headers that compiled (and those
they include of the ones given, or below DIR with --root): what the reader
reads from any other file is no part of the comparison. Only declarations
spelled (after macro expansion) in those files are listed, and they are
counted as the reader's model counts them, with the default settings:
  - types: named classes, structs and unions with a body, named enums with
    their constants, typedefs and alias declarations (each also a member of
    its own name), namespaces; a nested type is OUTER::NAME; a class or enum
    without a name that a typedef names is that name's class or enum (and no
    typedef); an explicit or partial specialisation is NAME<ARGUMENTS> as
    written, macros expanded; a struct or union without a name that declares a variable is
    HOLDER::anonymous_struct_N (N counting such types of each keyword in
    the holder), one without either holds members of the scope around it;
    the globals record "(PACKAGE  globals)" holds what file level declares;
    what a file included inside a namespace or class declares stands at
    that file's level, and a namespace that a macro of another file opens
    is none, as the reader, reading the file alone, sees them;
  - members: methods, constructors, destructors and conversions (argument
    count = declared parameters, "..." counting as one), fields and static
    data; functions and variables outside classes belong to the namespace,
    or to the globals record at file level. A member is listed once, where
    it is first declared in the files covered: a definition outside its
    class (void X::f() {}, int X::n = 0;) adds nothing to the declaration,
    and only when the class declares it in a file not covered is it the
    member's one entry;
  - left out: what a macro defined in another file declares (the reader
    reads each file alone), what the compiler declares implicitly, friends
    (a friend is no member; a function that a friend declaration names
    first is listed where the namespace declares it), using declarations,
    anonymous enums and namespaces, forward declarations, template
    instantiations.
Kinds: class, struct, union, enum, namespace, typedef, globals; constructor,
destructor, method, function, field, variable, enum constant, typedef.

A folder given stands for every header below it (.h, .H, .hh, .hpp, .hxx).
FLTK, and a fixed subset of Boost 1.74 (twenty libraries, 878
headers: a reference of all of Boost takes clang hours, and many of its
headers need others before them):
  bench/clang-reference.py /usr/include/FL > fltk.ref
  bench/corpus-check.sh -ext=H,h -expect=fltk.ref /usr/include/FL
  bench/clang-reference.py /usr/include/boost/{circular_buffer,container,core,date_time,format,function,heap,interprocess,intrusive,lexical_cast,lockfree,move,multi_index,optional,signals2,smart_ptr,tuple,unordered,utility,variant2} > boost.ref
  bench/corpus-check.sh -ext=hpp,h -expect=boost.ref /usr/include/boost/{circular_buffer,container,core,date_time,format,function,heap,interprocess,intrusive,lexical_cast,lockfree,move,multi_index,optional,signals2,smart_ptr,tuple,unordered,utility,variant2}
JOBS (default 3) compilers try the headers one by one at once.
"""
import concurrent.futures
import functools
import json
import os
import re
import subprocess
import sys
import tempfile

CLANG = os.environ.get("CLANG", "clang++")
# CLANG_FLAGS adds to these, e.g. "-fPIC -I/usr/include/x86_64-linux-gnu/qt6".
FLAGS = ["-x", "c++", "-std=c++17", "-fsyntax-only", "-w"] + os.environ.get("CLANG_FLAGS", "").split()

RECORDS = {"CXXRecordDecl", "ClassTemplateSpecializationDecl",
           "ClassTemplatePartialSpecializationDecl"}
SPECIALISATIONS = {"ClassTemplateSpecializationDecl", "ClassTemplatePartialSpecializationDecl"}
FUNCTIONS = {"FunctionDecl", "CXXMethodDecl", "CXXConstructorDecl",
             "CXXDestructorDecl", "CXXConversionDecl"}
# The headers a folder given holds: those corpus-check.sh reads with
# -ext=hpp,h (Boost) or -ext=H,h (FLTK), and their kin.
HEADER_EXTENSIONS = {".h", ".H", ".hh", ".hpp", ".hxx"}
FUNCTION_KINDS = {"CXXConstructorDecl": "constructor", "CXXDestructorDecl": "destructor"}


def translation_unit(headers):
    tu = tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False)
    with tu:
        tu.write("".join('#include "%s"\n' % h for h in headers))
    return tu.name


def compiles(headers):
    tu = translation_unit(headers)
    try:
        result = subprocess.run([CLANG] + FLAGS + [tu], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        return result.returncode == 0
    finally:
        os.unlink(tu)


def included_by(headers):
    """Every file that a translation unit of the headers reads."""
    tu = translation_unit(headers)
    try:
        out = subprocess.run([CLANG] + FLAGS + ["-H", tu], stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, check=False)
        return {os.path.realpath(m.group(1)) for m in
                re.finditer(r"^\.+ (.+)$", out.stderr.decode(errors="replace"), re.M)}
    finally:
        os.unlink(tu)


def choose(headers):
    # JOBS compilers at once: a library's headers are tried one by one.
    with concurrent.futures.ThreadPoolExecutor(int(os.environ.get("JOBS", "3"))) as pool:
        alone = [h for h, ok in zip(headers, pool.map(lambda h: compiles([h]), headers)) if ok]
    chosen = list(alone)
    # A header that needs others before it is read anyway where one of
    # those that compiled includes it; only the rest are tried after them.
    read = included_by(chosen) if len(alone) < len(headers) else set()
    for h in headers:
        if h in alone or h in read:
            continue
        if compiles(chosen + [h]):
            chosen.append(h)
        else:
            print("left out (does not compile): " + h, file=sys.stderr)
    return chosen


def dump(headers):
    tu = translation_unit(headers)
    try:
        out = subprocess.run([CLANG] + FLAGS + ["-Xclang", "-ast-dump=json", tu],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
        return json.loads(out.stdout)
    finally:
        os.unlink(tu)


class Files:
    """The dump names a location's file only when it differs from that of
    the location printed before it: walking the dump in its order recovers
    each declaration's file (of the macro expansion, where there is one)."""

    def __init__(self):
        self.last = None
        self.line = 0
        self.offset = None

    def location(self, loc):
        """The file of the location, and that of its spelling when a macro
        made it (else None). self.line is then its line (of the expansion)."""
        if "spellingLoc" in loc:
            spelling, _ = self.location(loc["spellingLoc"])
            expansion, _ = self.location(loc["expansionLoc"])
            return expansion, spelling
        if "file" in loc:
            self.last = loc["file"]
        if "line" in loc:
            self.line = loc["line"]
        self.offset = loc.get("offset")
        return self.last, None

    def walk(self, node):
        stack = [node]
        while stack:
            item = stack.pop()
            if isinstance(item, list):
                stack.extend(reversed(item))
                continue
            if not isinstance(item, dict):
                continue
            if "kind" in item and "loc" in item:
                item["_file"], item["_spelling"] = self.location(item["loc"])
                item["_line"], item["_offset"] = self.line, self.offset
                if "range" in item:
                    self.location(item["range"]["begin"])
                    self.location(item["range"]["end"])
                rest = [v for k, v in item.items() if k not in ("loc", "range") and k[0] != "_"]
            else:
                rest = list(item.values())
            if "begin" in item and "end" in item and "kind" not in item:
                self.location(item["begin"])
                self.location(item["end"])
                continue
            stack.extend(reversed(rest))


@functools.lru_cache(maxsize=None)
def same_file(a, b):
    return a == b or os.path.realpath(a) == os.path.realpath(b)


def operator_name(name):
    # "operator const char *" reads "operator const char*" in our lists.
    return name.replace(" *", "*").replace(" &", "&")


def normalized(text):
    """A template argument list as the reader spells it: one blank between
    two words and after ",", and after ">", ")" or "]" before a word; no
    other blank."""
    tokens = re.findall(r"\w+|\S", text)
    out = ""
    for token in tokens:
        if out and (re.match(r"\w", token) and (re.match(r"\w", out[-1]) or out[-1] in ">)]")
                    or out[-1] == ","):
            out += " "
        out += token
    return out


@functools.lru_cache(maxsize=None)
def source(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return b""


def written_conversion(fn, preprocessed):
    """A conversion function's name as the compiler reads its declaration,
    macros expanded ("operator T const&"; clang names the type as it
    resolves it), or None when it is not found."""
    if not fn.get("_file") or not fn.get("_line"):
        return None
    path, first = os.path.realpath(fn["_file"]), fn["_line"]
    text = " ".join(preprocessed.get((path, n), "") for n in range(first, first + 10))
    written = re.search(r"\boperator\b([^(;{}]*)\(", text)
    return normalized("operator " + written.group(1)) if written else None


def preprocess(headers):
    """The text the compiler reads of each line of each file: after macro
    expansion, by (real path, line number)."""
    tu = translation_unit(headers)
    try:
        out = subprocess.run([CLANG] + FLAGS + ["-E", "-dD", tu], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, check=False).stdout
    finally:
        os.unlink(tu)
    lines, macros, path, number = {}, Macros(), None, 0
    for text in out.decode(errors="replace").split("\n"):
        marker = re.match(r'# (\d+) "(.*)"', text)
        if marker:
            number, path = int(marker.group(1)), marker.group(2)
            path = os.path.realpath(path) if not path.startswith("<") else None
            continue
        if text.startswith("#define "):
            macros.define(text, path)
        elif path is not None and text.strip():
            lines[(path, number)] = text
        number += 1
    return lines, macros


class Macros:
    """Where each macro is defined, and what its text uses."""

    def __init__(self):
        self.files = {}   # name -> real paths of the files that define it
        self.uses = {}    # name -> the words of its text that are no parameter

    def define(self, line, path):
        head = re.match(r"#define (\w+)(\(([^)]*)\))?\s*(.*)", line)
        if not head:
            return
        name, parameters, text = head.group(1), head.group(3) or "", head.group(4)
        self.files.setdefault(name, set()).add(path)
        own = set(re.findall(r"\w+", parameters)) | {"__VA_ARGS__"}
        self.uses.setdefault(name, set()).update(w for w in re.findall(r"[A-Za-z_]\w*", text)
                                                 if w not in own)

    @functools.lru_cache(maxsize=None)
    def readable(self, name, path):
        """True when the macro, and every macro its text uses, is defined in
        the file: the reader, reading the file alone, expands it as the
        compiler does."""
        seen, todo = set(), [name]
        while todo:
            macro = todo.pop()
            if macro in seen or macro not in self.files:
                continue
            seen.add(macro)
            if path not in self.files[macro]:
                return False
            todo.extend(self.uses[macro])
        return name in seen


def invoked_macro(node):
    """The name of the macro whose invocation made the node: the word at
    the place of its expansion."""
    if node.get("_offset") is None or not node.get("_file"):
        return None
    word = re.match(rb"\w+", source(node["_file"])[node["_offset"]:node["_offset"] + 256])
    return word.group(0).decode() if word else None


def written_arguments(node, preprocessed):
    """The template argument list of a specialisation as the compiler reads
    it, macros expanded ("<T*, 0>"), or None when it is not found."""
    if not node.get("_file") or not node.get("_line"):
        return None
    path, first = os.path.realpath(node["_file"]), node["_line"]
    text = " ".join(preprocessed.get((path, n), "") for n in range(first, first + 40))
    head = re.search(r"\b%s\s*<" % re.escape(node.get("name", "")), text)
    if not head:
        return None
    at = head.end() - 1
    depth, parens = 0, 0
    for end in range(at, len(text)):
        c = text[end]
        if c in "([{":
            parens += 1
        elif c in ")]}":
            parens -= 1
        elif parens == 0 and c == "<":
            depth += 1
        elif parens == 0 and c == ">":
            depth -= 1
            if depth == 0:
                return normalized(text[at:end + 1])
        elif parens == 0 and c == ";":
            return None
    return None


class Reference:
    def __init__(self, root, headers, package, preprocessed=None, macros=None):
        self.preprocessed = preprocessed or {}
        self.macros = macros or Macros()
        self.root = root.rstrip("/") + "/" if root else None
        self.headers = set(headers)
        self.package = package
        self.globals = "(%s  globals)" % package
        self.types = {}     # qualified name -> (kind, file)
        self.members = []   # (owner, name, count, kind, file)
        self.names = {}     # id of a class or namespace -> its qualified name
        self.classes = set()  # ids of classes (not namespaces)
        self.listed = set()   # ids of the declarations listed, or of redeclarations of them
        self.anonymous = {}   # (holder, keyword) -> anonymous types named so far

    def mine(self, node):
        f = node.get("_file")
        if not f or not self.below_root(f):
            return False
        # Declared by a macro of another file, the name given to it as an
        # argument or not: the reader reads no other file, so it never sees
        # what such a macro declares. A name a macro pasted together
        # ("<scratch space>") is the reader's only where the macro invoked
        # there, and each macro its text uses, is the file's own.
        spelling = node.get("_spelling")
        if not spelling:
            return True
        invoked = invoked_macro(node)
        if spelling.startswith("<"):
            return self.macros.readable(invoked, os.path.realpath(f))
        return os.path.realpath(f) in self.macros.files.get(invoked, ())

    @functools.lru_cache(maxsize=None)
    def below_root(self, path):
        path = os.path.realpath(path)
        return path.startswith(self.root) if self.root else path in self.headers

    def foreign(self, node, home):
        """True when the node is written in a file covered other than home."""
        f = node.get("_file")
        return bool(f) and not same_file(f, home) and self.below_root(f)

    def covered(self, included):
        return sorted(f for f in included if self.below_root(f))

    def add_type(self, qualified, kind, node):
        self.types.setdefault(qualified, (kind, os.path.realpath(node["_file"])))

    def member(self, owner, name, count, kind, node):
        self.members.append((owner, operator_name(name), count, kind,
                             os.path.realpath(node["_file"])))

    @staticmethod
    def arguments(fn):
        inner = fn.get("inner", [])
        count = sum(1 for n in inner if n.get("kind") == "ParmVarDecl")
        return count + (1 if fn.get("variadic") else 0)

    @staticmethod
    def typedef_target(node):
        """The id of the nameless class or enum that a typedef names by
        declaring it ("typedef struct { ... } S;"), else None."""
        for inner in node.get("inner", []):
            owned = inner.get("ownedTagDecl")
            if owned and not owned.get("name"):
                return owned.get("id")
        return None

    def anonymous_name(self, holder, keyword):
        count = self.anonymous.get((holder, keyword), 0) + 1
        self.anonymous[(holder, keyword)] = count
        name = "anonymous_%s_%d" % (keyword, count)
        return holder + "::" + name if holder else name

    def scope(self, node, prefix, in_class, home=None):
        """The declarations that node holds, under prefix; home is the file
        that opens the scope."""
        children = node.get("inner", [])
        if prefix and home:
            # What a file included inside a namespace or class declares
            # stands at that file's own level to the reader, which reads
            # the file alone.
            runs, start = [], 0
            for index in range(1, len(children) + 1):
                if index == len(children) or self.foreign(children[index], home) != \
                        self.foreign(children[start], home):
                    runs.append(children[start:index])
                    start = index
            if len(runs) > 1 or (runs and self.foreign(runs[0][0], home)):
                for run in runs:
                    if self.foreign(run[0], home):
                        self.scope({"inner": run}, "", False, run[0]["_file"])
                    else:
                        self.scope({"inner": run}, prefix, in_class, None)
                return
        owner = prefix or self.globals
        typedef_names = {}
        for child in children:
            if child.get("kind") == "TypedefDecl" and self.typedef_target(child):
                typedef_names.setdefault(self.typedef_target(child), child["name"])
        for index, child in enumerate(children):
            kind = child.get("kind")
            if child.get("isImplicit"):
                continue
            name = child.get("name", "")
            qualified = prefix + "::" + name if prefix else name
            # Defined outside its class or namespace (class Outer::Inner {}).
            outer = self.names.get(child.get("parentDeclContextId"))
            if outer is not None and name:
                qualified = outer + "::" + name if outer else name
            if kind == "LinkageSpecDecl":
                self.scope(child, prefix, in_class, home)
            elif kind == "NamespaceDecl":
                if not name:
                    continue
                if self.mine(child):
                    self.add_type(qualified, "namespace", child)
                elif child.get("_file") and self.below_root(child["_file"]):
                    # Opened by a macro of another file: the reader reads
                    # what it holds without it.
                    self.names[child.get("id")] = prefix
                    self.scope(child, prefix, in_class, home)
                    continue
                self.names[child.get("id")] = qualified
                self.scope(child, qualified, False, child.get("_file"))
            elif kind == "ClassTemplateDecl":
                for pattern in child.get("inner", []):
                    if pattern.get("kind") == "CXXRecordDecl":
                        self.record(pattern, qualified, child)
            elif kind in RECORDS:
                if kind in SPECIALISATIONS:
                    arguments = written_arguments(child, self.preprocessed)
                    if arguments is None:
                        continue
                    self.record(child, qualified + arguments, child)
                elif name:
                    self.record(child, qualified, child)
                elif child.get("id") in typedef_names:
                    self.record(child, prefix + "::" + typedef_names[child["id"]] if prefix
                                else typedef_names[child["id"]], child)
                elif child.get("completeDefinition"):
                    self.nameless(child, children[index + 1:], prefix, in_class)
            elif kind == "EnumDecl":
                if not child.get("inner"):
                    continue
                if not name:
                    if child.get("id") not in typedef_names:
                        continue  # an anonymous enum is not documented
                    name = typedef_names[child["id"]]
                    qualified = prefix + "::" + name if prefix else name
                if self.mine(child):
                    self.add_type(qualified, "enum", child)
                    for constant in child["inner"]:
                        if constant.get("kind") == "EnumConstantDecl":
                            self.member(qualified, constant["name"], -1, "enum constant", child)
            elif kind in ("TypedefDecl", "TypeAliasDecl", "TypeAliasTemplateDecl"):
                if self.typedef_target(child):
                    continue  # the name of the class or enum it declares
                if self.mine(child):
                    self.add_type(qualified, "typedef", child)
                    self.member(qualified, name, -1, "typedef", child)
            elif kind == "FunctionTemplateDecl":
                for fn in child.get("inner", []):
                    if fn.get("kind") in FUNCTIONS:
                        self.function(fn, owner, in_class, child)
            elif kind in FUNCTIONS:
                self.function(child, owner, in_class, child)
            elif kind in ("FieldDecl", "VarDecl"):
                if name:
                    self.variable(child, owner, in_class)
            elif kind == "FriendDecl":
                # No member, but a link in the chain of declarations of a
                # function the namespace declares before and after it.
                for friend in child.get("inner", []):
                    self.redeclared(friend, *[f for f in friend.get("inner", [])
                                              if f.get("kind") in FUNCTIONS])

    def nameless(self, record, following, prefix, in_class):
        """A struct or union without a name: of the variables it declares
        (a type of its own), or holding members of the scope around it."""
        after = following[0] if following else {}
        if after.get("kind") in ("FieldDecl", "VarDecl") and after.get("isImplicit") \
                and not after.get("name"):
            self.scope(record, prefix, in_class)
        elif after.get("kind") in ("FieldDecl", "VarDecl") and after.get("name") \
                and "(unnamed" in after.get("type", {}).get("qualType", ""):
            self.record(record, self.anonymous_name(prefix, record.get("tagUsed", "struct")), record)

    def redeclared(self, *nodes):
        """True when one of the nodes redeclares what is listed already;
        the nodes' ids then count as listed too, for later redeclarations."""
        if any(n.get("previousDecl") in self.listed for n in nodes):
            self.listed.update(n.get("id") for n in nodes)
            return True
        return False

    def outside_owner(self, node, owner, in_class):
        """The class a member met outside it belongs to (owner inside)."""
        if in_class:
            return owner
        parent = node.get("parentDeclContextId")
        return self.names[parent] if parent in self.classes else None

    def function(self, fn, owner, in_class, located):
        if fn.get("isImplicit"):
            return
        cls = self.outside_owner(located, owner, in_class)
        if cls is None and fn.get("kind") != "FunctionDecl":
            return
        if self.redeclared(fn, located) or not self.mine(located):
            return
        self.listed.update((fn.get("id"), located.get("id")))
        if cls is not None:
            kind = FUNCTION_KINDS.get(fn["kind"], "method")
        else:
            # Defined outside its namespace: void ns::f() {}.
            kind, cls = "function", self.names.get(located.get("parentDeclContextId"), owner)
        name = fn["name"]
        if fn["kind"] == "CXXConversionDecl":
            name = written_conversion(fn, self.preprocessed) or name
        if kind in ("constructor", "destructor"):
            # A class template's constructor is named with the template's
            # arguments ("Box<T>"); the reader names it as the source does.
            name = re.sub(r"<.*>$", "", name)
        self.member(cls, name, self.arguments(fn), kind, located)

    def variable(self, var, owner, in_class):
        cls = self.outside_owner(var, owner, in_class)
        if self.redeclared(var) or not self.mine(var):
            return
        self.listed.add(var.get("id"))
        if cls is not None:
            self.member(cls, var["name"], -1, "field", var)
        else:
            self.member(self.names.get(var.get("parentDeclContextId"), owner), var["name"], -1,
                        "variable", var)

    def record(self, node, qualified, located):
        self.names[node.get("id")] = qualified
        self.classes.add(node.get("id"))
        # What a class the reader cannot see holds, it cannot see either.
        if not node.get("completeDefinition") or not self.mine(located):
            return
        self.add_type(qualified, node.get("tagUsed", "class"), located)
        self.scope(node, qualified, True, located.get("_file"))

    def lines(self, covered):
        types = dict(self.types)
        globals_members = [m for m in self.members if m[0] == self.globals]
        if globals_members:
            types.setdefault(self.globals, ("globals", globals_members[0][4]))
        out = ["type\t%s\t%s\t%s\t%s" % (self.package, t, kind, f)
               for t, (kind, f) in sorted(types.items())]
        out += ["member\t%s.%s\t%s\t%d\t%s\t%s" % ((self.package,) + m) for m in sorted(self.members)]
        out += ["file\t" + f for f in covered]
        return out


def main(argv):
    package, root, headers = "corpus", None, []
    for arg in argv:
        if arg.startswith("--package="):
            package = arg.split("=", 1)[1]
        elif arg.startswith("--root="):
            root = os.path.realpath(arg.split("=", 1)[1])
        elif os.path.isdir(arg):
            headers += [os.path.realpath(os.path.join(folder, name))
                        for folder, _, names in os.walk(arg) for name in names
                        if os.path.splitext(name)[1] in HEADER_EXTENSIONS]
        else:
            headers.append(os.path.realpath(arg))
    if not headers:
        print(__doc__, file=sys.stderr)
        return 2
    chosen = choose(sorted(headers))
    tree, included = dump(chosen), included_by(chosen)
    Files().walk(tree)
    reference = Reference(root, headers, package, *preprocess(chosen))
    reference.scope(tree, "", False)
    sys.stdout.write("".join(line + "\n" for line in reference.lines(reference.covered(included))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
