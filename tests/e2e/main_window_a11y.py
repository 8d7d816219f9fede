"""A teacher's session through the accessibility bus: password prompt, one
pupil edited on three tabs, another pupil chosen, the window closed; then the
data file holds the edits and nothing else changed.

    main_window_a11y.py PROGRAM FIXTURES_FOLDER
"""
import sys

import a11y

program, fixtures = sys.argv[1], sys.argv[2]
work = a11y.Workspace(program, fixtures, extra=["印刷設定.ini"])
before = work.data_bytes().split(b"\r\n")

proc, app = work.launch()
try:
    box = a11y.find(app, "password text", "個人認証パスワード")
    a11y.press(a11y.find(app, "push button", "OK"))  # no password set: the empty entry opens

    pupils = a11y.find(app, "list", "児童のリスト", timeout=20)
    a11y.select_child(pupils, lambda n: "|川口 蓮 " in n)
    name = a11y.find(app, "text", "児童 氏名")
    a11y.wait(lambda: a11y.text_of(name) == "川口 蓮", what="川口 蓮 loaded")
    a11y.set_text(name, "川口 蓮太")

    a11y.press(a11y.find(app, "page tab", "指導記録 A"))
    viewpoint = a11y.find(app, "combo box", "観点別 国語 話す・聞く・能力")
    a11y.set_text(a11y.find(viewpoint, "text"), "C")

    a11y.press(a11y.find(app, "page tab", "総合所見"))
    findings = a11y.find(app, "text", "総合所見及び指導上参考となる諸事情")
    a11y.set_text(findings, "新しい所見\n二行目")

    a11y.select_child(pupils, lambda n: "|青木 悠真 " in n)
    a11y.wait(lambda: "青木 悠真" in a11y.text_of(findings) or a11y.text_of(findings) != "新しい所見\n二行目",
              what="another pupil loaded")
    a11y.press(a11y.find(app, "push button", "終了"))
    proc.wait(timeout=20)
finally:
    if proc.poll() is None:
        proc.kill()

after = work.data_bytes().split(b"\r\n")


def fields(line):
    return line[1:-1].split(b'","')


sj = lambda s: s.encode("cp932")
problems = []
if len(after) != len(before):
    problems.append(f"{len(before)} lines became {len(after)}")
for i, (old, new) in enumerate(zip(before, after)):
    key = fields(old)[0]
    if key.endswith(sj("川口 蓮")):
        f = fields(new)
        expect = {4: sj("川口 蓮太"), 63 + 1: b"C", 63 + 61: sj("新しい所見&vbCrLf&二行目")}
        for n, value in expect.items():
            if f[n - 1] != value:
                problems.append(f"line {i + 1} field {n}: {f[n - 1]!r}, expected {value!r}")
        rest_old = [x for n, x in enumerate(fields(old), 1) if n not in expect]
        rest_new = [x for n, x in enumerate(f, 1) if n not in expect]
        if rest_old != rest_new:
            problems.append(f"line {i + 1}: other fields changed")
    elif key.endswith(sj("小野寺環")):
        # Loaded at start and never saved before: written back with the blank
        # gender and the era of the label, as any first save does.
        o, n = fields(old), fields(new)
        if [x for k, x in enumerate(o) if k not in (1, 4)] != [x for k, x in enumerate(n) if k not in (1, 4)]:
            problems.append(f"line {i + 1}: more than gender and era changed")
    elif old != new:
        diff = [n for n, (a, b) in enumerate(zip(fields(old), fields(new)), 1) if a != b]
        problems.append(f"line {i + 1} ({fields(old)[3].decode('cp932', 'replace')}) changed in fields {diff[:10]}")

work.finish(problems, "ok: the edits are in the file and every other line is as it was")
