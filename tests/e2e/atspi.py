#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Reads the program's windows through AT-SPI, the accessibility bus that
# screen readers such as Orca use, for the end-to-end tests: finds a control by
# its role and name (or its place among the controls of that role), gives its
# name, text, states and place on the screen, lists the score grid's cells,
# runs a control's action, and keeps the change events the program sends.
#
# It serves the test shell for the whole test: one request per line on
# stdin, fields separated by tabs; the answer is zero or more lines, then a
# line of "\x1f" and a status (0 done, 1 not found / not so, 2 error).
# Run it with Debian's own /usr/bin/python3, which has pyatspi.
#
# Requests (PID: the program's process; WINDOW: a top-level window's title;
# WHICH: "ROLE:NAME" for the control of that role and name, "ROLE#N" for the
# N-th control of that role in the window, counted from 0 in tree order):
#   window PID WINDOW          the window is there and showing
#   extents PID WINDOW WHICH    "x y width height" on the screen
#   place PID WINDOW WHICH      "x y width height" in its window (Wayland
#                              tells no program where its window is)
#   name PID WINDOW WHICH       its accessible name
#   text PID WINDOW WHICH       its text (the text interface)
#   states PID WINDOW WHICH     its states, one word each, sorted
#   has PID WINDOW WHICH IFACE  it offers the interface (Text, Table, ...)
#   action PID WINDOW WHICH ACTION   runs the named action
#   labels PID WINDOW          the names of its showing labels, one a line
#   focused PID WINDOW         "ROLE:NAME" of the control that has the focus
#   grid PID WINDOW WHICH       the table: a header line, then per row its
#                              header and its cells, tab-separated
#   cell PID WINDOW WHICH ROW COL   states of the table's cell (from 0)
#   events                     the change events since the last request
#   tree PID                   every window of the program, for a failure log
#   unsayable PID              every showing window of the program, each
#                              object's name and description a screen reader
#                              reads: one line per text with a character a
#                              Japanese voice cannot say ("ROLE<tab>TEXT<tab>
#                              CHARS"), then "checked N" (the texts read)
import os
import sys

import pyatspi
from gi.repository import Atspi, GLib

END = "\x1f"

# A busy program under a loaded machine may take a while to answer; a timeout
# here only turns into a retry of the shell's poll.
Atspi.set_timeout(10000, 15000)


class NotFound(Exception):
    pass


def children(acc):
    for i in range(acc.get_child_count()):
        child = acc.get_child_at_index(i)
        if child is not None:
            yield child


def application(pid):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() == int(pid):
                return app
        except GLib.Error:
            continue
    raise NotFound(f"no application with process {pid} on the accessibility bus")


def showing(acc):
    return acc.get_state_set().contains(Atspi.StateType.SHOWING)


def window(pid, title):
    for win in children(application(pid)):
        if win.get_name() == title and showing(win):
            return win
    raise NotFound(f"no showing window titled {title!r}")


def depth_first(acc):
    for child in children(acc):
        yield child
        yield from depth_first(child)


def showing_controls(acc):
    """The showing controls under acc, not looking into tables."""
    for child in children(acc):
        if not showing(child):
            continue
        yield child
        if role_name(child) != "table":
            yield from showing_controls(child)


def role_name(acc):
    return acc.get_role_name()


def find(win, which):
    if "#" in which and ":" not in which:
        role, _, n = which.partition("#")
        matches = (a for a in depth_first(win) if role_name(a) == role)
        for i, acc in enumerate(matches):
            if i == int(n):
                return acc
    else:
        role, _, name = which.partition(":")
        for acc in depth_first(win):
            if role_name(acc) == role and acc.get_name() == name:
                return acc
    raise NotFound(f"no {which!r} in the window")


# Found controls, kept while they answer: a search walks the whole window,
# and a test asks for the same controls again and again.
found = {}


def control(pid, title, which):
    key = (pid, title, which)
    acc = found.get(key)
    if acc is not None:
        try:
            # Gone with its window: found again in the window shown now.
            acc.get_role()
            window(pid, title)
            return acc
        except (GLib.Error, NotFound):
            pass
        del found[key]
    acc = find(window(pid, title), which)
    found[key] = acc
    return acc


def states(acc):
    return sorted(Atspi.StateType(s).value_nick for s in acc.get_state_set().get_states())


def text_of(acc):
    return acc.queryText().getText(0, -1)


events = []


def on_event(event):
    try:
        source = event.source
        data = event.any_data if isinstance(event.any_data, str) else ""
        events.append(f"{event.type}\t{source.get_role_name()}\t{source.get_name()}\t{data}")
    except GLib.Error:
        pass
    del events[:-1000]


def dump(acc, depth, out):
    try:
        extra = ""
        if "Text" in acc.get_interfaces() and acc.get_role_name() != "label":
            extra = " text=" + repr(text_of(acc)[:200])
        out.append(f"{'  ' * depth}{acc.get_role_name()} {acc.get_name()!r} {' '.join(states(acc))}{extra}")
        if acc.get_role_name() == "table":
            return
        for child in children(acc):
            dump(child, depth + 1, out)
    except GLib.Error as e:
        out.append(f"{'  ' * depth}(error: {e.message})")


