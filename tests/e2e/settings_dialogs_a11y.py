"""The three small settings dialogs through the accessibility bus, each
opened from its menu entry: the overall print position moved 2 mm right,
the default grade set to 6, the About box read and closed. The settings file
then holds the shift in twips and the grade in one entry.

    settings_dialogs_a11y.py PROGRAM FIXTURES_FOLDER
"""
import os
import re
import sys
import time

import pyatspi

import a11y

program, fixtures = sys.argv[1], sys.argv[2]
work = a11y.Workspace(program, fixtures, extra=["印刷設定.ini"])
settings_file = os.path.join(work.env["XDG_CONFIG_HOME"], "Velkaro Inc.", "Mizorea.ini")

KEY_HOME, KEY_DOWN, KEY_RETURN = 0xFF50, 0xFF54, 0xFF0D


def choose(combo, index, expect):
    """Picks entry index of a drop-down list: its list opened as a screen
    reader opens it, the entry chosen with the keyboard."""
    for attempt in range(3):
        a11y.press(combo)
        time.sleep(0.5)
        for key in [KEY_HOME] + [KEY_DOWN] * index + [KEY_RETURN]:
            pyatspi.Registry.generateKeyboardEvent(key, None, pyatspi.KEY_SYM)
            time.sleep(0.1)
        try:
            a11y.wait(lambda: combo.name == expect, timeout=3, what=f"{expect!r} chosen")
            return
        except a11y.NotFound:
            if attempt == 2:
                raise


def open_from_menu(app, menu, entry, title):
    """Opens the menu from the menu bar and goes down to the entry with the
    keyboard, as a screen reader user does: pressing an entry through the
    bus would wait on the modal dialog for its answer."""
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


def closed(app, title):
    a11y.wait(lambda: not any(c is not None and c.name == title for c in app),
              what=f"{title} closed")


def entries(key):
    """The values of key, in any spelling, in the settings file."""
    with open(settings_file, encoding="utf-8") as f:
        return [m.group(1) for m in re.finditer(rf"(?im)^{key}=(.*?)\r?$", f.read())]


proc, app = work.launch()
problems = []
try:
    a11y.press(a11y.find(app, "push button", "OK"))
    a11y.find(app, "list", "児童のリスト", timeout=20)

    title = "全体の印字位置設定画面"
    dialog = open_from_menu(app, "印刷設定", "全体の印字位置", title)
    choose(a11y.find(dialog, "combo box", "全体を横にずらす向き"), 1, "→右に")
    a11y.set_text(a11y.find(dialog, "text", "全体を横にずらす量 mm"), "2")
    a11y.press(a11y.find(dialog, "push button", "OK"))
    closed(app, title)

    title = "デフォルト学年設定画面"
    dialog = open_from_menu(app, "データファイル", "デフォルト学年設定", title)
    grade = a11y.find(dialog, "combo box", "デフォルト学年")
    if grade.name != "1":
        problems.append(f"the default grade dialog opened on {grade.name!r}, expected '1'")
    choose(grade, 5, "6")
    a11y.press(a11y.find(dialog, "push button", "登録"))
    closed(app, title)

    title = "バージョン情報"
    dialog = open_from_menu(app, "ヘルプ", "バージョン情報", title)
    version = a11y.find(dialog, "label", where=lambda n: n.startswith("Version"))
    if version.name != "Version 1.12":
        problems.append(f"the About box says {version.name!r}")
    a11y.find(dialog, "label", "Mizorea")
    a11y.press(a11y.find(dialog, "push button", "OK"))
    closed(app, title)

    a11y.press(a11y.find(app, "push button", "終了"))
    proc.wait(timeout=20)
finally:
    if proc.poll() is None:
        proc.kill()

for key, expect in (("XX_Shift", ["+113.4"]), ("YY_Shift", ["0"]), ("DefGakunen", ["6"])):
    if entries(key) != expect:
        problems.append(f"{key} in the settings file: {entries(key)}, expected {expect}")
work.finish(problems, "ok: the shift and the default grade are stored, the About box told the version")
