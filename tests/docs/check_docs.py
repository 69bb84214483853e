#!/usr/bin/env python3
"""Checks the documentation against the repository.

Every link of README.md, docs/*.md and calcserver/README.md must lead to a
file or folder of the repository, and an anchor to a heading of the page it
names (GitHub's anchors: lower case, spaces to '-', punctuation dropped, accents
kept). Links to other sites are not followed. In the pages that describe the
code (docs/architecture.md, calcserver/README.md), every repository path in
backticks and every folder its diagrams name must exist, and every function or
class named in backticks must occur in the code.

Usage: check_docs.py REPOSITORY-ROOT
"""
import os
import re
import subprocess
import sys
import unicodedata

LINKED_PAGES = ["README.md", "docs/*.md", "calcserver/README.md"]
CODE_PAGES = ["docs/architecture.md", "calcserver/README.md"]

FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")
LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
EXTERNAL = re.compile(r"^[a-z][a-z0-9+.-]*:", re.IGNORECASE)
IDENTIFIER = r"[A-Za-z_~][A-Za-z0-9_]*"
NAME = re.compile(rf"^({IDENTIFIER}(?:::{IDENTIFIER})*)(\(.*\))?$")
PATH = re.compile(r"^[A-Za-z0-9_.][A-Za-z0-9_.+\-/]*/[A-Za-z0-9_.+\-/]*$")
DIAGRAM_FOLDER = re.compile(r"(?<![\w./])([a-z][\w]*/(?:[\w]+/)*)")
SOURCE_SUFFIXES = (".cpp", ".h", ".c", ".txt", ".cmake", ".sh", ".py", ".in", ".nsi",
                   ".def", ".qrc", ".xml", ".desktop", ".supp", ".conf")


def anchor_of(heading):
    """The anchor GitHub gives a heading's text (before numbering repeats)."""
    text = CODE_SPAN.sub(lambda m: m.group(2), heading)
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)
    kept = []
    for ch in text.lower():
        category = unicodedata.category(ch)
        if ch in " -" or category[0] in "LMN" or category == "Pc":
            kept.append(ch)
    return "".join(kept).replace(" ", "-")


def prose_lines(text, code=False):
    """The page's lines outside code blocks, or with code, those inside fences."""
    fenced = False
    for number, line in enumerate(text.splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if code and fenced:
            yield number, line
        elif not code and not fenced and not line.startswith("    "):
            yield number, line


def anchors_of(text):
    anchors, seen = set(), {}
    for _, line in prose_lines(text):
        match = HEADING.match(line)
        if not match:
            continue
        anchor = anchor_of(match.group(2))
        count = seen.get(anchor, 0)
        seen[anchor] = count + 1
        anchors.add(anchor if count == 0 else f"{anchor}-{count}")
    return anchors


def without_code_spans(line):
    return CODE_SPAN.sub("", line)


def pages(root, patterns):
    found = []
    for pattern in patterns:
        folder, _, name = pattern.rpartition("/")
        directory = os.path.join(root, folder)
        if "*" in name:
            suffix = name.replace("*", "")
            if os.path.isdir(directory):
                found += sorted(os.path.join(folder, f) for f in os.listdir(directory)
                                if f.endswith(suffix))
        elif os.path.exists(os.path.join(root, pattern)):
            found.append(pattern)
    return found


def check_links(root, page, text, problems):
    checked = 0
    for number, line in prose_lines(text):
        for target in LINK.findall(without_code_spans(line)):
            if EXTERNAL.match(target):
                continue
            checked += 1
            path, _, anchor = target.partition("#")
            if path:
                resolved = os.path.normpath(os.path.join(root, os.path.dirname(page), path))
                if os.path.relpath(resolved, root).startswith(".."):
                    problems.append(f"{page}:{number}: {target}: outside the repository")
                    continue
                if not os.path.exists(resolved):
                    problems.append(f"{page}:{number}: {target}: no such file or folder")
                    continue
            else:
                resolved = os.path.join(root, page)
            if anchor:
                if not resolved.endswith(".md"):
                    problems.append(f"{page}:{number}: {target}: anchor into a page that is not Markdown")
                    continue
                with open(resolved, encoding="utf-8") as f:
                    anchors = anchors_of(f.read())
                if anchor not in anchors:
                    problems.append(f"{page}:{number}: {target}: no heading '#{anchor}' in "
                                    f"{os.path.relpath(resolved, root)}")
    return checked


def source_files(root):
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files"], check=True,
                                capture_output=True, text=True).stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        listed = []
        for folder, dirs, files in os.walk(root):
            rel = os.path.relpath(folder, root)
            dirs[:] = [d for d in dirs if not (rel == "." and (d.startswith("build") or d == ".git"))]
            listed += [os.path.normpath(os.path.join(rel, f)) for f in files]
    return [f for f in listed
            if (f.endswith(SOURCE_SUFFIXES) or os.path.basename(f) == "CMakeLists.txt"
                or "/" not in f or f.startswith((".ci/", "scripts/")))
            and not f.startswith(("docs/", "tests/docs/", "tests/data/")) and not f.endswith(".md")]


