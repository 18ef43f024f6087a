#!/usr/bin/env python3
"""Writes the label texts of the scene files given as a gettext template.

Each text is its own msgid, in English as the scene file has it; a text with
no letter in it (a number) is left out. The object's name goes beside it for
the translator, so they can find the label on screen."""
import json
import sys


def quoted(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    lines = escaped.split("\n")
    if len(lines) == 1:
        return f'"{escaped}"'
    parts = [line + "\\n" for line in lines[:-1]] + ([lines[-1]] if lines[-1] else [])
    return '""\n' + "\n".join(f'"{p}"' for p in parts)


def main(files):
    entries = {}  # text -> (files, object names), in the order first met
    for path in files:
        with open(path, encoding="utf-8") as f:
            scene = json.load(f)
        for obj in scene.get("objects", []):
            label = obj.get("text")
            text = label.get("text") if isinstance(label, dict) else None
            if not isinstance(text, str) or not any(c.isalpha() for c in text):
                continue
            where, names = entries.setdefault(text, ([], []))
            if path not in where:
                where.append(path)
            names.append(obj.get("name", "?"))
    out = ['msgid ""', 'msgstr ""', '"Content-Type: text/plain; charset=UTF-8\\n"', ""]
    for text, (where, names) in entries.items():
        out.append("#. " + ", ".join(names))
        out.append("#: " + " ".join(where))
        out.append("msgid " + quoted(text))
        out.append('msgstr ""')
        out.append("")
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1:])