def run(args):
    cmd, *rest = args
    if cmd == "window":
        window(*rest)
        return []
    if cmd == "extents":
        box = control(*rest[:3]).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return [f"{box.x} {box.y} {box.width} {box.height}"]
    if cmd == "place":
        box = control(*rest[:3]).queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        return [f"{box.x} {box.y} {box.width} {box.height}"]
    if cmd == "name":
        return [control(*rest[:3]).get_name()]
    if cmd == "text":
        return [text_of(control(*rest[:3]))]
    if cmd == "states":
        return [" ".join(states(control(*rest[:3])))]
    if cmd == "has":
        if rest[3] not in control(*rest[:3]).get_interfaces():
            raise NotFound(f"{rest[2]!r} offers no {rest[3]} interface")
        return []
    if cmd == "action":
        acc = control(*rest[:3])
        act = acc.queryAction()
        for i in range(act.nActions):
            if act.getName(i) == rest[3]:
                act.doAction(i)
                return []
        names = [act.getName(i) for i in range(act.nActions)]
        raise NotFound(f"{rest[2]!r} has no action {rest[3]!r}, only {names}")
    if cmd == "labels":
        # As drawn: the text where a label has one (its name is what a voice
        # says of it).
        win = window(*rest[:2])
        shown = []
        for a in depth_first(win):
            if role_name(a) == "label" and a.get_name() and showing(a):
                shown.append(text_of(a) if "Text" in a.get_interfaces() else a.get_name())
        return shown
    if cmd == "focused":
        for acc in showing_controls(window(*rest[:2])):
            if acc.get_state_set().contains(Atspi.StateType.FOCUSED):
                return [f"{role_name(acc)}:{acc.get_name()}"]
        raise NotFound("nothing in the window has the focus")
    if cmd == "grid":
        table = control(*rest[:3]).queryTable()
        lines = ["\t".join([""] + [table.getColumnHeader(c).name for c in range(table.nColumns)])]
        for r in range(table.nRows):
            row = [table.getRowHeader(r).name] + [table.getAccessibleAt(r, c).name for c in range(table.nColumns)]
            lines.append("\t".join(row))
        return lines
    if cmd == "cell":
        table = control(*rest[:3]).queryTable()
        return [" ".join(states(table.getAccessibleAt(int(rest[3]), int(rest[4]))))]
    if cmd == "events":
        out = list(events)
        events.clear()
        return out
    if cmd == "unsayable":
        return unsayable(rest[0])
    if cmd == "tree":
        out = []
        dump(application(rest[0]), 0, out)
        return out
    raise ValueError(f"unknown request {cmd!r}")


# What espeak-ng's Japanese voice says (tried character by character through
# its library): hiragana, katakana and ー, ASCII; and the marks it pauses at or
# passes over in silence, 、。「」！？（）： and the ideographic blank. A kanji
# it calls "Chinese letter", ・ and 〜 "Japanese letter"; full-width digits,
# ×, ＝, ○, ◎ and full-width ＋－＊／ it leaves out.
SAYABLE_MARKS = set("ー、。「」！？（）：\u3000")


def sayable(c):
    u = ord(c)
    return (0x20 <= u <= 0x7E or 0x3041 <= u <= 0x3096 or 0x30A1 <= u <= 0x30FA
            or c in SAYABLE_MARKS)


def unsayable(pid):
    out, checked = [], 0

    def walk(acc):
        nonlocal checked
        try:
            if not showing(acc):
                return
            for text in (acc.get_name(), acc.get_description()):
                checked += 1
                bad = "".join(sorted({c for c in text or "" if not sayable(c)}))
                if bad:
                    out.append(f"{acc.get_role_name()}\t{text}\t{bad}")
            for child in children(acc):
                walk(child)
        except GLib.Error:
            pass

    for win in children(application(pid)):
        walk(win)
    return out + [f"checked {checked}"]


def answer(lines, status):
    for line in lines:
        sys.stdout.write(line + "\n")
    sys.stdout.write(f"{END}{status}\n")
    sys.stdout.flush()


pending = b""


def on_request(fd, condition):
    global pending
    data = os.read(fd, 65536)
    if not data:
        loop.quit()
        return False
    pending += data
    while b"\n" in pending:
        line, _, pending = pending.partition(b"\n")
        args = line.decode("utf-8").split("\t")
        try:
            answer(run(args), 0)
        except NotFound as e:
            answer([str(e)], 1)
        except (GLib.Error, ValueError, TypeError, IndexError, AttributeError, NotImplementedError) as e:
            answer([f"{type(e).__name__}: {e}"], 2)
    return True


sys.stdout.reconfigure(encoding="utf-8")
pyatspi.Registry.registerEventListener(
    on_event, "object:property-change:accessible-name", "object:text-changed", "object:state-changed")
loop = GLib.MainLoop()
GLib.io_add_watch(sys.stdin.fileno(), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, on_request)
loop.run()
