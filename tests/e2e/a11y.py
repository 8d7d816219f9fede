"""Finds and drives the controls of a running program through AT-SPI, by role
and accessible name, as a screen reader would; never by screen position."""
import sys
import time

import pyatspi


class NotFound(Exception):
    pass


class Workspace:
    """A copy of the program in an application folder of its own, with a copy
    of a fixture as its data file and a settings folder of its own."""

    def __init__(self, program, fixtures, extra=()):
        import os
        import shutil
        import tempfile
        self.folder = tempfile.mkdtemp(prefix="mizorea-a11y-")
        app_folder = os.path.join(self.folder, "app")
        os.makedirs(app_folder)
        shutil.copy(program, app_folder)
        self.program = os.path.join(app_folder, os.path.basename(program))
        self.data = os.path.join(app_folder, "児童データ.csv")
        shutil.copy(os.path.join(fixtures, "class-35.csv"), self.data)
        for name in extra:
            shutil.copy(os.path.join(fixtures, name), app_folder)
        self.env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.folder, "config"))

    def data_bytes(self):
        with open(self.data, "rb") as f:
            return f.read()

    def launch(self):
        return launch([self.program], self.env, "Mizorea")

    def finish(self, problems, success):
        import shutil
        shutil.rmtree(self.folder, ignore_errors=True)
        if problems:
            print("\n".join(problems))
            sys.exit(1)
        print(success)


def _walk(root, depth=0, limit=40):
    if root is None or depth > limit:
        return
    yield root
    try:
        children = list(root)
    except Exception:
        return
    for child in children:
        yield from _walk(child, depth + 1, limit)


def application(name, timeout=60):
    end = time.time() + timeout
    while time.time() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    raise NotFound(f"application {name!r}")


def launch(argv, env, name, attempts=3):
    """Starts the program and waits for it on the bus. A start that dies
    before it shows up (the X connection failed) is tried again."""
    import subprocess
    for attempt in range(attempts):
        proc = subprocess.Popen(argv, env=env)
        end = time.time() + 60
        while time.time() < end and proc.poll() is None:
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == name:
                    return proc, app
            time.sleep(0.2)
        if proc.poll() is None:
            proc.kill()
            raise NotFound(f"application {name!r}")
        time.sleep(1)
    raise NotFound(f"application {name!r} did not start")


def find(root, role, name=None, timeout=10, where=None):
    """The first accessible below root with this role (and name, or a name
    for which where(name) is true)."""
    end = time.time() + timeout
    while True:
        for acc in _walk(root):
            try:
                if acc.getRoleName() != role:
                    continue
                n = acc.name
                # A combo box's name is its value; what it is for is its description.
                names = {n.strip(), (acc.description or "").strip()}
            except Exception:
                continue
            if name is not None and name.strip() not in names:
                continue
            if where is not None and not where(n):
                continue
            return acc
        if time.time() > end:
            raise NotFound(f"{role} {name!r}")
        time.sleep(0.2)


def find_all(root, role):
    return [a for a in _walk(root) if _role(a) == role]


def _role(acc):
    try:
        return acc.getRoleName()
    except Exception:
        return None


def press(acc):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "Press", "click", "SetFocus", "activate"):
            action.doAction(i)
            return
    action.doAction(0)


def set_text(acc, text):
    acc.queryEditableText().setTextContents(text)


def text_of(acc):
    t = acc.queryText()
    return t.getText(0, t.characterCount)


def select_child(container, where):
    """Selects the child whose name satisfies where(name), through the
    container's selection or the child's own toggle or press action."""
    for i, child in enumerate(container):
        if child is None or not where(child.name):
            continue
        try:
            container.querySelection().selectChild(i)
        except NotImplementedError:
            action = child.queryAction()
            names = [action.getName(k) for k in range(action.nActions)]
            for wanted in ("Toggle", "Press", "press", "click"):
                if wanted in names:
                    action.doAction(names.index(wanted))
                    break
            else:
                action.doAction(0)
        return i
    raise NotFound("no matching child")


def wait(condition, timeout=10, what="condition"):
    end = time.time() + timeout
    while time.time() < end:
        if condition():
            return
        time.sleep(0.1)
    raise NotFound(what)
