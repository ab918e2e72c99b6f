#!/usr/bin/env bash
# tools/make-cheatsheet.sh [OUT]: the runtime's cheatsheet, generated from its
# header: every operation by facility with its one line of documentation, and
# the named constants by group. Writes docs/cheatsheet.md, or OUT ("-" for
# standard output). A test checks that the committed file is up to date.
set -euo pipefail
cd "$(dirname "$0")/.."
header=runtime/include/runtime/runtime.h
out=${1:-docs/cheatsheet.md}
[ "$out" = - ] && out=/dev/stdout

awk '
function flush_constants() {
    if (group != "") print "| " cell(group) " | " values " |"
    group = ""; values = ""
}
function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
function cell(s) { gsub(/\|/, "\\|", s); return s }
function section(name) {
    flush_constants()
    print ""; print "## " name; print ""
    if (name == "Constants") { print "| group | names and values |"; print "|---|---|" }
    else { print "| operation | what it does |"; print "|---|---|" }
    current = name
}
BEGIN {
    print "# Runtime cheatsheet"
    print ""
    print "Every operation of `runtime/runtime.h` (namespace `rt`), one line each, by facility."
    print "Made by `tools/make-cheatsheet.sh` from the header; do not edit by hand."
}
/^\/\/ -+ / { sub(/^\/\/ -+ /, ""); section($0); doc = ""; next }
current == "" { next }
depth > 0 {  # inside a class body: its documented members, as CLASS<T>::member
    if (depth == 1 && $0 ~ /^[ \t]*\/\/ /) {
        line = $0; sub(/^[ \t]*\/\/ /, "", line); member_doc = (member_doc == "" ? line : member_doc " " line)
    } else if (depth == 1 && member_doc != "" && match($0, /[A-Za-z_][A-Za-z0-9_]*(\(\))?\(/)) {
        decl = $0; sub(/[ \t]*\{.*/, "", decl); sub(/;.*/, "", decl); gsub(/std::/, "", decl)
        decl = trim(decl); match(decl, /[A-Za-z_][A-Za-z0-9_]*(\(\))?\(/)
        print "| `" substr(decl, 1, RSTART - 1) class_name "<T>::" substr(decl, RSTART) "` | " cell(member_doc) " |"
        member_doc = ""
    } else {
        member_doc = ""
    }
    n = gsub(/\{/, "{"); m = gsub(/\}/, "}"); depth += n - m; next
}
/^[ \t]*$/ { doc = ""; if (current == "Constants") flush_constants(); next }
/^\/\/ / { line = $0; sub(/^\/\/ /, "", line); doc = (doc == "" ? line : doc " " line); next }
/^(#|namespace|} \/\/ namespace)/ { next }
/^template/ { next }
/^class / {
    name = $2; class_name = name; member_doc = ""
    print "| `" name "<T>` | " cell(doc) " |"
    doc = ""
    n = gsub(/\{/, "{"); m = gsub(/\}/, "}"); depth += n - m
    next
}
current == "Constants" && /^constexpr int / {
    if (doc != "") { flush_constants(); group = doc; doc = "" }
    entry = $0; sub(/^constexpr int /, "", entry); sub(/;.*/, "", entry); sub(/ = /, " ", entry)
    values = (values == "" ? "`" entry "`" : values ", `" entry "`")
    next
}
{
    decl = (pending == "" ? $0 : pending " " trim($0))
    if (decl !~ /[;{]/) { pending = decl; next }
    pending = ""
    sub(/[ \t]*\{.*/, "", decl); sub(/;.*/, "", decl)
    gsub(/std::/, "", decl); gsub(/[ \t]+/, " ", decl)
    sub(/^constexpr /, "", decl); sub(/^using /, "type ", decl)
    print "| `" trim(decl) "` | " cell(doc) " |"
    doc = ""
}
END { flush_constants() }
' "$header" > "$out"
