"""The alignment view through the accessibility bus: the back of 様式2 of one
pupil saved as a PDF, then the view opened from the print settings menu on
the 総合所見 tab, the grade-1 findings chosen and moved with the arrow keys
(1 mm right in ten steps, 0.3 mm down in three), saved, and the PDF saved
again. The settings file holds the shifts as the per-item dialog writes
them, and in the second PDF the findings lie 57 twips (2.85 pt) further right
and 17 twips (0.85 pt) lower, every other text where it was.

    alignment_view_a11y.py PROGRAM FIXTURES_FOLDER

Exits 77 (a skip) when there is no accessibility bus to drive the program
through, except under CI=true, where that is a failure.
"""
import os
import re
import subprocess
import sys
import time

SKIPPED = 77
try:
    import pyatspi
    pyatspi.Registry.getDesktop(0)
except Exception as e:  # no AT-SPI bindings or no bus
    if os.environ.get("CI") == "true":
        print(f"failed: no accessibility bus under CI ({e})")
        sys.exit(1)
    print(f"skipped: no accessibility bus ({e})")
    sys.exit(SKIPPED)

import a11y

program, fixtures = sys.argv[1], sys.argv[2]
work = a11y.Workspace(program, fixtures, extra=["印刷設定.ini"])
settings = os.path.join(os.path.dirname(work.data), "印刷設定.ini")
pupil = "青木 悠真"
# The third stored line is wider than the box: it prints on two lines.
findings = {"10までの数の合成・分解を確実に理解している。",
            "休み時間は外で元気に遊び、体力がついてきた。",
            "落ち着いて学習に取り組めるようになり、集中力が", "伸びた。"}

KEY_HOME, KEY_DOWN, KEY_RETURN, KEY_RIGHT = 0xFF50, 0xFF54, 0xFF0D, 0xFF53


def key(sym):
    pyatspi.Registry.generateKeyboardEvent(sym, None, pyatspi.KEY_SYM)
    time.sleep(0.1)


def choose(combo, index, expect):
    """Picks entry index of a drop-down list with the keyboard."""
    for attempt in range(3):
        a11y.press(combo)
        time.sleep(0.5)
        for k in [KEY_HOME] + [KEY_DOWN] * index + [KEY_RETURN]:
            key(k)
        try:
            a11y.wait(lambda: combo.name == expect, timeout=3, what=f"{expect!r} chosen")
            return
        except a11y.NotFound:
            if attempt == 2:
                raise


def open_from_menu(app, menu, entry, title):
    """The entry reached with the keyboard in its opened menu."""
    a11y.press(a11y.find(app, "menu item", menu))
    item = a11y.find(app, "menu item", entry)
    a11y.wait(lambda: item.getState().contains(pyatspi.STATE_SHOWING), what=f"menu {menu} open")
    for _ in range(8):
        key(KEY_DOWN)
        time.sleep(0.1)
        states = item.getState()
        if states.contains(pyatspi.STATE_SELECTED) or states.contains(pyatspi.STATE_FOCUSED):
            break
    else:
        raise a11y.NotFound(f"{entry} not reached in {menu}")
    key(KEY_RETURN)
    return a11y.find(app, "dialog", title, timeout=20)


def closed(app, title):
    a11y.wait(lambda: not any(c is not None and c.name == title for c in app),
              what=f"{title} closed")


def named(root, name):
    """The accessible of that name, whatever its role."""
    end = time.time() + 10
    while time.time() < end:
        for acc in a11y._walk(root):
            try:
                if acc.name == name:
                    return acc
            except Exception:
                continue
        time.sleep(0.2)
    raise a11y.NotFound(name)


