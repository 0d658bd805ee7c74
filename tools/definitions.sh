#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a class or a function with external linkage is defined in two
# of the project's libraries. Two definitions of one name break the
# one-definition rule even while every program links: the linker takes
# whichever object it meets first, and a program that pulls in both gets one
# class's members called on the other's data. Read from the static libraries
# of a build with debug information (RelWithDebInfo, as tools/setup.sh makes
# build/), so that each definition names the source it came from:
#   - a strong symbol (a function or a variable) defined in two libraries;
#   - a class whose members are defined in two libraries;
#   - an inline function or template defined from sources in two folders
#     (bar the members the compiler writes, which go where they are inlined).
# Only definitions from our own sources count, not those of the system's
# headers. Usage: tools/definitions.sh [BUILD_DIR] (build/ by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
mapfile -t libs < <(find "$build" -name '*.a' -not -path '*/tests/*' -not -path '*/bench/*' | sort)
[ "${#libs[@]}" -gt 0 ] || { echo "definitions: no libraries in $build; build it first" >&2; exit 2; }

for lib in "${libs[@]}"; do
  nm -C -l --defined-only "$lib" | awk -F'\t' -v lib="${lib#"$build"/}" -v root="$root/" '
    NF >= 2 && index($2, root) == 1 {
      split($1, f, " ")
      type = f[2]
      if (type !~ /^[TDBRWV]$/) next
      name = substr($1, length(f[1]) + length(type) + 3)
      sub(/:[0-9]+$/, "", $2)
      print lib "\t" type "\t" name "\t" substr($2, length(root) + 1)
    }'
done | awk -F'\t' '
  # The qualified name without its parameters; its owner the part before
  # the last "::" outside template arguments.
  function bare(name,   i, c, depth) {
    sub(/^(vtable|typeinfo|typeinfo name|VTT|construction vtable) for /, "", name)
    depth = 0
    for (i = 1; i <= length(name); i++) {
      c = substr(name, i, 1)
      if (c == "<") depth++
      else if (c == ">") depth--
      else if (c == "(" && depth == 0 && i > 1) return substr(name, 1, i - 1)
    }
    return name
  }
  function owner(name,   i, c, depth, at) {
    depth = 0; at = 0
    for (i = 1; i < length(name); i++) {
      c = substr(name, i, 1)
      if (c == "<") depth++
      else if (c == ">") depth--
      else if (depth == 0 && substr(name, i, 2) == "::") at = i
    }
    return at ? substr(name, 1, at - 1) : ""
  }
  function last(name,   o) { o = owner(name); return o == "" ? name : substr(name, length(o) + 3) }
  function dir(path) { sub(/\/[^\/]*$/, "", path); return path }
  function add(list, key, item) {
    if (index(SUBSEP list[key] SUBSEP, SUBSEP item SUBSEP) == 0) list[key] = list[key] SUBSEP item
  }
  function count(s,   n) { return gsub(SUBSEP, "", s) }
  function show(s) { gsub(SUBSEP, " ", s); return s }
  {
    lib = $1; type = $2; name = $3; file = $4
    b = bare(name); o = owner(b)
    if ($3 ~ /^(vtable|typeinfo|typeinfo name|VTT) for /) isclass[b] = 1
    # Members the compiler writes (constructors, destructors, assignments)
    # are placed in the sources that inline them: no home of their own.
    special = o != "" && (last(b) == last(o) || last(b) == "~" last(o) || last(b) == "operator=")
    # A class shows by its special members or its type information, or
    # by our names for types (T and a capital) where those are all inline.
    if (special || last(o) ~ /^T[A-Z]/) isclass[o] = 1
    if (type ~ /[TDBR]/) { add(strong, name, lib); if (o != "") add(memberlibs, o, lib) }
    else if (b !~ /^(std|__gnu_cxx)::/ && !special) add(weakdirs, name, dir(file))
  }
  END {
    bad = 0
    for (n in strong) if (count(strong[n]) > 1) { print n " is defined in" show(strong[n]); bad = 1 }
    for (c in memberlibs) if (c in isclass && count(memberlibs[c]) > 1) {
      print "class " c " has members defined in" show(memberlibs[c]); bad = 1
    }
    for (n in weakdirs) if (count(weakdirs[n]) > 1) { print n " is defined from" show(weakdirs[n]); bad = 1 }
    exit bad
  }'
