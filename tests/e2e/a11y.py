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


KEY_TAB, KEY_HOME, KEY_DOWN, KEY_RETURN = 0xFF09, 0xFF50, 0xFF54, 0xFF0D


def key(sym, pause=0.1):
    pyatspi.Registry.generateKeyboardEvent(sym, None, pyatspi.KEY_SYM)
    time.sleep(pause)


def choose(combo, index, expect):
    """Picks entry index of a drop-down list: its list opened as a screen
    reader opens it, the entry chosen with the keyboard."""
    for attempt in range(3):
        press(combo)
        time.sleep(0.5)
        for sym in [KEY_HOME] + [KEY_DOWN] * index + [KEY_RETURN]:
            key(sym)
        try:
            wait(lambda: combo.name == expect, timeout=3, what=f"{expect!r} chosen")
            return
        except NotFound:
            if attempt == 2:
                raise


def open_from_menu(app, menu, entry, title, before=None):
    """Opens the menu from the menu bar and goes down to the entry with the
    keyboard, as a screen reader user does: pressing an entry through the
    bus would wait on the modal dialog for its answer. before, when given,
    runs once the entry is chosen and before the dialog is looked for (a
    message box that comes first)."""
    press(find(app, "menu item", menu))
    item = find(app, "menu item", entry)
    wait(lambda: item.getState().contains(pyatspi.STATE_SHOWING), what=f"menu {menu} open")
    for _ in range(12):
        key(KEY_DOWN, 0.2)
        states = item.getState()
        if states.contains(pyatspi.STATE_SELECTED) or states.contains(pyatspi.STATE_FOCUSED):
            break
    else:
        raise NotFound(f"{entry} not reached in {menu}")
    key(KEY_RETURN)
    if before:
        before()
    return find(app, "dialog", title, timeout=20)


def closed(app, title):
    wait(lambda: not any(c is not None and c.name == title for c in app),
         what=f"{title} closed")


def message(app, title, timeout=20):
    """The texts of the message box with this title, after OK closed it. A
    message box is an alert on the bus."""
    box = find(app, "alert", title, timeout=timeout)
    texts = [a.name for a in find_all(box, "label") if a.name]
    press(find(box, "push button", where=lambda n: n.replace("&", "") in ("OK", "Ok")))
    closed(app, title)
    return texts


# The roles of what a teacher operates; a blue caption is a label that
# takes the focus and opens the print settings of its item.
CONTROL_ROLES = ("text", "push button", "combo box", "check box", "list", "page tab")


def _spoken(acc):
    """What a screen reader says a control is for: a combo box's name is its
    value, so its description counts."""
    role = _role(acc)
    name = acc.name if role != "combo box" else (acc.description or "")
    return f"{role} {name.strip()!r}"


def controls(root):
    """The controls of a window a teacher can reach: those of CONTROL_ROLES
    and the labels that take the focus, visible and enabled."""
    found = []
    for acc in _walk(root):
        role = _role(acc)
        if role is None or acc is root:
            continue
        try:
            states = acc.getState()
        except Exception:
            continue
        if not states.contains(pyatspi.STATE_SHOWING) or not states.contains(pyatspi.STATE_ENABLED):
            continue
        if role in CONTROL_ROLES or (role == "label" and states.contains(pyatspi.STATE_FOCUSABLE)):
            # The line edit inside an editable combo box is the box itself.
            parent = acc.parent
            if role == "text" and parent is not None and _role(parent) == "combo box":
                continue
            found.append(acc)
    return found


def toggle(acc):
    """Ticks or clears a check box as a screen reader does: its toggle action."""
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Toggle", "toggle", "Press", "press", "click"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    raise NotFound(f"no toggle action on {acc.name!r}: {names}")


def keyboard_check(root):
    """Problems with reaching the controls of root by keyboard: a control
    without a name, or one that Tab, pressed round from the focus the window
    opened with, never reaches."""
    problems = []
    wanted = controls(root)
    for acc in wanted:
        if not _spoken(acc).split(" ", 1)[1].strip("'\""):
            problems.append(f"{root.name}: a {_role(acc)} has no name")
    names = [_spoken(a) for a in wanted]
    seen = []

    def focus():
        for acc in wanted:
            try:
                if acc.getState().contains(pyatspi.STATE_FOCUSED):
                    return _spoken(acc)
            except Exception:
                pass
        return None

    start = focus()
    if start is None:
        return problems + [f"{root.name}: no control has the focus when it opens"]
    seen.append(start)
    for _ in range(len(wanted) + 3):
        before = seen[-1]
        key(KEY_TAB, 0.15)
        try:
            wait(lambda: focus() not in (None, before), timeout=3, what="the focus moved")
        except NotFound:
            break
        now = focus()
        if now == start:
            break
        seen.append(now)
    for n in names:
        if n not in seen:
            problems.append(f"{root.name}: Tab never reaches {n}")
    return problems
