"""A pupil of the current forms through the accessibility bus: dates typed in
each era, with 元年 and with a Western year, a date that does not exist
refused as its boxes are left, a viewpoint and a mark on 指導記録 A, 道徳
typed past its box's wrap and left by choosing the next pupil; the window
closed. Then every field of the data file is compared with what was typed,
field by field.

    current_forms_a11y.py PROGRAM FIXTURES_FOLDER
"""
import os
import shutil
import sys

import a11y

program, fixtures = sys.argv[1], sys.argv[2]
work = a11y.Workspace(program, fixtures, extra=["印刷設定.ini"])
here = os.path.dirname(os.path.abspath(__file__))
shutil.copy(os.path.join(here, "..", "fixtures", "mixed-class.csv"), work.data)
before = work.data_bytes().split(b"\r\n")
pupil, following = "令和 花子", "渡部 航"
# Long enough to wrap in the box, which takes about 45 characters a line.
moral = "友達の考えを聞いて自分の考えを見直し、よりよい生き方について考えを深めることができた。" * 2

HEISEI, REIWA = 0, 1
# (the date's spoken name, era, year, month, day, fields of year, month, day
# in the line, what they hold afterwards)
dates = [
    ("転入学年月日", HEISEI, "31", "4", "1", (41, 42, 43), ("2019", "4", "1")),
    ("編入年月日", REIWA, "元", "5", "7", (37, 38, 39), ("2019", "5", "7")),
    # A Western year: the era follows the day, whatever era was chosen.
    ("転学するため学校を去った年月日", HEISEI, "2026", "3", "20", (47, 48, 49), ("2026", "3", "20")),
]
refused = ("転学先の学校が受け入れた年月日の前日", REIWA, "1", "4", "30", (50, 51, 52))
grade = 5
block = 481 + 33 * (grade - 1)  # the grade's block of the current forms
expect = {}
for _, _, _, _, _, numbers, values in dates:
    expect.update(zip(numbers, values))
expect[block + 0] = "A"  # 国語 知識・技能
expect[63 + 66 * (grade - 1) + 36] = "3"  # 国語's mark


def text(name):
    return a11y.find(app, "text", name)


def type_date(name, era, year, month, day):
    box = text(f"{name} 年")
    box.queryComponent().grabFocus()
    a11y.choose(a11y.find(app, "combo box", f"{name} 年号"), era, ("平成", "令和")[era])
    for unit, value in (("年", year), ("月", month), ("日", day)):
        a11y.set_text(text(f"{name} {unit}"), value)


def leave():
    text("進学先").queryComponent().grabFocus()


proc, app = work.launch()
problems = []
try:
    a11y.press(a11y.find(app, "push button", "OK"))
    pupils = a11y.find(app, "list", "児童のリスト", timeout=20)
    a11y.select_child(pupils, lambda n: f"|{pupil} " in n)
    name = text("児童 氏名")
    a11y.wait(lambda: a11y.text_of(name) == pupil, what=f"{pupil} loaded")

    for label, era, year, month, day, _, _ in dates:
        type_date(label, era, year, month, day)
        leave()
    # The date that cannot exist is told as it is left, and the teacher
    # empties it.
    label = refused[0]
    type_date(*refused[:5])
    leave()
    said = " ".join(a11y.message(app, "日付の確認"))
    if "令和1年4月30日はありません" not in said:
        problems.append(f"the refused date was told as {said!r}")
    for unit in ("年", "月", "日"):
        a11y.set_text(text(f"{label} {unit}"), "")
    leave()
    # A Western year is shown in the era of its day once left.
    era = a11y.find(app, "combo box", "転学するため学校を去った年月日 年号")
    if era.name != "令和" or a11y.text_of(text("転学するため学校を去った年月日 年")) != "8":
        problems.append(f"転学 shows {era.name} {a11y.text_of(text('転学するため学校を去った年月日 年'))}")

    a11y.press(a11y.find(app, "page tab", "指導記録 A"))
    a11y.choose(a11y.find(app, "combo box", "学年選択"), grade - 1, str(grade))
    a11y.set_text(a11y.find(a11y.find(app, "combo box", "観点別学習状況 国語 知識・技能"), "text"), "A")
    a11y.set_text(a11y.find(a11y.find(app, "combo box", "評定 国語（3段階）"), "text"), "3")

    a11y.press(a11y.find(app, "page tab", "指導記録 B"))
    box = text("特別の教科 道徳")
    a11y.set_text(box, moral)
    a11y.select_child(pupils, lambda n: f"|{following} " in n)
    a11y.wait(lambda: a11y.text_of(box) != moral, what=f"{following} loaded")
    a11y.press(a11y.find(app, "push button", "終了"))
    proc.wait(timeout=20)
finally:
    if proc.poll() is None:
        proc.kill()

after = work.data_bytes().split(b"\r\n")


def fields(line):
    return line[1:-1].split(b'","')


if len(after) != len(before):
    problems.append(f"{len(before)} lines became {len(after)}")
moral_field = block + 31
for i, (old, new) in enumerate(zip(before, after)):
    o, n = fields(old), fields(new)
    if not o[0].endswith(pupil.encode("cp932")):
        if old != new:
            problems.append(f"line {i + 1} changed")
        continue
    if len(n) != len(o):
        problems.append(f"{pupil}: {len(o)} fields became {len(n)}")
        continue
    for number, (was, now) in enumerate(zip(o, n), 1):
        value = now.decode("cp932", "replace")
        if number == moral_field:
            if value.replace("&vbCrLf&", "") != moral or "&vbCrLf&" not in value:
                problems.append(f"道徳 (field {number}) holds {value!r}: not the typed text in "
                                "the lines the screen showed")
        elif number in expect:
            if value != expect[number]:
                problems.append(f"field {number} holds {value!r}, expected {expect[number]!r}")
        elif now != was:
            problems.append(f"field {number} changed from {was.decode('cp932', 'replace')!r} "
                            f"to {value!r}")
work.finish(problems, "ok: every field of the pupil of the current forms is as typed")
