"""The print dialog through the accessibility bus: three pupils chosen in the
list and printed on the default CUPS queue (a cups-pdf printer); the PDF it
makes has one page a pupil, and the data file is as it was.

    print_dialog_a11y.py PROGRAM FIXTURES_FOLDER
"""
import glob
import os
import pwd
import subprocess
import sys
import time

import a11y

# CTest reports this exit status as a skip (SKIP_RETURN_CODE), never a pass.
SKIPPED = 77

program, fixtures = sys.argv[1], sys.argv[2]
queue = os.environ.get("MIZOREA_CUPS_QUEUE")
if not queue:
    # Under CI a skip would go unseen and the printing never be checked.
    if os.environ.get("CI") == "true":
        print("failed: no CUPS queue under CI (MIZOREA_CUPS_QUEUE is unset; the test command sets one up)")
        sys.exit(1)
    print("skipped: no CUPS queue (the test command sets one up)")
    sys.exit(SKIPPED)
if subprocess.run(["lpstat", "-p", queue], capture_output=True).returncode != 0:
    print(f"failed: no printer {queue} in CUPS")
    sys.exit(1)

work = a11y.Workspace(program, fixtures)
before = work.data_bytes()
# cups-pdf writes into the job owner's home as the user database has it.
out_dir = os.path.join(pwd.getpwuid(os.getuid()).pw_dir, "PDF")
for old in glob.glob(os.path.join(out_dir, "Mizorea*.pdf")):
    os.remove(old)

proc, app = work.launch()
try:
    a11y.press(a11y.find(app, "push button", "OK"))
    a11y.find(app, "list", "児童のリスト", timeout=20)
    a11y.press(a11y.find(app, "push button", "印刷"))
    dialog = a11y.find(app, "dialog", "印刷画面", timeout=20)
    pupils = a11y.find(dialog, "list", "印刷する児童")
    chosen = []
    for i, item in enumerate(pupils):
        if item is not None and 1 <= i <= 3:
            a11y.select_child(pupils, lambda n, name=item.name: n == name)
            chosen.append(item.name)
    a11y.press(a11y.find(dialog, "push button", "印刷"))
    made = []
    end = time.time() + 60
    while time.time() < end and not made:
        made = glob.glob(os.path.join(out_dir, "Mizorea*.pdf"))
        time.sleep(0.3)
    time.sleep(1)
    a11y.press(a11y.find(dialog, "push button", "終了"))
    a11y.press(a11y.find(app, "push button", "終了"))
    proc.wait(timeout=20)
finally:
    if proc.poll() is None:
        proc.kill()

problems = []
if not made:
    problems.append("the queue made no PDF")
else:
    info = subprocess.run(["pdfinfo", made[0]], capture_output=True, text=True).stdout
    pages = [l for l in info.splitlines() if l.startswith("Pages:")]
    if pages != ["Pages:           3"]:
        problems.append(f"{pages} for three pupils ({chosen})")
    for path in made:
        os.remove(path)
after = work.data_bytes()
old_lines, new_lines = before.split(b"\r\n"), after.split(b"\r\n")
changed = [i + 1 for i, (a, b) in enumerate(zip(old_lines, new_lines)) if a != b]
# Only the pupil shown at start, saved for the first time before printing
# (the blank gender and the era of the label), may differ.
if len(old_lines) != len(new_lines) or any("小野寺環".encode("cp932") not in old_lines[i - 1] for i in changed):
    problems.append(f"lines changed: {changed}")
work.finish(problems, "ok: three pages from the queue, the data file as it was")
