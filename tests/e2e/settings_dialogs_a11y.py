"""The three small settings dialogs through the accessibility bus, each
opened from its menu entry: the overall print position moved 2 mm right,
the default grade set to 6, the About box read and closed. The settings file
then holds the shift in twips and the grade in one entry.

    settings_dialogs_a11y.py PROGRAM FIXTURES_FOLDER
"""
import os
import re
import sys

import a11y

program, fixtures = sys.argv[1], sys.argv[2]
work = a11y.Workspace(program, fixtures, extra=["印刷設定.ini"])
settings_file = os.path.join(work.env["XDG_CONFIG_HOME"], "Velkaro Inc.", "Mizorea.ini")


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
    dialog = a11y.open_from_menu(app, "印刷設定", "全体の印字位置", title)
    a11y.choose(a11y.find(dialog, "combo box", "全体を横にずらす向き"), 1, "→右に")
    a11y.set_text(a11y.find(dialog, "text", "全体を横にずらす量 mm"), "2")
    a11y.press(a11y.find(dialog, "push button", "OK"))
    a11y.closed(app, title)

    title = "デフォルト学年設定画面"
    dialog = a11y.open_from_menu(app, "データファイル", "デフォルト学年設定", title)
    grade = a11y.find(dialog, "combo box", "デフォルト学年")
    if grade.name != "1":
        problems.append(f"the default grade dialog opened on {grade.name!r}, expected '1'")
    a11y.choose(grade, 5, "6")
    a11y.press(a11y.find(dialog, "push button", "登録"))
    a11y.closed(app, title)

    title = "バージョン情報"
    dialog = a11y.open_from_menu(app, "ヘルプ", "バージョン情報", title)
    version = a11y.find(dialog, "label", where=lambda n: n.startswith("Version"))
    if version.name != "Version 1.12":
        problems.append(f"the About box says {version.name!r}")
    a11y.find(dialog, "label", "Mizorea")
    a11y.press(a11y.find(dialog, "push button", "OK"))
    a11y.closed(app, title)

    a11y.press(a11y.find(app, "push button", "終了"))
    proc.wait(timeout=20)
finally:
    if proc.poll() is None:
        proc.kill()

for key, expect in (("XX_Shift", ["+113.4"]), ("YY_Shift", ["0"]), ("DefGakunen", ["6"])):
    if entries(key) != expect:
        problems.append(f"{key} in the settings file: {entries(key)}, expected {expect}")
work.finish(problems, "ok: the shift and the default grade are stored, the About box told the version")
