"""A blue caption through the accessibility bus: the back of 様式2 of one
pupil saved as a PDF through the print dialog, then 総合所見's caption
pressed, its text moved 1.5 mm to the right in the print settings dialog, and
the PDF saved again. In the second PDF the grade-1 findings lie 85 twips
(4.25 pt) further right and every other text is where it was.

    print_settings_a11y.py PROGRAM FIXTURES_FOLDER
"""
import os
import re
import subprocess
import sys

import pyatspi

import a11y

program, fixtures = sys.argv[1], sys.argv[2]
work = a11y.Workspace(program, fixtures, extra=["印刷設定.ini"])
pupil = "青木 悠真"
first_line = "10までの数の合成・分解を確実に理解している。"  # his grade-1 findings

def save_pdf(app, path):
    a11y.press(a11y.find(app, "push button", "印刷"))
    dialog = a11y.find(app, "dialog", "印刷画面", timeout=20)
    a11y.choose(a11y.find(dialog, "combo box", "印刷パターン"), 2, "様式2(指導に関する記録)の裏の印刷")
    a11y.select_child(a11y.find(dialog, "list", "印刷する児童"), lambda n: f"|{pupil} " in n)
    a11y.press(a11y.find(dialog, "push button", "PDFに保存"))
    files = a11y.find(app, "dialog", "PDFに保存", timeout=20)
    a11y.set_text(a11y.find(files, "text", where=lambda n: n.startswith(("ファイル名", "File name"))), path)
    a11y.press(a11y.find(files, "push button", where=lambda n: n.startswith(("保存", "Save"))))
    a11y.wait(lambda: os.path.exists(path), timeout=60, what=f"{path} written")
    a11y.message(app, "PDFに保存")  # where it went
    a11y.press(a11y.find(dialog, "push button", "終了"))


def words(path):
    """(text, xMin, yMin) of every word pdftotext finds, in page order."""
    out = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True).stdout
    return [(m.group(3), float(m.group(1)), float(m.group(2)))
            for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>', out)]


before_pdf = os.path.join(work.folder, "before.pdf")
after_pdf = os.path.join(work.folder, "after.pdf")
proc, app = work.launch()
try:
    a11y.press(a11y.find(app, "push button", "OK"))
    a11y.find(app, "list", "児童のリスト", timeout=20)
    save_pdf(app, before_pdf)

    a11y.press(a11y.find(app, "page tab", "総合所見"))
    a11y.press(a11y.find(app, "push button", "印刷設定: 総合所見 1学年"))
    dialog = a11y.find(app, "dialog", "印刷設定画面", timeout=20)
    a11y.find(dialog, "panel", "総合所見 1学年")
    a11y.choose(a11y.find(dialog, "combo box", "横にずらす向き"), 1, "→右に")
    amount = a11y.find(dialog, "text", "横にずらす量 mm")
    a11y.wait(lambda: amount.getState().contains(pyatspi.STATE_ENABLED), what="amount box enabled")
    a11y.set_text(amount, "1.5")
    a11y.press(a11y.find(dialog, "push button", "OK"))
    a11y.wait(lambda: not any(c is not None and c.name == "印刷設定画面" for c in app),
              what="print settings dialog closed")

    save_pdf(app, after_pdf)
    a11y.press(a11y.find(app, "push button", "終了"))
    proc.wait(timeout=20)
finally:
    if proc.poll() is None:
        proc.kill()

problems = []
old, new = words(before_pdf), words(after_pdf)
if not any(t == first_line for t, _, _ in old):
    problems.append(f"the findings are not in the first PDF: {old[:6]}")
elif [t for t, _, _ in old] != [t for t, _, _ in new]:
    problems.append("the two PDFs hold different texts")
else:
    # The third stored line is wider than the box: it prints on two lines.
    findings = {first_line, "休み時間は外で元気に遊び、体力がついてきた。",
                "落ち着いて学習に取り組めるようになり、集中力が", "伸びた。"}
    for (text, x0, y0), (_, x1, y1) in zip(old, new):
        moved = 4.25 if text in findings else 0
        if abs(x1 - x0 - moved) > 0.01 or abs(y1 - y0) > 0.01:
            problems.append(f"{text}: ({x0}, {y0}) became ({x1}, {y1}), expected {moved} pt right")
work.finish(problems, "ok: the findings moved 4.25 pt right, every other text stayed")
