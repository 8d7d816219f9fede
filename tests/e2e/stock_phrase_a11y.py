"""A stock phrase through the accessibility bus: saved in the phrase editor
opened by 総合所見's 登　録 button (every control named and reached by Tab),
chosen in the main window's list, inserted at the caret of the findings box
with the insert button; then another pupil and back: the findings keep the
phrase, and so does the data file after the window is closed.

    stock_phrase_a11y.py PROGRAM FIXTURES_FOLDER
"""
import os
import sys

import a11y

program, fixtures = sys.argv[1], sys.argv[2]
work = a11y.Workspace(program, fixtures, extra=["印刷設定.ini", "phrases/総合所見1.cfg"])
phrase = "自分の考えをもち、進んで発表した。"
pupil, other = "青木 悠真", "荒井 結衣"
title = "定型文設定画面"
caret = 4

proc, app = work.launch()
problems = []
try:
    a11y.press(a11y.find(app, "push button", "OK"))
    pupils = a11y.find(app, "list", "児童のリスト", timeout=20)
    a11y.select_child(pupils, lambda n: f"|{pupil} " in n)
    a11y.press(a11y.find(app, "page tab", "総合所見"))
    findings = a11y.find(app, "text", "総合所見及び指導上参考となる諸事情")
    a11y.wait(lambda: a11y.text_of(findings) != "", what=f"{pupil}'s findings shown")

    a11y.press(a11y.find(app, "push button", "定型文の登録 総合所見"))
    dialog = a11y.find(app, "dialog", title, timeout=20)
    problems += a11y.keyboard_check(dialog)
    a11y.choose(a11y.find(dialog, "combo box", "編集する定型文の一覧"), 2,
                "上から3番目のコンボボックス")
    a11y.set_text(a11y.find(dialog, "text", "定型文（1行に1つ）"), phrase + "\n")
    a11y.press(a11y.find(dialog, "push button", "登録"))
    a11y.closed(app, title)
    with open(os.path.join(os.path.dirname(work.data), "総合所見3.cfg"), "rb") as f:
        stored = f.read()
    if stored != phrase.encode("cp932") + b"\r\n":
        problems.append(f"総合所見3.cfg holds {stored!r}")

    a11y.choose(a11y.find(app, "combo box", "定型文 総合所見 3"), 0, phrase)
    before = a11y.text_of(findings)
    findings.queryText().setCaretOffset(caret)
    a11y.press(a11y.find(app, "push button", "定型文を挿入 総合所見 3"))
    expect = before[:caret] + phrase + before[caret:]
    try:
        a11y.wait(lambda: a11y.text_of(findings) == expect, what="the phrase at the caret")
    except a11y.NotFound:
        problems.append(f"after the insert the findings read {a11y.text_of(findings)!r}")

    a11y.select_child(pupils, lambda n: f"|{other} " in n)
    a11y.wait(lambda: phrase not in a11y.text_of(findings), what=f"{other} shown")
    a11y.select_child(pupils, lambda n: f"|{pupil} " in n)
    # Shown again, the lines break where the box wrapped them on screen.
    try:
        a11y.wait(lambda: a11y.text_of(findings).replace("\n", "") == expect.replace("\n", ""),
                  what=f"{pupil}'s findings kept")
    except a11y.NotFound:
        problems.append(f"back on {pupil} the findings read {a11y.text_of(findings)!r}")

    a11y.press(a11y.find(app, "push button", "終了"))
    proc.wait(timeout=20)
finally:
    if proc.poll() is None:
        proc.kill()

# Grade 1 is on screen in a new settings folder: its findings are field 124.
for line in work.data_bytes().split(b"\r\n"):
    fields = line[1:-1].split(b'","')
    if fields[0].endswith(pupil.encode("cp932")):
        if phrase.encode("cp932") not in fields[63 + 61 - 1].replace(b"&vbCrLf&", b""):
            problems.append(f"{pupil}'s grade-1 findings in the file: "
                            f"{fields[63 + 61 - 1].decode('cp932', 'replace')!r}")
        break
else:
    problems.append(f"{pupil} is not in the data file")
work.finish(problems, "ok: the phrase was saved, inserted at the caret and kept")
