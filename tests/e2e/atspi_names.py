#!/usr/bin/python3
"""What an AT-SPI client (a screen reader, an accessibility checker) finds in Kazelo's window.

  atspi_names.py PID       Kazelo runs with that process id on the accessibility bus

Finds Kazelo's application, shows each tab page by its page tab's action, and lists every button
with its name. Fails (exit 1) when a button has no name or a known button is missing or named
otherwise. Exit 0 when all is well.
"""

import sys
import time

import pyatspi

BUTTON_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON}

# Buttons of each tab page that a user must be able to tell apart by name: pictograms by their
# names, symbols by their characters, tag buttons by their hints.
EXPECTED = {
    "絵文字": ["晴れ", "決定", "ハート", "ときめきハート", "１", "長音記号２（ー）"],
    "記号": ["、", "※", "〒", "∫"],
    "タグ": ["<!-- コメント -->", "<UL><LI>1行目<LI>2行目</UL>", '<FONT SIZE="7"></FONT>',
            '<A HREF="" ACCESSKEY="1">1.</A>', "タグ解説を表示"],
}
# At least this many named buttons once each page was shown: 166 pictograms, 342 symbols,
# 66 tag buttons.
LEAST_BUTTONS = 166 + 342 + 66


def find_app(pid, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.5)
    return None


def walk(node, found):
    try:
        role = node.getRole()
        count = node.childCount
    except Exception:
        return
    found.append((node, role))
    for i in range(count):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, found)


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "Toggle"):
            action.doAction(i)
            return True
    return False


def main():
    pid = int(sys.argv[1])
    app = find_app(pid)
    if app is None:
        print(f"FAIL: no accessible application of process {pid} on the bus")
        return 1
    problems = []
    names = {}
    for tab_name, expected in EXPECTED.items():
        found = []
        walk(app, found)
        tab = next((n for n, r in found if r == pyatspi.ROLE_PAGE_TAB and n.name == tab_name),
                   None)
        if tab is None:
            problems.append(f"no page tab {tab_name}")
            continue
        if not press(tab):
            problems.append(f"page tab {tab_name} has no action to show it")
            continue
        time.sleep(1.0)  # the page is built and laid out when first shown
        found = []
        walk(app, found)
        for node, role in found:
            if role in BUTTON_ROLES:
                names.setdefault(id_of(node), node.name)
        shown = set(names.values())
        for name in expected:
            if name not in shown:
                problems.append(f"tab {tab_name}: no button named {name!r}")
    unnamed = sum(1 for name in names.values() if not name.strip())
    if unnamed:
        problems.append(f"{unnamed} button(s) without a name")
    if len(names) < LEAST_BUTTONS:
        problems.append(f"only {len(names)} buttons listed, expected at least {LEAST_BUTTONS}")
    for p in problems:
        print("FAIL:", p)
    if not problems:
        print(f"ok   {len(names)} buttons, each with a name")
    return 1 if problems else 0


def id_of(node):
    # The object path names an accessible object uniquely within its application.
    return node.path


if __name__ == "__main__":
    sys.exit(main())
