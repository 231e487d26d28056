#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the copyright file's stanza for the reproduced texts against where those texts
are: every file of the tree that holds a `"…"_big5` or `"…"_text` literal with Chinese in it, or a
phrase of one (four Chinese characters in a row, spaces aside), must
fall, by the format's last-match rule, under a Files paragraph of LICENCE; and each of
that paragraph's patterns must still name such a file.

Usage: check_reproduced_files.py SOURCE_DIR COPYRIGHT LICENCE"""

import os
import re
import subprocess
import sys

GRAM = 4
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"_(?:big5|text)')
HAN = re.compile(r"[\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff]+")
SPACES = re.compile(r"[ \t\u3000]+")
# Outside a git work tree (an unpacked source archive, the package build's copy), what a
# build leaves in the tree.
NOT_SOURCE = re.compile(r"^(\.git|build[^/]*|obj-[^/]*|node_modules|debian/(polity[^/]*|tmp|\.debhelper))(/|$)")


def tree_files(source):
    try:
        listed = subprocess.run(["git", "-C", source, "ls-files", "-z"], capture_output=True, check=False)
        top = subprocess.run(["git", "-C", source, "rev-parse", "--show-toplevel"], capture_output=True,
                             text=True, check=False)
    except OSError:  # no git on this machine (a package build's): the tree is walked
        listed = top = None
    if listed and listed.returncode == 0 and os.path.realpath(top.stdout.strip()) == os.path.realpath(source):
        return [name for name in listed.stdout.decode().split("\0") if name]
    found = []
    for folder, subfolders, names in os.walk(source):
        relative = os.path.relpath(folder, source)
        relative = "" if relative == "." else relative + "/"
        subfolders[:] = [s for s in subfolders if not NOT_SOURCE.match(relative + s)]
        found += [relative + name for name in names if not NOT_SOURCE.match(relative + name)]
    return found


def read_text(path):
    try:
        with open(path, encoding="utf-8") as file:
            return file.read()
    except (UnicodeDecodeError, OSError):
        return None


def grams(text):
    found = set()
    for run in HAN.findall(SPACES.sub("", text)):
        found.update(run[i:i + GRAM] for i in range(len(run) - GRAM + 1))
    return found


def pattern_regex(pattern):
    # The copyright format's wildcards: * any characters, / included; ? one.
    return re.compile("".join(".*" if c == "*" else "." if c == "?" else re.escape(c) for c in pattern) + r"\Z")


def files_paragraphs(text):
    found = []
    for block in re.split(r"\n[ \t]*\n", text.strip("\n")):
        fields, name = {}, None
        for line in block.split("\n"):
            if line.startswith((" ", "\t")) and name:
                fields[name] += " " + line.strip()
            elif ":" in line and not line.startswith("#"):
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        if "Files" in fields:
            found.append((fields["Files"].split(), fields.get("License", "")))
    return found


def licence_of(path, paragraphs):
    licence = None
    for patterns, named in paragraphs:
        if any(pattern_regex(p).match(path) for p in patterns):
            licence = named
    return licence


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, copyright_path, licence = sys.argv[1:]
    files = sorted(tree_files(source))
    texts = {name: read_text(os.path.join(source, name)) for name in files}
    phrases, sources = set(), set()
    for name, text in texts.items():
        for literal in LITERAL.findall(text or ""):
            phrases |= grams(literal)
            if HAN.search(literal):
                sources.add(name)
    if not phrases:
        sys.exit("no _big5 or _text literal with Chinese text found: nothing to check against")
    holding = [name for name, text in texts.items()
               if name in sources or text is not None and grams(text) & phrases]
    with open(copyright_path, encoding="utf-8") as file:
        paragraphs = files_paragraphs(file.read())
    ours = [patterns for patterns, named in paragraphs if licence in re.split(r"\s+(?:and|or)\s+", named)]
    problems = []
    if not ours:
        problems.append(f"no Files paragraph under {licence}")
    for name in holding:
        named = licence_of(name, paragraphs)
        if named is None or licence not in re.split(r"\s+(?:and|or)\s+", named):
            problems.append(f"{name} holds the reproduced texts, but falls under {named}")
    for patterns in ours:
        for pattern in patterns:
            if not any(pattern_regex(pattern).match(name) for name in holding):
                problems.append(f"{pattern}: names no file that holds the reproduced texts")
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"{len(holding)} files hold the reproduced texts, each under {licence}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
