#!/usr/bin/env python3
"""Tests of the reference makers bench/clang-reference.py and
bench/JavaReference.java: hand-made sources against the lists written from
them by hand. Each part is skipped where its compiler is missing."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CLANG = os.environ.get("CLANG", "clang++")


def java_feature_release():
    java = shutil.which("java")
    if not java:
        return 0
    out = subprocess.run([java, "-version"], stderr=subprocess.PIPE, stdout=subprocess.DEVNULL,
                         timeout=60).stderr.decode()
    found = re.search(r'version "(\d+)', out)
    return int(found.group(1)) if found else 0


class MakerTest(unittest.TestCase):
    def setUp(self):
        self.dir = os.path.realpath(tempfile.mkdtemp(prefix="reference-makers-test-"))
        self.addCleanup(shutil.rmtree, self.dir)

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(textwrap.dedent(text))
        return path

    def entries(self, command):
        """The type and member lines (without the file) and the file lines."""
        out = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             timeout=240, check=True).stdout.decode()
        lines, files = [], []
        for line in out.splitlines():
            fields = line.split("\t")
            if fields[0] == "file":
                files.append(fields[1])
            else:
                lines.append("\t".join(fields[:-1]))
                self.assertTrue(os.path.isabs(fields[-1]), line)
        return sorted(lines), sorted(files)


@unittest.skipUnless(shutil.which(CLANG), "no clang++")
class ClangReferenceTest(MakerTest):
    def reference(self, *headers):
        return self.entries([sys.executable, os.path.join(HERE, "clang-reference.py")] + list(headers))

    def test_friends_are_no_members_and_each_member_is_listed_once(self):
        header = self.write("table.h", """\
            #define TABLE_API inline
            #define GETTER(NAME) int NAME() const { return 0; }
            namespace db {
            class Table {
            public:
                Table();
                TABLE_API friend void swap(Table& a, Table& b) {}
                friend bool operator==(const Table&, const Table&);
                friend class Cursor;
                GETTER(size)
                void put(int key);
                void put(const char* key);
                static int instances;
            };
            bool operator==(const Table&, const Table&);
            inline bool operator==(const Table&, const Table&) { return true; }
            int rows(const Table&);
            class Cursor { friend int rows(const Table&); };
            inline int rows(const Table&) { return 0; }
            inline void Table::put(int) {}
            int Table::instances = 0;
            }
            """)
        lines, files = self.reference(header)
        self.assertEqual(lines, sorted([
            "type\tcorpus\tdb\tnamespace",
            "type\tcorpus\tdb::Table\tclass",
            "member\tcorpus.db\toperator==\t2\tfunction",
            "member\tcorpus.db\trows\t1\tfunction",
            "type\tcorpus\tdb::Cursor\tclass",
            "member\tcorpus.db::Table\tTable\t0\tconstructor",
            "member\tcorpus.db::Table\tsize\t0\tmethod",
            "member\tcorpus.db::Table\tput\t1\tmethod",
            "member\tcorpus.db::Table\tput\t1\tmethod",
            "member\tcorpus.db::Table\tinstances\t-1\tfield",
        ]))
        self.assertEqual(files, [header])

    def test_a_definition_is_the_member_where_its_class_is_not_covered(self):
        self.write("widget.h", "class Widget { void show(int times); static int made; };\n")
        source = self.write("widget_impl.h", """\
            #include "widget.h"
            void Widget::show(int) {}
            int Widget::made = 1;
            """)
        lines, files = self.reference(source)
        self.assertEqual(lines, sorted([
            "member\tcorpus.Widget\tshow\t1\tmethod",
            "member\tcorpus.Widget\tmade\t-1\tfield",
        ]))
        self.assertEqual(files, [source])

    def test_types_without_a_name_are_counted_as_the_reader_names_them(self):
        header = self.write("shapes.h", """\
            typedef struct { int x; } Point;
            typedef enum { Red, Green } Colour;
            class Canvas {
                union { int handle; void* pointer; };
                struct { int w, h; } area, margin;
                union { long bits; } flags;
                enum { Limit = 4 };
            };
            template <class T, int N> struct Buffer { Buffer(); ~Buffer(); };
            template <class T> struct Buffer<T *,0> { void grow(); };
            #define BUFFER_OF(N) template <class T> struct Buffer<T, N> { };
            BUFFER_OF(0x10)
            template <class T> struct Buffer<T, sizeof(T{})>
            { };
            """)
        lines, _ = self.reference(header)
        self.assertEqual(lines, sorted([
            "type\tcorpus\tPoint\tstruct",
            "member\tcorpus.Point\tx\t-1\tfield",
            "type\tcorpus\tColour\tenum",
            "member\tcorpus.Colour\tRed\t-1\tenum constant",
            "member\tcorpus.Colour\tGreen\t-1\tenum constant",
            "type\tcorpus\tCanvas\tclass",
            "member\tcorpus.Canvas\thandle\t-1\tfield",
            "member\tcorpus.Canvas\tpointer\t-1\tfield",
            "member\tcorpus.Canvas\tarea\t-1\tfield",
            "member\tcorpus.Canvas\tmargin\t-1\tfield",
            "member\tcorpus.Canvas\tflags\t-1\tfield",
            "type\tcorpus\tCanvas::anonymous_struct_1\tstruct",
            "member\tcorpus.Canvas::anonymous_struct_1\tw\t-1\tfield",
            "member\tcorpus.Canvas::anonymous_struct_1\th\t-1\tfield",
            "type\tcorpus\tCanvas::anonymous_union_1\tunion",
            "member\tcorpus.Canvas::anonymous_union_1\tbits\t-1\tfield",
            "type\tcorpus\tBuffer\tstruct",
            "member\tcorpus.Buffer\tBuffer\t0\tconstructor",
            "member\tcorpus.Buffer\t~Buffer\t0\tdestructor",
            "type\tcorpus\tBuffer<T*, 0>\tstruct",
            "member\tcorpus.Buffer<T*, 0>\tgrow\t0\tmethod",
            "type\tcorpus\tBuffer<T, 0x10>\tstruct",
            "type\tcorpus\tBuffer<T, sizeof(T{})>\tstruct",
        ]))

    def test_names_as_the_source_writes_them(self):
        self.write("declare.h", "#define DECLARE_OTHER(N) struct other_##N { int v; };\n"
                                "#define OPTION(N) struct N { int value; };\n")
        header = self.write("wrapper.h", """\
            #include "declare.h"
            #define DECLARE_SAME(N) struct same_##N { int v; };
            DECLARE_SAME(one)
            DECLARE_OTHER(two)
            OPTION(block_size)
            template <class T> struct Wrapper {
                operator T const&() const;
                operator typename T::value_type *() const;
            };
            """)
        # A name pasted by the file's own macro from another file's macros
        # and from one its includer defines: reading the file alone, the
        # reader cannot know it.
        self.write("join.h", "#define JOIN(a, b) JOIN_I(a, b)\n#define JOIN_I(a, b) a##b\n")
        self.write("function_n.h", """\
            #include "join.h"
            #define FUNCTION_N JOIN(function, NUM_ARGS)
            struct FUNCTION_N { int arity; };
            #undef FUNCTION_N
            """)
        caller = self.write("function2.h", '#define NUM_ARGS 2\n#include "function_n.h"\n')
        lines, _ = self.reference(header, caller, os.path.join(self.dir, "function_n.h"))
        self.assertEqual(lines, sorted([
            "type\tcorpus\tsame_one\tstruct",
            "member\tcorpus.same_one\tv\t-1\tfield",
            "type\tcorpus\tWrapper\tstruct",
            "member\tcorpus.Wrapper\toperator T const&\t0\tmethod",
            "member\tcorpus.Wrapper\toperator typename T::value_type*\t0\tmethod",
        ]))

    def test_a_file_read_alone_declares_at_its_own_level(self):
        self.write("ns.h", "#define LIB_BEGIN namespace lib {\n#define LIB_END }\n")
        inner = self.write("detail/base.h", "#pragma once\nstruct Base { int id; };\n")
        outer = self.write("holder.h", """\
            #include "ns.h"
            namespace lib { namespace detail {
            #include "detail/base.h"
            struct Holder { int size; };
            } }
            LIB_BEGIN
            struct Opened { };
            LIB_END
            """)
        lines, _ = self.reference(outer, inner)
        self.assertEqual(lines, sorted([
            "type\tcorpus\tBase\tstruct",
            "member\tcorpus.Base\tid\t-1\tfield",
            "type\tcorpus\tlib\tnamespace",
            "type\tcorpus\tlib::detail\tnamespace",
            "type\tcorpus\tlib::detail::Holder\tstruct",
            "member\tcorpus.lib::detail::Holder\tsize\t-1\tfield",
            "type\tcorpus\tOpened\tstruct",
        ]))

    def test_globals_and_a_header_that_does_not_compile(self):
        good = self.write("util.h", "int clamp(int v);\nextern int level;\n")
        bad = self.write("broken.h", "class Broken { undeclared_type member; };\n")
        lines, files = self.reference(good, bad)
        self.assertEqual(lines, sorted([
            "type\tcorpus\t(corpus  globals)\tglobals",
            "member\tcorpus.(corpus  globals)\tclamp\t1\tfunction",
            "member\tcorpus.(corpus  globals)\tlevel\t-1\tvariable",
        ]))
        # What the reader reads from broken.h is no part of the comparison.
        self.assertEqual(files, [good])


@unittest.skipUnless(java_feature_release() >= 16, "no java of release 16 or later")
class JavaReferenceTest(MakerTest):
    def test_what_the_source_writes_and_nothing_the_compiler_adds(self):
        self.write("shop/Ledger.java", """\
            package shop;
            import java.util.*;
            import java.util.Map.Entry;
            public class Ledger {
                private final Comparator<Entry<String, Long>> order = new Comparator<Entry<String, Long>>() {
                    public int compare(Entry<String, Long> a, Entry<String, Long> b) { return 0; }
                };
                private final Map<Integer, String> names = new HashMap<Integer, String>(), more;
                void add(int cents) { class Local { int unseen; } }
                void add(String text) { }
                enum Kind {
                    DEBIT, CREDIT(1) { int sign() { return 1; } };
                    private final int sign;
                    Kind() { this(0); }
                    Kind(int sign) { this.sign = sign; }
                }
                record Line(String text, long cents) {
                    Line { }
                    static Line empty() { return null; }
                    static final int WIDTH = 3;
                }
                record Total(long cents) { }
                record Pair(int a, int b) { Pair(int a, int b) { this.a = a; this.b = b; } Pair(int a) { this(a, a); } }
                @interface Audited { String by() default ""; }
                interface Sink { int LIMIT = 3; void take(Line line); }
            }
            """)
        lines, files = self.entries(["java", os.path.join(HERE, "JavaReference.java"), self.dir])
        self.assertEqual(lines, sorted([
            "type\tshop\tLedger\tclass",
            "member\tshop.Ledger\torder\t-1\tfield",
            "member\tshop.Ledger\tnames\t-1\tfield",
            "member\tshop.Ledger\tmore\t-1\tfield",
            "member\tshop.Ledger\tadd\t1\tmethod",
            "member\tshop.Ledger\tadd\t1\tmethod",
            "type\tshop\tLedger.Kind\tenum",
            "member\tshop.Ledger.Kind\tDEBIT\t-1\tenum constant",
            "member\tshop.Ledger.Kind\tCREDIT\t-1\tenum constant",
            "member\tshop.Ledger.Kind\tsign\t-1\tfield",
            "member\tshop.Ledger.Kind\tKind\t0\tconstructor",
            "member\tshop.Ledger.Kind\tKind\t1\tconstructor",
            "type\tshop\tLedger.Line\trecord",
            "member\tshop.Ledger.Line\tLine\t2\tconstructor",
            "member\tshop.Ledger.Line\tempty\t0\tmethod",
            "member\tshop.Ledger.Line\tWIDTH\t-1\tfield",
            "type\tshop\tLedger.Total\trecord",
            "member\tshop.Ledger.Total\tTotal\t1\tconstructor",
            "type\tshop\tLedger.Pair\trecord",
            "member\tshop.Ledger.Pair\tPair\t2\tconstructor",
            "member\tshop.Ledger.Pair\tPair\t1\tconstructor",
            "type\tshop\tLedger.Audited\tinterface",
            "member\tshop.Ledger.Audited\tby\t0\tmethod",
            "type\tshop\tLedger.Sink\tinterface",
            "member\tshop.Ledger.Sink\tLIMIT\t-1\tfield",
            "member\tshop.Ledger.Sink\ttake\t1\tmethod",
        ]))
        self.assertEqual(files, [os.path.join(self.dir, "shop/Ledger.java")])


if __name__ == "__main__":
    unittest.main()