def read_code(root):
    text = []
    for name in source_files(root):
        try:
            with open(os.path.join(root, name), encoding="utf-8") as f:
                text.append(f.read())
        except (OSError, UnicodeDecodeError):
            pass
    return "\n".join(text)


def occurs(code, pattern, cache={}):
    if pattern not in cache:
        cache[pattern] = re.search(pattern, code) is not None
    return cache[pattern]


def check_names(root, page, text, code, problems):
    checked = 0
    # The folders that the diagrams name.
    for number, line in prose_lines(text, code=True):
        for folder in DIAGRAM_FOLDER.findall(line):
            checked += 1
            if not os.path.isdir(os.path.join(root, folder)):
                problems.append(f"{page}:{number}: {folder}: no such folder")
    for number, line in prose_lines(text):
        for _, span in CODE_SPAN.findall(line):
            span = span.strip()
            if PATH.match(span) and not span.startswith("../"):
                checked += 1
                path = os.path.join(root, span)
                if not (os.path.isdir(path) if span.endswith("/") else os.path.exists(path)):
                    problems.append(f"{page}:{number}: `{span}`: no such file or folder")
                continue
            match = NAME.match(span)
            if not match:
                continue
            checked += 1
            parts = match.group(1).split("::")
            name = parts[-1]
            if match.group(2) is not None or len(parts) > 1:
                # A function, or a member: the name is called or defined somewhere,
                # and its class or namespace exists.
                found = occurs(code, rf"\b{re.escape(name)}\s*\(") or occurs(
                    code, rf"\b{re.escape(name)}\b\s*=")
                qualified = occurs(code, re.escape(match.group(1)) + r"\b") or all(
                    occurs(code, rf"\b{re.escape(p)}\b") for p in parts[:-1])
                if not (found and qualified):
                    problems.append(f"{page}:{number}: `{span}`: no such function in the code")
            elif not occurs(code, rf"(?<![\w]){re.escape(name)}(?![\w])"):
                problems.append(f"{page}:{number}: `{span}`: named nowhere in the code")
    return checked


def self_check():
    """GitHub's anchors for headings like ours."""
    cases = [
        ("Set up (Debian 12)", "set-up-debian-12"),
        ("Français", "français"),
        ("Start-up: `startup_bench`", "start-up-startup_bench"),
        ("The README's screenshot", "the-readmes-screenshot"),
        ("Fonts & sizes", "fonts--sizes"),
        ("Où l'ajouter ?", "où-lajouter-"),
    ]
    wrong = [(h, a, anchor_of(h)) for h, a in cases if anchor_of(h) != a]
    numbered = anchors_of("# A\n## A\n```\n# B\n```\n")
    if numbered != {"a", "a-1"}:
        wrong.append(("repeated headings and a fenced one", "{'a', 'a-1'}", str(numbered)))
    for heading, expected, got in wrong:
        print(f"anchor of {heading!r}: expected {expected!r}, got {got!r}")
    return not wrong


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1])
        return 2
    root = os.path.abspath(sys.argv[1])
    if not self_check():
        return 1
    problems = []
    links = names = 0
    code = read_code(root)
    for page in pages(root, LINKED_PAGES):
        with open(os.path.join(root, page), encoding="utf-8") as f:
            text = f.read()
        links += check_links(root, page, text, problems)
        if page in CODE_PAGES:
            names += check_names(root, page, text, code, problems)
    for problem in problems:
        print(problem)
    print(f"{links} links and {names} names checked, {len(problems)} wrong")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
