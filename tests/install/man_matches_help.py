#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails when the manual page and `polity --help` disagree on the options: one names an
option the other lacks, or they list different values for it.

Both are read as text: --help as printed, the manual as mandoc renders its OPTIONS
section. An option is a word starting with - or -- at the start of a line or after a
comma; where it is written NAME=A|B|C, its values are compared too."""

import re
import subprocess
import sys

OPTION = re.compile(r"(?:^|,)[ \t]*(--?[A-Za-z][A-Za-z0-9-]*)(?:=([A-Za-z0-9|-]+))?", re.MULTILINE)


def options(text):
    found = {}
    for name, values in OPTION.findall(text):
        listed = set(values.split("|")) if values and "|" in values else None
        if listed or name not in found:
            found[name] = listed
    return found


def options_section(manual):
    lines = re.sub(r".\x08", "", manual).split("\n")
    start = lines.index("OPTIONS") + 1
    end = next(i for i in range(start, len(lines)) if re.fullmatch(r"[A-Z][A-Z ]+", lines[i]))
    return "\n".join(lines[start:end])


def main():
    polity, mandoc, page = sys.argv[1:4]
    help_text = subprocess.run([polity, "--help"], capture_output=True, text=True, check=True).stdout
    manual = subprocess.run([mandoc, "-T", "ascii", "-O", "width=200", page],
                            capture_output=True, text=True, check=True).stdout
    in_help, in_manual = options(help_text), options(options_section(manual))
    problems = []
    for name in sorted(set(in_manual) - set(in_help)):
        problems.append(f"{name}: in the manual, not in --help")
    for name in sorted(set(in_help) - set(in_manual)):
        problems.append(f"{name}: in --help, not in the manual")
    for name in sorted(set(in_help) & set(in_manual)):
        a, b = in_help[name], in_manual[name]
        if a is not None and b is not None and a != b:
            problems.append(f"{name}: values {'|'.join(sorted(a))} in --help, {'|'.join(sorted(b))} in the manual")
    for problem in problems:
        print(problem)
    if not in_help or not in_manual:
        print("no options found in --help or in the manual's OPTIONS section")
        return 1
    print(f"{len(in_help)} options in --help; {len(in_manual)} in the manual")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
