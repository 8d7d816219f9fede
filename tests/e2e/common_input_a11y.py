"""The common input dialog through the accessibility bus, opened from its
menu entry: every control named and reached by Tab, the school name changed,
the rewrite of every stored pupil ticked, 登録. The main window then shows
the new name for the pupil on screen, and every line of the data file holds
it. Before the rewrite, the preview of what it changes is answered.

    common_input_a11y.py PROGRAM FIXTURES_FOLDER
"""
import sys

import pyatspi

import a11y

program, fixtures = sys.argv[1], sys.argv[2]
work = a11y.Workspace(program, fixtures, extra=["印刷設定.ini", "共通入力.cfg"])
school = "みずなら市立あおば小学校"
title = "共通入力設定画面"

proc, app = work.launch()
problems = []
try:
    a11y.press(a11y.find(app, "push button", "OK"))
    a11y.find(app, "list", "児童のリスト", timeout=20)
    shown = a11y.find(app, "text", "学校名")
    if a11y.text_of(shown) == school:
        problems.append("the pupil on screen has the new school name before the dialog")

    # The fixture's 観点 6学年 is longer than the file's reader gives back:
    # the teacher is told as the dialog opens, and the rewrite keeps it whole.
    notice = []
    dialog = a11y.open_from_menu(app, "データファイル", "共通入力設定", title,
                                 before=lambda: notice.extend(a11y.message(app, "共通入力設定")))
    if not any("6学年の観点" in t for t in notice):
        problems.append(f"the long value was not named as the dialog opened: {notice!r}")
    problems += a11y.keyboard_check(dialog)
    a11y.set_text(a11y.find(dialog, "text", "学校名"), school)
    rewrite = a11y.find(dialog, "check box", "登録済の児童データにも共通設定を反映する")
    if rewrite.getState().contains(pyatspi.STATE_CHECKED):
        problems.append("the rewrite of every pupil was ticked when the dialog opened")
    a11y.toggle(rewrite)
    a11y.wait(lambda: rewrite.getState().contains(pyatspi.STATE_CHECKED), what="the rewrite ticked")
    a11y.press(a11y.find(dialog, "push button", "登録"))
    # What the rewrite changes comes first, value by value: the new school
    # name is ticked; 反映する goes on.
    preview_title = "登録済の児童データへの反映"
    preview = a11y.find(app, "dialog", preview_title, timeout=20)
    name_box = a11y.find(preview, "check box", "学校名")
    if not name_box.getState().contains(pyatspi.STATE_CHECKED):
        problems.append("the new school name was not ticked in the preview")
    a11y.press(a11y.find(preview, "push button", "反映する"))
    a11y.closed(app, preview_title)
    a11y.closed(app, title)

    shown = a11y.find(app, "text", "学校名")
    try:
        a11y.wait(lambda: a11y.text_of(shown) == school, what="the new school name on screen")
    except a11y.NotFound:
        problems.append(f"the main window shows {a11y.text_of(shown)!r} as the school name")

    a11y.press(a11y.find(app, "push button", "終了"))
    proc.wait(timeout=20)
finally:
    if proc.poll() is None:
        proc.kill()

lines = [l for l in work.data_bytes().split(b"\r\n") if l]
want = school.encode("cp932")
key = "観点 6学年=".encode("cp932")
with open(f"{fixtures}/共通入力.cfg", "rb") as f:
    viewpoint6 = next(l[len(key):] for l in f.read().split(b"\r\n") if l.startswith(key))
for i, line in enumerate(lines, 1):
    fields = line[1:-1].split(b'","')
    got = fields[29]
    if got != want:
        problems.append(f"line {i}: school name {got.decode('cp932', 'replace')!r}")
    # Field 63 + 66 * 5 + 45 from 1: the viewpoint of year 6.
    if len(fields) > 437 and fields[437] != viewpoint6:
        problems.append(f"line {i}: the year 6 viewpoint has {len(fields[437])} bytes, "
                        f"not the file's {len(viewpoint6)}")
if len(lines) != 35:
    problems.append(f"the data file has {len(lines)} lines, expected 35")
work.finish(problems, "ok: every pupil and the window show the new school name")
