#!/usr/bin/python3
"""The program's window as a screen reader sees it, through AT-SPI on the session's D-Bus.

  accessibility.py enable      tells the session, as a screen reader does when it starts, that
                               assistive technology is running; programs started afterwards
                               make their windows accessible
  accessibility.py check PID   finds the application of process PID, checks the names and
                               descriptions of its boxes, buttons and chart, that neither the
                               fraction bar nor the blank axis values are there to be read,
                               types k = 2, t1 = 5, t2 = 5 into the boxes, presses "Рассчет"
                               through the button's action, reads the four axis values, now
                               there, and the chart's description back, and finally presses
                               "Выход"

Exits 0 when every check holds; otherwise says on stderr what it saw and exits 1.
"""

import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

WAIT_SECONDS = 20
BOXES = {"k=": "2", "t1=": "5", "t2=": "5"}
# What the legend says of each box, which a screen reader reads after the box's name.
EXPLANATIONS = {
    "k=": "Коэффициент квалификации оператора",
    "t1=": "Время, необходимое для внесения управляющего изменения",
    "t2=": "Время реакции человека",
}
FRACTION_BAR = "______"
BUTTONS = ["Рассчет", "Очистить", "Выход"]
CHART = "График вероятности безошибочного управления"
# t1 + t2 = 10: the relative times at t = 25, 50, 75 and 100, with the Russian decimal comma.
AXIS_VALUES = {
    "Значение t/(t1 + t2) при t = 25": "2,5",
    "Значение t/(t1 + t2) при t = 50": "5",
    "Значение t/(t1 + t2) при t = 75": "7,5",
    "Значение t/(t1 + t2) при t = 100": "10",
}
DESCRIPTION = "Кривых: 1; t1 = 5; t2 = 5. Чёрная: k = 2. Под осью t/(t1 + t2): 2,5; 5; 7,5; 10. Значения в точках: Ctrl+G, затем стрелки."

# An action's name is only bound under its old name, which warns; the replacement is not
# bound, and the localized name depends on the program's translation.
warnings.filterwarnings("ignore", "Atspi.Action.get_action_name is deprecated", DeprecationWarning)

failures = []


def fail(message):
    failures.append(message)
    print(f"accessibility.py: FAIL: {message}", file=sys.stderr)


def enable():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, WAIT_SECONDS * 1000, None)


def wait_for(what, probe):
    """Polls probe until it returns something other than None; fails naming what otherwise."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        found = probe()
        if found is not None:
            return found
        if time.monotonic() > deadline:
            fail(f"timed out after {WAIT_SECONDS} s waiting for {what}")
            return None
        time.sleep(0.05)


def application_of(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        if application is not None and application.get_process_id() == pid:
            return application
    return None


def descendants(accessible):
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def controls(application):
    """Every accessible of the window by (role, name), and the labels by description."""
    by_name, by_description = {}, {}
    for accessible in descendants(application):
        role = accessible.get_role()
        by_name.setdefault((role, accessible.get_name()), accessible)
        if role == Atspi.Role.LABEL and accessible.get_description():
            by_description[accessible.get_description()] = accessible
    return by_name, by_description


def find(by_name, roles, name):
    for role in roles:
        if (role, name) in by_name:
            return by_name[(role, name)]
    fail(f"no {' or '.join(r.value_nick for r in roles)} named {name!r}; "
         f"the window shows {sorted((r.value_nick, n) for r, n in by_name)}")
    return None


def press(button):
    names = [Atspi.Action.get_action_name(button, i) for i in range(Atspi.Action.get_n_actions(button))]
    if "Press" not in names:
        fail(f"{button.get_name()!r} has the actions {names}, no Press")
        return
    Atspi.Action.do_action(button, names.index("Press"))


def check(pid):
    application = wait_for(f"the application of process {pid} on the accessibility bus",
                           lambda: application_of(pid))
    if application is None:
        return
    by_name, by_description = controls(application)

    boxes = {name: find(by_name, [Atspi.Role.TEXT, Atspi.Role.ENTRY], name) for name in BOXES}
    buttons = {name: find(by_name, [Atspi.Role.PUSH_BUTTON], name) for name in BUTTONS}
    chart = find(by_name, [Atspi.Role.IMAGE], CHART)
    if failures:
        return
    for name, explanation in EXPLANATIONS.items():
        if boxes[name].get_description() != explanation:
            fail(f"the box {name!r} is described as {boxes[name].get_description()!r}, not {explanation!r}")
    if any(name == FRACTION_BAR for _, name in by_name):
        fail("the fraction bar of the t axis's title is read out")
    for description in AXIS_VALUES:
        if description in by_description:
            fail(f"the blank axis value described as {description!r} is read out before a calculation")
    if chart.get_description() != "Сетка без кривых. Значения в точках: Ctrl+G, затем стрелки.":
        fail(f"the chart at start is described as {chart.get_description()!r}")

    for name, text in BOXES.items():
        if not Atspi.EditableText.set_text_contents(boxes[name], text):
            fail(f"the box {name!r} did not take {text!r}")
    for name, text in BOXES.items():
        box = boxes[name]
        seen = Atspi.Text.get_text(box, 0, Atspi.Text.get_character_count(box))
        if seen != text:
            fail(f"the box {name!r} holds {seen!r}, not {text!r}")

    press(buttons["Рассчет"])

    def axis_values_shown():
        _, described = controls(application)
        shown = {d: described[d].get_name() for d in AXIS_VALUES if d in described}
        return shown if shown == AXIS_VALUES else None

    if wait_for(f"the axis values {list(AXIS_VALUES.values())}", axis_values_shown) is None:
        _, described = controls(application)
        fail(f"the axis values read {[(d, l.get_name()) for d, l in described.items()]}")
    description = wait_for("the chart's description of one curve",
                           lambda: chart.get_description() if chart.get_description() == DESCRIPTION else None)
    if description is None:
        fail(f"the chart is described as {chart.get_description()!r}")
    # t1 and t2 are locked once a calculation has started.
    for name in ("t1=", "t2="):
        if boxes[name].get_state_set().contains(Atspi.StateType.ENABLED):
            fail(f"the box {name!r} is still enabled after the calculation")

    press(buttons["Выход"])


def main():
    if sys.argv[1:] == ["enable"]:
        enable()
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "check":
        check(int(sys.argv[2]))
        return 1 if failures else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
