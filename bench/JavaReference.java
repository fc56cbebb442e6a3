// A reference list of the types and members that Java sources declare,
// made by the compiler's own parser and not by our reader, in the format
// that bench/corpus-check.sh -expect=FILE compares in both directions:
//
//   type<TAB>PACKAGE<TAB>OUTER.NAME<TAB>KIND<TAB>FILE
//   member<TAB>PACKAGE.OUTER.NAME<TAB>NAME<TAB>ARGUMENT COUNT (-1: none)<TAB>KIND<TAB>FILE
//   file<TAB>PATH (each source the list covers)
//
//   java bench/JavaReference.java DIR|FILE... > ref.txt
//   bench/corpus-check.sh -expect=ref.txt DIR
//
// Run with a JDK of at least the sources' feature release (its parser must
// know their syntax). JDK java.base (JDK 25 sources):
//   /usr/lib/jvm/temurin-25-jdk-amd64/bin/java bench/JavaReference.java /work/corpus/jdk/java.base > jdk.ref
//   bench/corpus-check.sh -expect=jdk.ref /work/corpus/jdk/java.base
//
// Why the parser's trees (javac's JavacTask.parse) and not a model the
// compiler builds later: they hold what the source writes and nothing else.
// After the parse, javac adds to the same classes what the language
// declares implicitly (default constructors, an enum's values() and
// valueOf(), a record's fields, accessors, equals, hashCode and toString),
// and Elements.getOrigin does not tell all of these apart (javac 17 and 25
// call an enum's values() and a record's accessors explicit). Class files
// (javap -private) are further off still: bridges and lambda bodies, the
// outer instance and an enum's name and ordinal among a constructor's
// parameters, anonymous and local classes beside the others. Parsing alone
// needs no other source, library or module, so any corpus, java.base
// itself included, is read as it is.
//
// Listed: classes, interfaces (annotation interfaces too), enums and
// records, nested ones as OUTER.NAME; constructors, methods (an annotation
// interface's elements too) with their parameter count, fields and enum
// constants. A record's canonical constructor is listed once, whether the
// body writes it (in full or compact) or the header alone declares it, as
// the reader reads it from the header. Left out, as the reader leaves them
// out: anonymous and local classes (they live in bodies and initialisers),
// what the language declares implicitly, a record's components as fields.
// Kinds: class, interface, enum, record; constructor, method, field,
// enum constant.
import java.io.IOException;
import java.io.PrintWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;
import java.util.stream.Stream;

import javax.lang.model.element.Modifier;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.ToolProvider;

import com.sun.source.tree.ClassTree;
import com.sun.source.tree.CompilationUnitTree;
import com.sun.source.tree.MethodTree;
import com.sun.source.tree.NewClassTree;
import com.sun.source.tree.Tree;
import com.sun.source.tree.VariableTree;
import com.sun.source.util.JavacTask;

public class JavaReference {
    // Overloads of one argument count are one line each.
    private final List<String> lines = new ArrayList<>();
    private final Set<String> files = new TreeSet<>();

    public static void main(String[] args) throws IOException {
        JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
        JavaReference reference = new JavaReference();
        try (StandardJavaFileManager fileManager =
                     compiler.getStandardFileManager(null, null, StandardCharsets.UTF_8)) {
            List<Path> paths = new ArrayList<>();
            for (String arg : args) {
                Path path = Path.of(arg).toAbsolutePath().normalize();
                if (!Files.isDirectory(path)) {
                    paths.add(path);
                    continue;
                }
                try (Stream<Path> below = Files.walk(path)) {
                    below.filter(p -> p.toString().endsWith(".java") && Files.isRegularFile(p))
                         .sorted().forEach(paths::add);
                }
            }
            if (paths.isEmpty()) {
                System.err.println("usage: java bench/JavaReference.java DIR|FILE... > ref.txt");
                System.exit(2);
            }
            // Parsing alone: no other source, library or module is needed,
            // and nothing is added that the source does not write.
            JavacTask task = (JavacTask) compiler.getTask(null, fileManager, null,
                    List.of("-proc:none", "-XDsuppressNotes"), null,
                    fileManager.getJavaFileObjectsFromPaths(paths));
            for (CompilationUnitTree unit : task.parse()) reference.unit(unit);
        }
        reference.write();
    }

