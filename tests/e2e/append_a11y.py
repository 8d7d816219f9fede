"""Appending a data file through the accessibility bus: the menu entry, the
file chosen in the program's file dialog, the count message read and closed.
The data file then ends with the appended file's lines, the lines before
them as they were, and the pupil list shows the new pupils.

    append_a11y.py PROGRAM FIXTURES_FOLDER
"""
import os
import sys

import a11y

program, fixtures = sys.argv[1], sys.argv[2]
work = a11y.Workspace(program, fixtures, extra=["印刷設定.ini"])
before = work.data_bytes()
# Three pupils of another class: the first three lines of the fixture under
# keys of their own (the same keys would be pupils the class has already).
added = b"".join(b'"2099' + l[5:] + b"\r\n" for l in before.split(b"\r\n")[:3])
other = os.path.join(work.folder, "他の学級.csv")
with open(other, "wb") as f:
    f.write(added)
title = "児童データを追加読込み"

proc, app = work.launch()
problems = []
try:
    a11y.press(a11y.find(app, "push button", "OK"))
    pupils = a11y.find(app, "list", "児童のリスト", timeout=20)
    count = len(a11y.find_all(pupils, "list item"))

    files = a11y.open_from_menu(app, "データファイル", "児童データを追加読込み", title)
    a11y.set_text(a11y.find(files, "text", where=lambda n: n.startswith(("ファイル名", "File name"))),
                  other)
    a11y.press(a11y.find(files, "push button", where=lambda n: n.startswith(("開く", "Open"))))
    said = a11y.message(app, "データ追加")
    if "3件の児童データを追加しました。" not in said:
        problems.append(f"the message said {said}")
    pupils = a11y.find(app, "list", "児童のリスト", timeout=20)
    try:
        a11y.wait(lambda: len(a11y.find_all(pupils, "list item")) == count + 3,
                  what="three more pupils in the list")
    except a11y.NotFound:
        problems.append(f"the list has {len(a11y.find_all(pupils, 'list item'))} lines, "
                        f"{count} before")

    a11y.press(a11y.find(app, "push button", "終了"))
    proc.wait(timeout=20)
finally:
    if proc.poll() is None:
        proc.kill()

after = work.data_bytes()
if not after.endswith(added):
    problems.append("the data file does not end with the appended lines")
# The pupil loaded at start is written back once on leaving: compare the
# number of lines, and every line that is not that pupil's.
old, new = before.split(b"\r\n"), after[:len(after) - len(added)].split(b"\r\n")
if len(old) != len(new):
    problems.append(f"{len(old)} lines before the appended ones became {len(new)}")
changed = [i + 1 for i, (a, b) in enumerate(zip(old, new)) if a != b]
if len(changed) > 1:
    problems.append(f"lines {changed} changed")
work.finish(problems, "ok: three pupils appended, the count said, the old lines kept")