def save_pdf(app, path):
    a11y.press(a11y.find(app, "push button", "印刷"))
    dialog = a11y.find(app, "dialog", "印刷画面", timeout=20)
    choose(a11y.find(dialog, "combo box", "印刷パターン"), 2, "様式2(指導に関する記録)の裏の印刷")
    a11y.select_child(a11y.find(dialog, "list", "印刷する児童"), lambda n: f"|{pupil} " in n)
    a11y.press(a11y.find(dialog, "push button", "PDFに保存"))
    files = a11y.find(app, "dialog", "PDFに保存", timeout=20)
    a11y.set_text(a11y.find(files, "text", where=lambda n: n.startswith(("ファイル名", "File name"))), path)
    a11y.press(a11y.find(files, "push button", where=lambda n: n.startswith(("保存", "Save"))))
    a11y.wait(lambda: os.path.exists(path), timeout=60, what=f"{path} written")
    a11y.message(app, "PDFに保存")  # where it went
    a11y.press(a11y.find(dialog, "push button", "終了"))
    closed(app, "印刷画面")


def words(path):
    """(text, xMin, yMin) of every word pdftotext finds, in page order."""
    out = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True).stdout
    return [(m.group(3), float(m.group(1)), float(m.group(2)))
            for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>', out)]


def section(path, name):
    with open(path, "rb") as f:
        text = f.read().decode("cp932")
    m = re.search(rf"(?ms)^\[{re.escape(name)}\]\r?\n(.*?)(?=^\[|\Z)", text)
    return dict(re.findall(r"(?m)^([^=\r\n]+)=(.*?)\r?$", m.group(1))) if m else {}


before_pdf = os.path.join(work.folder, "before.pdf")
after_pdf = os.path.join(work.folder, "after.pdf")
problems = []
proc, app = work.launch()
try:
    a11y.press(a11y.find(app, "push button", "OK"))
    a11y.select_child(a11y.find(app, "list", "児童のリスト", timeout=20), lambda n: f"|{pupil} " in n)
    save_pdf(app, before_pdf)

    a11y.press(a11y.find(app, "page tab", "総合所見"))
    view = open_from_menu(app, "印刷設定", "用紙に合わせて印字位置を調整", "位置合わせ画面")
    a11y.find(view, "combo box", "様式2(指導に関する記録)の裏")
    choose(a11y.find(view, "combo box", "項目"), 2, "総合所見 1学年")
    sheet = named(view, "用紙")
    sheet.queryComponent().grabFocus()
    a11y.wait(lambda: sheet.getState().contains(pyatspi.STATE_FOCUSED), what="the sheet focused")
    for _ in range(10):
        key(KEY_RIGHT)
    for _ in range(3):
        key(KEY_DOWN)
    a11y.wait(lambda: "右に 1 mm" in sheet.description and "下に 0.3 mm" in sheet.description,
              what="the findings moved 1 mm right and 0.3 mm down")
    if section(settings, "総合所見 1学年"):
        problems.append("the settings file changed before 保存")
    a11y.press(a11y.find(view, "push button", "保存"))
    a11y.wait(lambda: section(settings, "総合所見 1学年").get("Shift_X") == "+56.7",
              what="Shift_X stored")
    a11y.press(a11y.find(view, "push button", "閉じる"))
    closed(app, "位置合わせ画面")

    save_pdf(app, after_pdf)
    a11y.press(a11y.find(app, "push button", "終了"))
    proc.wait(timeout=20)
finally:
    if proc.poll() is None:
        proc.kill()

stored = section(settings, "総合所見 1学年")
if (stored.get("Shift_X"), stored.get("Shift_Y")) != ("+56.7", "+17.01"):
    problems.append(f"[総合所見 1学年] holds {stored}")
old, new = words(before_pdf), words(after_pdf)
if not any(t in findings for t, _, _ in old):
    problems.append(f"the findings are not in the first PDF: {old[:6]}")
elif [t for t, _, _ in old] != [t for t, _, _ in new]:
    problems.append("the two PDFs hold different texts")
else:
    for (text, x0, y0), (_, x1, y1) in zip(old, new):
        dx, dy = (2.85, 0.85) if text in findings else (0, 0)
        if abs(x1 - x0 - dx) > 0.01 or abs(y1 - y0 - dy) > 0.01:
            problems.append(f"{text}: ({x0}, {y0}) became ({x1}, {y1}), expected +{dx}, +{dy} pt")
work.finish(problems, "ok: the findings moved 2.85 pt right and 0.85 pt down, every other text stayed")
