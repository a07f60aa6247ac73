# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
"""What a screen reader finds in okonh-gui, read over AT-SPI while the keyboard drives it.

Run by scripts/accessibility-check.sh inside its own X display, window manager and AT-SPI bus:

    accessibility-check.py main|about SCREENSHOT_FOLDER

Prints each window's accessible tree and exits 1 when an expectation fails.
"""
import subprocess
import sys

import pyatspi
from gi.repository import GLib

events = []
failures = []


def on_event(event):
    try:
        events.append((event.type, event.source.getRoleName(), event.source.name))
    except Exception:  # the source may be gone already
        pass


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == 'okonh':
            return app
    return None


def shown_windows():
    app = application()
    children = [app.getChildAtIndex(i) for i in range(app.childCount)] if app else []
    return [c for c in children if c.getState().contains(pyatspi.STATE_SHOWING)]


def window(name):
    return next((w for w in shown_windows() if w.name == name), None)


def nodes(node):
    """Every node under `node`, a tree's rows left out."""
    found = [node]
    if node.getRoleName() not in ('tree', 'tree table', 'table', 'list', 'scroll bar'):
        for i in range(node.childCount):
            found += nodes(node.getChildAtIndex(i))
    return found


def show(node, depth=0):
    interfaces = [i for i in pyatspi.listInterfaces(node)
                  if i not in ('Accessible', 'Component', 'Collection')]
    description = f'  ({node.description})' if node.description and node.description != node.name else ''
    print('  ' * depth + f'[{node.getRoleName()}] {node.name}{description}  {" ".join(interfaces)}')
    if node.getRoleName() not in ('tree', 'tree table', 'table', 'list', 'scroll bar'):
        for i in range(node.childCount):
            show(node.getChildAtIndex(i), depth + 1)


def expect(condition, what):
    print(('ok    ' if condition else 'FAIL  ') + what)
    if not condition:
        failures.append(what)


def expect_node(root, role, name, description=None):
    match = [n for n in nodes(root) if n.getRoleName() == role and n.name == name]
    what = f'{root.name}: [{role}] {name}'
    if description is not None:
        what += f' ({description})'
        match = [n for n in match if n.description == description]
    expect(bool(match), what)


def no_unnamed_controls(root):
    unnamed = [n.getRoleName() for n in nodes(root)
               if n.getRoleName() in ('push button', 'link', 'text', 'combo box', 'tree', 'image')
               and not n.name]
    expect(not unnamed, f'{root.name}: every control has a name {unnamed or ""}')


def announced(role, name):
    return any(e[0] == 'object:property-change:accessible-name' and e[1] == role and e[2] == name
               for e in events)


def key(*keys):
    subprocess.run(['xdotool', 'key', '--delay', '80', *keys], check=True)


def type_text(text):
    subprocess.run(['xdotool', 'type', '--delay', '40', text], check=True)


def screenshot(name):
    active = subprocess.run(['xdotool', 'getactivewindow'], check=True, capture_output=True,
                            text=True).stdout.strip()
    # With the window manager's frame, as the user sees the window.
    subprocess.run(['import', '-frame', '-window', active, f'{sys.argv[2]}/{name}.png'], check=True)


steps = []


def step(function):
    steps.append(function)
    return function


