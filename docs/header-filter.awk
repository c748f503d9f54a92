# Doxygen's input filter for our headers. The headers carry their contracts
# in plain // comments; this turns them into documentation comments as
# Doxygen reads them and files every header in a group:
#   toolbox/X.h          group toolbox_X, under "The toolbox"
#   Area/X.h             group area_Area (one per folder), under "SupportLib"
#   SupportLib.h         the library's own group
# The comment block after "#pragma once" describes the file; a comment block
# describes the declaration that follows it, and the further ones up to the
# next blank line or comment when their names share a beginning or an ending
# of five letters or more, a family such as ShowWindow, HideWindow and
# RaiseWindow (a member group, whose text Doxygen gives each member); "// ---"
# lines only divide the file; a comment after a declaration on its line
# describes that declaration.
# Line numbers stay as they are, but for one line added where a file's
# description is not followed by a blank line.
#
#   awk -f header-filter.awk path/to/Header.h

# The group and its title and parent for the file at `path`.
function classify(path,    parts, n, stem) {
  n = split(path, parts, "/")
  stem = parts[n]
  sub(/\.h$/, "", stem)
  if (n >= 2 && parts[n - 1] == "toolbox") {
    group = "toolbox_" stem
    title = stem
    parent = "toolbox"
  } else if (n >= 2 && parts[n - 1] != "SupportLibX") {
    group = "area_" parts[n - 1]
    title = parts[n - 1]
    parent = "supportlib"
  } else {
    group = "supportlib"
    title = ""
    parent = ""
  }
}

# The length of the longest beginning (or, with `fromEnd`, ending) that the
# names in `names` (1..n) share.
function shared(names, n, fromEnd,    len, k, j, a, b) {
  len = length(names[1])
  for (k = 2; k <= n; k++) {
    j = 0
    while (j < len && j < length(names[k])) {
      a = fromEnd ? substr(names[1], length(names[1]) - j, 1) : substr(names[1], j + 1, 1)
      b = fromEnd ? substr(names[k], length(names[k]) - j, 1) : substr(names[k], j + 1, 1)
      if (a != b) break
      j++
    }
    len = j
  }
  return len
}

{ lines[NR] = $0 }

END {
  classify(FILENAME)
  first = 1
  while (first <= NR && lines[first] !~ /^#pragma once/) first++
  if (first > NR) first = 0

  # The file's description: the comment lines right after "#pragma once".
  introEnd = first
  while (first && introEnd + 1 <= NR && lines[introEnd + 1] ~ /^\/\//) introEnd++
  # A toolbox header's group is named by its description's opening words
  # when they end in a colon ("The Memory Manager: ...").
  if (parent == "toolbox" && introEnd > first) {
    opening = lines[first + 1]
    sub(/^\/\/ ?/, "", opening)
    if (index(opening, ":") > 0) title = substr(opening, 1, index(opening, ":") - 1)
    if (index(title, ". ") > 0) title = stem
  }

  # A comment block followed by a family of two or more plain declarations
  # opens a member group on its first line, closed on the line after the
  # family.
  for (i = introEnd + 1; i <= NR; i++) {
    if (lines[i] !~ /^[ \t]*\/\// || lines[i] ~ /^[ \t]*\/\/ ?---/) continue
    a = i
    while (i + 1 <= NR && lines[i + 1] ~ /^[ \t]*\/\// && lines[i + 1] !~ /^[ \t]*\/\/ ?---/) i++
    declarations = 0
    plain = 1
    inside = 0
    r = i
    while (r + 1 <= NR && lines[r + 1] !~ /^[ \t]*$/ && lines[r + 1] !~ /^[ \t]*\/\//) {
      r++
      code = lines[r]
      sub(/[ \t]*\/\/.*$/, "", code)
      if (code ~ /[{}]/ || code ~ /^[ \t]*(#|public:|private:|protected:)/) plain = 0
      if (!inside && match(code, /[A-Za-z_][A-Za-z0-9_]*[ \t]*\(/))
        names[++declarations] = substr(code, RSTART, RLENGTH - 1)
      inside = code !~ /;[ \t]*$/
    }
    if (plain && declarations >= 2) {
      for (k = 1; k <= declarations; k++) sub(/[ \t]+$/, "", names[k])
      if (shared(names, declarations, 0) >= 5 || shared(names, declarations, 1) >= 5) {
        opens[a] = 1
        closes[r + 1] = 1
      }
    }
    i = r
  }

  for (i = 1; i <= NR; i++) {
    line = lines[i]
    if (first && i == first) {
      # Doxygen cannot tell the file of \file apart from an area's umbrella
      # of the same name, so the library's own umbrella (the group's page
      # says what it holds) keeps its description to itself.
      opener = parent == "" ? "/*" : "/** \\file"
      print (introEnd > first ? opener : opener " */ /** \\addtogroup " group)
      if (introEnd == first) print " * @{ */"
      continue
    }
    if (first && i > first && i <= introEnd) {
      sub(/^\/\/ ?/, "", line)
      if (i < introEnd) {
        print " * " line
        continue
      }
      print " * " line " */ /** \\addtogroup " group
      print " * @{ */"
      if (i + 1 <= NR && lines[i + 1] ~ /^[ \t]*$/) i++  # the blank line's place
      continue
    }
    if (line ~ /^[ \t]*\/\/ ?---/) {
      line = ""
    } else if (line ~ /^[ \t]*\/\//) {
      sub(/\/\//, "///", line)
    } else if (line !~ /"/ && line ~ /[;,{][ \t]+\/\/ /) {
      sub(/[ \t]+\/\/ /, "  ///< ", line)
    }
    if (i in opens) line = "/**@{*/ " line
    if (i in closes) line = "/**@}*/ " line
    print line
  }
  if ((NR + 1) in closes) print "/**@}*/"
  if (first) {
    print "/** @} */"
    if (parent != "") {
      print "/** \\addtogroup " group " " title
      print " * \\ingroup " parent " */"
    }
  }
}
