"""A pupil deleted by mistake and brought back through the accessibility bus:
the delete answered Yes, the restore dialog opened from the file menu with
the keyboard, the copy made before the delete chosen and restored. The data
file then holds every pupil again, and the file as it stood before the
restore is kept as a copy of its own.

    restore_a11y.py PROGRAM FIXTURES_FOLDER
"""
import os
import sys
import time

import pyatspi

import a11y

program, fixtures = sys.argv[1], sys.argv[2]
work = a11y.Workspace(program, fixtures, extra=["印刷設定.ini"])
folder = os.path.join(os.path.dirname(work.data), "児童データ.backup")

KEY_DOWN, KEY_RETURN = 0xFF54, 0xFF0D


def yes(n):
    return n.replace("&", "").startswith("はい") or n.replace("&", "") == "Yes"


def answer(app, where):
    """Presses the button of the message box on screen whose name fits."""
    a11y.press(a11y.find(app, "push button", where=where, timeout=20))


def open_from_menu(app, menu, entry, title):
    """The entry reached with the keyboard, as in the settings dialogs' test:
    pressing it through the bus would wait on the modal dialog."""
    a11y.press(a11y.find(app, "menu item", menu))
    item = a11y.find(app, "menu item", entry)
    a11y.wait(lambda: item.getState().contains(pyatspi.STATE_SHOWING), what=f"menu {menu} open")
    for _ in range(8):
        pyatspi.Registry.generateKeyboardEvent(KEY_DOWN, None, pyatspi.KEY_SYM)
        time.sleep(0.2)
        states = item.getState()
        if states.contains(pyatspi.STATE_SELECTED) or states.contains(pyatspi.STATE_FOCUSED):
            break
    else:
        raise a11y.NotFound(f"{entry} not reached in {menu}")
    pyatspi.Registry.generateKeyboardEvent(KEY_RETURN, None, pyatspi.KEY_SYM)
    return a11y.find(app, "dialog", title, timeout=20)


def rows(table):
    t = table.queryTable()
    return [[t.getAccessibleAt(r, c).name for c in range(t.nColumns)] for r in range(t.nRows)]


proc, app = work.launch()
problems = []
try:
    a11y.press(a11y.find(app, "push button", "OK"))
    pupils = a11y.find(app, "list", "児童のリスト", timeout=20)
    a11y.select_child(pupils, lambda n: "|青木 悠真 " in n)
    name = a11y.find(app, "text", "児童 氏名")
    a11y.wait(lambda: a11y.text_of(name) == "青木 悠真", what="青木 悠真 loaded")
    before_delete = work.data_bytes()

    a11y.press(a11y.find(app, "push button", "児童削除"))
    answer(app, yes)
    a11y.wait(lambda: pupils.childCount == 34, what="34 pupils listed")
    after_delete = work.data_bytes()

    title = "バックアップから復元"
    dialog = open_from_menu(app, "データファイル", "バックアップから復元…", title)
    table = a11y.find(dialog, "table", "バックアップの一覧")
    listed = rows(table)
    if not listed or listed[0][2:] != ["削除", "35", "追加 0 / 削除 1 / 変更 0"]:
        problems.append(f"the newest copy reads {listed[:1]}")
    a11y.press(a11y.find(dialog, "push button", "選んだバックアップを復元"))
    answer(app, yes)
    answer(app, lambda n: n.replace("&", "") == "OK")
    a11y.wait(lambda: pupils.childCount == 35, what="35 pupils listed again", timeout=20)
    a11y.press(a11y.find(app, "push button", "終了"))
    proc.wait(timeout=20)
finally:
    if proc.poll() is None:
        proc.kill()

if work.data_bytes() != before_delete:
    problems.append("the data file is not the one before the delete")
names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
kept = [n for n in names if n.endswith("_復元.csv")]
if len(kept) != 1:
    problems.append(f"copies in the folder: {names}")
else:
    with open(os.path.join(folder, kept[0]), "rb") as f:
        if f.read() != after_delete:
            problems.append(f"{kept[0]} is not the file as the restore found it")
work.finish(problems, "ok: the deleted pupil is back, and the file it replaced is kept")