def search_window_steps():
    @step
    def search_window():
        main = window('Quorvin')
        expect(main is not None and main.getRoleName() == 'frame', 'the search window is a frame')
        if main is None:
            return
        show(main)
        expect_node(main, 'combo box', 'Код или список кодов для поиска')
        expect_node(main, 'text', 'Отрасль или список отраслей')
        expect_node(main, 'push button', 'Поиск', 'Клавиша: Enter')
        expect_node(main, 'push button', 'Информация об ОКОНХ', 'Клавиша: F1')
        expect_node(main, 'push button', 'Дерево отраслей', 'Клавиша: F2')
        no_unnamed_controls(main)
        type_text('71260')
        key('Return')

    @step
    def hint_is_the_description():
        main = window('Quorvin')
        fields = [n for n in nodes(main) if n.getRoleName() == 'text' and n.name == 'Отрасль или список отраслей']
        expect(bool(fields) and fields[0].description.startswith('Нет записи в таблицах программы: 71260.'),
               'an empty answer field has its grey hint as its description')
        expect(any(e[0] == 'object:property-change:accessible-description' for e in events),
               'the change of the hint is told')
        key('F2')

    @step
    def tree_opens_from_the_menu():
        key('Return')

    @step
    def tree_window():
        tree = window('Дерево отраслей')
        expect(tree is not None and tree.getRoleName() == 'frame', 'F2 and Enter open the tree window, a frame')
        if tree is None:
            return
        view = next(n for n in nodes(tree) if n.getRoleName() == 'tree')
        expect(view.name == 'Дерево отраслей', 'the tree is named')
        expect('Table' in pyatspi.listInterfaces(view), 'the tree answers the Table interface')
        print('      the tree answers Selection:', 'Selection' in pyatspi.listInterfaces(view))
        expect_node(tree, 'push button', 'Закрыть', 'Клавиши: Esc, Ctrl+W')
        expect(not [n for n in nodes(tree)[1:] if n.getRoleName() == 'frame'], 'no frame inside the tree window')
        events.clear()
        key('Down', 'Return')  # the first top-level branch, which has no list

    @step
    def status_is_announced():
        tree = window('Дерево отраслей')
        view = next(n for n in nodes(tree) if n.getRoleName() == 'tree')
        table = view.queryTable()
        expect(table.nSelectedRows == 1, 'the chosen branch is a selected row of the tree')
        expect(announced('label', '20000: у отрасли верхнего уровня перечня предприятий нет'),
               'the status line is told when it changes')
        events.clear()
        key('ctrl+f')
        type_text('zzzz')

    @step
    def nothing_found_is_announced():
        tree = window('Дерево отраслей')
        show(tree)
        expect(announced('label', 'ничего не найдено'), '«ничего не найдено» is told')
        expect_node(tree, 'label', 'Найти:')
        expect_node(tree, 'push button', 'Очистить')
        no_unnamed_controls(tree)
        screenshot('accessibility-tree')
        key('ctrl+w')

    @step
    def ctrl_w_closes_the_tree():
        expect(window('Дерево отраслей') is None, 'Ctrl+W closes the tree window with the find bar open')
        key('F1')

    @step
    def information_window():
        info = window('Информация об ОКОНХ')
        expect(info is not None and info.getRoleName() == 'frame', 'F1 opens the information window, a frame')
        if info is None:
            return
        show(info)
        expect_node(info, 'push button', 'Закрыть', 'Клавиши: Esc, Ctrl+W')
        no_unnamed_controls(info)
        key('Escape')

    @step
    def escape_closes_the_information():
        expect(window('Информация об ОКОНХ') is None, 'Esc closes the information window')


def about_window_steps():
    @step
    def about_window():
        about = window('О программе')
        expect(about is not None and about.getRoleName() == 'dialog', 'the About window is a dialog')
        if about is None:
            return
        show(about)
        expect_node(about, 'link', 'www.zelvora.example.org', 'Посетить сайт программы в Интернет')
        expect_node(about, 'link', 'support@zelvora.example.org')
        expect(any(n.getRoleName() == 'link' and n.name.endswith('/sorelta/') for n in nodes(about)),
               'a badge is a link named with its address')
        expect_node(about, 'push button', 'Закрыть окно "О программе"', 'Клавиши: Esc, Ctrl+W')
        focused = [n for n in nodes(about) if n.getState().contains(pyatspi.STATE_FOCUSED)]
        expect(not [n for n in focused if n.getRoleName() in ('link', 'push button')],
               'nothing in it has the focus at first')
        no_unnamed_controls(about)
        events.clear()
        key('Tab')

    @step
    def tab_reaches_the_site():
        focus = [e for e in events if e[0] == 'object:state-changed:focused']
        expect(bool(focus) and focus[-1][1:] == ('link', 'www.zelvora.example.org'), 'Tab goes to the site link')
        screenshot('accessibility-about')
        key('Tab', 'Tab')

    @step
    def tab_reaches_the_badges():
        focus = [e for e in events if e[0] == 'object:state-changed:focused']
        expect(bool(focus) and focus[-1][1] == 'link' and focus[-1][2].endswith('/sorelta/'),
               'then the mail link, then the first badge')
        key('Escape')

    @step
    def escape_closes_the_about_window():
        expect(window('О программе') is None, 'Esc closes the About window')


def main():
    (search_window_steps if sys.argv[1] == 'main' else about_window_steps)()
    pyatspi.Registry.registerEventListener(
        on_event, 'object:property-change:accessible-name',
        'object:property-change:accessible-description', 'object:state-changed:focused')
    loop = GLib.MainLoop()
    pending = iter(steps)

    def next_step():
        function = next(pending, None)
        if function is None:
            loop.quit()
            return False
        try:
            function()
        except Exception as error:  # a window that did not come is a failure, not a hang
            expect(False, f'{function.__name__}: {error}')
        return True

    # Each step waits for the program to answer the keys of the one before.
    GLib.timeout_add(1500, next_step)
    loop.run()
    print(f'{len(failures)} failed' if failures else 'all as expected')
    sys.exit(1 if failures else 0)


main()
