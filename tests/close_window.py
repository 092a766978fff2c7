#!/usr/bin/python3
"""Asks an X window to close, as a window manager does when a person clicks its close button:
a WM_DELETE_WINDOW message sent to the window. Usage: close_window.py WINDOW_ID"""
import sys

from Xlib import X, display
from Xlib.protocol import event

shown = display.Display()
window = shown.create_resource_object("window", int(sys.argv[1]))
protocols = shown.intern_atom("WM_PROTOCOLS")
delete = shown.intern_atom("WM_DELETE_WINDOW")
window.send_event(
    event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])),
    event_mask=X.NoEventMask)
shown.flush()