    private void unit(CompilationUnitTree unit) throws IOException {
        JavaFileObject source = unit.getSourceFile();
        String file = Path.of(source.toUri()).toRealPath().toString();
        files.add(file);
        String pkg = unit.getPackageName() == null ? "(default)" : unit.getPackageName().toString();
        for (Tree declaration : unit.getTypeDecls())
            if (declaration instanceof ClassTree type) type(type, pkg, type.getSimpleName().toString(), file);
    }

    private void type(ClassTree type, String pkg, String name, String file) {
        lines.add(String.join("\t", "type", pkg, name, typeKind(type.getKind()), file));
        String simple = type.getSimpleName().toString();
        boolean record = type.getKind() == Tree.Kind.RECORD;
        List<String> header = new ArrayList<>();
        boolean canonicalWritten = false;
        for (Tree member : type.getMembers()) {
            if (member instanceof ClassTree nested) {
                type(nested, pkg, name + "." + nested.getSimpleName(), file);
            } else if (member instanceof MethodTree method) {
                boolean constructor = method.getName().contentEquals("<init>");
                member(pkg, name, constructor ? simple : method.getName().toString(),
                        method.getParameters().size(), constructor ? "constructor" : "method", file);
                if (record && constructor && sameTypes(method.getParameters(), header)) canonicalWritten = true;
            } else if (member instanceof VariableTree variable) {
                // The parser writes a record's header as the record's fields
                // (a record may declare no other instance field): they are
                // the canonical constructor's parameters.
                if (record && !variable.getModifiers().getFlags().contains(Modifier.STATIC)) {
                    header.add(variable.getType().toString());
                    continue;
                }
                boolean constant = type.getKind() == Tree.Kind.ENUM && isEnumConstant(variable, simple);
                member(pkg, name, variable.getName().toString(), -1, constant ? "enum constant" : "field", file);
            }
        }
        // The reader reads the canonical constructor from the header, where
        // no constructor in the body (a compact one has the header's
        // parameters from the parser) declares it.
        if (record && !canonicalWritten) member(pkg, name, simple, header.size(), "constructor", file);
    }

    private static boolean sameTypes(List<? extends VariableTree> parameters, List<String> header) {
        if (parameters.size() != header.size()) return false;
        for (int i = 0; i < header.size(); ++i)
            if (!parameters.get(i).getType().toString().equals(header.get(i))) return false;
        return true;
    }

    // An enum's constant is a variable that the parser initialises with a
    // new instance of the enum itself, which no field the source writes can
    // be.
    private static boolean isEnumConstant(VariableTree variable, String enumName) {
        return variable.getInitializer() instanceof NewClassTree create
                && create.getIdentifier().toString().equals(enumName);
    }

    private void member(String pkg, String owner, String name, int count, String kind, String file) {
        lines.add(String.join("\t", "member", pkg + "." + owner, name, Integer.toString(count), kind, file));
    }

    // An annotation interface is an interface to the reader too.
    private static String typeKind(Tree.Kind kind) {
        return switch (kind) {
            case INTERFACE, ANNOTATION_TYPE -> "interface";
            case ENUM -> "enum";
            case RECORD -> "record";
            default -> "class";
        };
    }

    private void write() {
        Collections.sort(lines);
        PrintWriter out = new PrintWriter(System.out, false, StandardCharsets.UTF_8);
        for (String line : lines) out.println(line);
        for (String file : files) out.println("file\t" + file);
        out.flush();
    }
}
