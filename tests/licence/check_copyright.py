#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads a Debian machine-readable copyright file (format 1.0) as a reviewer would and
fails on what lintian does not check in a binary package: a Files paragraph without its
Copyright or License, a licence named but never given its text, a stand-alone License
paragraph with no text, a field the format does not have.

Usage: check_copyright.py FILE"""

import re
import sys

HEADER_FIELDS = {"Format", "Upstream-Name", "Upstream-Contact", "Source", "Disclaimer", "Comment", "License",
                 "Copyright"}
FILES_FIELDS = {"Files", "Copyright", "License", "Comment"}
LICENSE_FIELDS = {"License", "Comment"}


def paragraphs(text):
    """Each paragraph as a list of (field, first line, continuation lines)."""
    found = []
    for block in re.split(r"\n[ \t]*\n", text.strip("\n")):
        fields = []
        for number, line in enumerate(block.split("\n")):
            if line.startswith((" ", "\t")):
                if not fields:
                    raise ValueError(f"a continuation line opens a paragraph: {line!r}")
                fields[-1][2].append(line)
            elif line.startswith("#"):
                continue
            else:
                name, colon, value = line.partition(":")
                if not colon or not re.fullmatch(r"[!-9;-~]+", name):
                    raise ValueError(f"not a field: {line!r}")
                fields.append((name, value.strip(), []))
        found.append(fields)
    return found


def licence_names(expression):
    """The licences a License field's first line names: the whole expression, and each
    licence joined by `and` or `or`."""
    names = {expression}
    names.update(part.strip() for part in re.split(r"\s+(?:and|or)\s+|,\s*(?:and|or)\s+", expression))
    return names


def problems(text):
    found = []
    try:
        paras = paragraphs(text)
    except ValueError as fault:
        return [str(fault)]
    if not paras or not any(name == "Format" for name, _, _ in paras[0]):
        return ["the first paragraph has no Format field"]
    given = set()  # licences whose text the file holds
    wanted = []  # (licence expression, where)
    for index, para in enumerate(paras):
        names = [name for name, _, _ in para]
        fields = {name: (value, more) for name, value, more in para}
        if len(set(names)) != len(names):
            found.append(f"paragraph {index + 1} repeats a field: {names}")
        if index == 0:
            kind, allowed = "header", HEADER_FIELDS
        elif "Files" in fields:
            kind, allowed = "Files " + fields["Files"][0], FILES_FIELDS
            for required in ("Copyright", "License"):
                if required not in fields or not fields[required][0] and not fields[required][1]:
                    found.append(f"{kind}: no {required}")
        elif "License" in fields:
            kind, allowed = "License " + fields["License"][0], LICENSE_FIELDS
            if not any(line.strip() for line in fields["License"][1]):
                found.append(f"{kind}: a stand-alone License paragraph without the licence's text")
        else:
            found.append(f"paragraph {index + 1} is neither Files nor License: {names}")
            continue
        for name in names:
            if name not in allowed:
                found.append(f"{kind}: field {name} does not belong here")
        if "License" in fields:
            expression, more = fields["License"]
            if any(line.strip() for line in more):
                given.add(expression)
            elif kind.startswith("Files "):
                wanted.append((expression, kind))
    for expression, where in wanted:
        if expression in given:
            continue
        parts = licence_names(expression) - {expression} or {expression}
        missing = sorted(name for name in parts if name not in given)
        if missing:
            found.append(f"{where}: no text for {', '.join(missing)}")
    return found


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        text = f.read()
    faults = problems(text)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("copyright file: well formed, every licence given its text")
    return 0


if __name__ == "__main__":
    sys.exit(main())
