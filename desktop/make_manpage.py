#!/usr/bin/env python3
"""Writes the manual page kavo(6), gzipped, from the program's own --help and --version text.

    make_manpage.py PROGRAM OUT.6.gz

The synopsis and the options are the --help text itself, so the page never drifts from it.
"""
import gzip
import re
import subprocess
import sys


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def parse_help(help_text):
    """The synopsis (the usage lines joined) and the (option, meaning) pairs of --help."""
    lines = help_text.splitlines()
    if not lines or not lines[0].startswith("usage: "):
        raise SystemExit("make_manpage: --help does not start with 'usage: '")
    synopsis = []
    rest = lines
    for i, line in enumerate(lines):
        if not line.strip():
            rest = lines[i + 1:]
            break
        synopsis.append(line.strip())
    synopsis[0] = synopsis[0][len("usage: "):]
    # Meanings start in one column; an option as wide as its own column leaves a single space.
    columns = [m.end() for m in (re.match(r"^  \S.*?\s{2,}", line) for line in rest) if m]
    column = max(set(columns), key=columns.count) if columns else 0
    options = []
    for line in rest:
        if not line.strip():
            continue
        if line.startswith("      ") and options:
            options[-1] = (options[-1][0], options[-1][1] + " " + line.strip())
            continue
        m = re.match(r"^  (\S.*?)\s{2,}(\S.*)$", line)
        if m:
            options.append((m.group(1), m.group(2)))
        elif line.startswith("  ") and column and line[column - 1:column] == " " and line[column:].strip():
            options.append((line[:column].strip(), line[column:].strip()))
        else:
            raise SystemExit("make_manpage: cannot read the --help line: " + line)
    if not options:
        raise SystemExit("make_manpage: --help lists no options")
    return " ".join(synopsis), options


def option_term(term):
    """The option in bold and its value in italics: --data-root DIR -> \\fB\\-\\-data\\-root\\fR \\fIDIR\\fR."""
    parts = []
    for word in term.split(" "):
        if re.fullmatch(r"[A-Z][A-Z_|]*|ro\|en", word):
            parts.append("\\fI" + roff(word) + "\\fR")
        else:
            parts.append("\\fB" + roff(word) + "\\fR")
    return " ".join(parts)


def main():
    program, out = sys.argv[1], sys.argv[2]
    help_text = subprocess.run([program, "--help"], check=True, capture_output=True, text=True).stdout
    version = subprocess.run([program, "--version"], check=True, capture_output=True, text=True).stdout.strip()
    synopsis, options = parse_help(help_text)
    name = synopsis.split(" ", 1)[0]

    page = [
        '.TH KAVO 6 "" "%s" "Games Manual"' % roff(version),
        ".SH NAME",
        roff(name) + " \\- lesson movies, mini\\-games and the magazine for young children",
        ".SH SYNOPSIS",
        ".B " + roff(name),
        roff(synopsis[len(name):].strip()),
        ".SH DESCRIPTION",
        ".B kavo",
        "accompanies a printed magazine series for young children. A child opens a chapter,",
        "watches its lesson movies and plays its mini\\-games; the magazine itself is shown on",
        "screen, spread by spread. Texts are Romanian, with an English table.",
        ".PP",
        "Without a display it runs headless until it is closed or interrupted.",
        ".SH OPTIONS",
    ]
    for term, meaning in options:
        page += [".TP", option_term(term), roff(meaning)]
    page += [
        ".SH FILES",
        ".TP",
        ".I ../share/kavo",
        "beside the program's folder: the demo product, its art, movies, songs, sounds and magazine.",
        ".TP",
        ".I $XDG_DATA_HOME/kavo/KAVO",
        "log files and downloaded data (\\fI~/.local/share/kavo/KAVO\\fR).",
        ".TP",
        ".I $XDG_CONFIG_HOME/kavo/KAVO",
        "the preference store; the save files are in the documents folder.",
        ".SH EXIT STATUS",
        "0 when the program was closed or its script ran through; 1 when a script's expectation",
        "failed or the program's assets cannot be found; 2 for a bad command line, script or product file.",
    ]
    with open(out, "wb") as f, gzip.GzipFile(fileobj=f, mode="wb", mtime=0, filename="") as z:
        z.write(("\n".join(page) + "\n").encode("utf-8"))


if __name__ == "__main__":
    main()
