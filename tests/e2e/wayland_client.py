#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What the end-to-end tests ask of a Wayland compositor that no packaged tool
# does for sway 1.7 (wtype types keys, grim reads pixels):
#
#   wayland_client.py token
#       asks for an activation token, as a desktop's launcher does before it
#       starts a program (xdg-activation-v1), and prints it; it stays valid
#       after this ends, for the program that presents it.
#   wayland_client.py pointer
#       makes a pointer (wlr-virtual-pointer-v1: a headless compositor has
#       none, and without one no program is told of pointer events) and
#       moves it as told on stdin, one command a line, answering "ok" once
#       the compositor has taken each:
#           move X Y          to that point of the output
#           press | release   the left button
#           wheel v|h N       N notches down (right), or up (left) when < 0
#
# The wire protocol is spoken directly over the compositor's socket
# (WAYLAND_DISPLAY: a name in XDG_RUNTIME_DIR, or a full path); the few
# messages needed are those of the protocols' XML files. Ends with status 1
# when the compositor lacks the protocol or refuses.
import os
import socket
import struct
import sys
import time

DISPLAY, REGISTRY = 1, 2
BTN_LEFT = 0x110


def fixed(value):
    return int(round(value * 256))


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def read_string(payload, at):
    (length,) = struct.unpack_from("<I", payload, at)
    return payload[at + 4:at + 4 + length - 1].decode()


class Connection:
    def __init__(self):
        name = os.environ.get("WAYLAND_DISPLAY", "wayland-0")
        path = name if name.startswith("/") else os.path.join(os.environ["XDG_RUNTIME_DIR"], name)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(30)
        self.sock.connect(path)
        self.buffer = b""
        self.next_id = REGISTRY  # ids are handed out in order, with no gap
        self.globals = {}
        self.send(DISPLAY, 1, "I", REGISTRY)  # wl_display.get_registry
        self.roundtrip()

    def new_id(self):
        self.next_id += 1
        return self.next_id

    def send(self, obj, opcode, form="", *args, tail=b""):
        payload = struct.pack("<" + form, *args) + tail
        self.sock.sendall(struct.pack("<II", obj, ((8 + len(payload)) << 16) | opcode) + payload)

    def events(self):
        while True:
            while len(self.buffer) >= 8:
                obj, word = struct.unpack_from("<II", self.buffer)
                size = word >> 16
                if len(self.buffer) < size:
                    break
                payload = self.buffer[8:size]
                self.buffer = self.buffer[size:]
                if obj == DISPLAY and word & 0xFFFF == 0:  # wl_display.error
                    sys.exit(f"protocol error: {read_string(payload, 8)}")
                if obj == REGISTRY and word & 0xFFFF == 0:  # wl_registry.global
                    (name,) = struct.unpack_from("<I", payload)
                    self.globals[read_string(payload, 4)] = name
                yield obj, word & 0xFFFF, payload
            chunk = self.sock.recv(65536)
            if not chunk:
                sys.exit("the compositor closed the connection")
            self.buffer += chunk

    def roundtrip(self):
        """Waits until the compositor has taken every request sent so far."""
        callback = self.new_id()
        self.send(DISPLAY, 0, "I", callback)  # wl_display.sync
        for obj, opcode, _ in self.events():
            if obj == callback and opcode == 0:  # wl_callback.done
                return

    def bind(self, interface, version):
        if interface not in self.globals:
            sys.exit(f"the compositor offers no {interface}")
        obj = self.new_id()
        self.send(REGISTRY, 0, "I", self.globals[interface],
                  tail=string(interface) + struct.pack("<II", version, obj))
        return obj


def token():
    conn = Connection()
    activation = conn.bind("xdg_activation_v1", 1)
    tok = conn.new_id()
    conn.send(activation, 1, "I", tok)  # get_activation_token
    conn.send(tok, 3)  # commit
    for obj, opcode, payload in conn.events():
        if obj == tok and opcode == 0:  # done
            print(read_string(payload, 0))
            return


def pointer():
    conn = Connection()
    manager = conn.bind("zwlr_virtual_pointer_manager_v1", 1)
    ptr = conn.new_id()
    conn.send(manager, 0, "II", 0, ptr)  # create_virtual_pointer, the default seat
    conn.roundtrip()
    output = [int(v) for v in os.environ["E2E_OUTPUT"].split("x")]

    def now():
        return int(time.monotonic() * 1000) & 0xFFFFFFFF

    print("ok", flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "size":  # the output's size changed
            output = [int(words[1]), int(words[2])]
        elif words[0] == "move":
            conn.send(ptr, 1, "IIIII", now(), int(words[1]), int(words[2]), *output)  # motion_absolute
        elif words[0] in ("press", "release"):
            conn.send(ptr, 2, "III", now(), BTN_LEFT, int(words[0] == "press"))  # button
        elif words[0] == "wheel":
            axis, notches = int(words[1] == "h"), int(words[2])
            conn.send(ptr, 5, "I", 0)  # axis_source: wheel
            conn.send(ptr, 7, "IIiI", now(), axis, fixed(15 * notches), notches & 0xFFFFFFFF)  # axis_discrete
        else:
            print(f"unknown command {words[0]!r}", flush=True)
            continue
        conn.send(ptr, 4)  # frame
        conn.roundtrip()
        print("ok", flush=True)


{"token": token, "pointer": pointer}[sys.argv[1]]()
