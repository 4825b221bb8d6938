#!/usr/bin/python3
"""The configurator as a screen reader or a GUI robot sees it, over the AT-SPI accessibility bus.

Starts the real orsa-configurator (X11, accessibility on) against orsa-sim in a fresh working folder
on a Russian desktop, and works through it by accessible names and actions only, never by screen
positions: opens the search, searches, picks the sensor, types and checks the password, changes the
filter time and writes it (the simulator's state shows the new value), asks for a factory reset and
declines it in the message dialog, switches the language and finds the English names, and closes
the program, which stores the language. On every page and in every dialog it visits, a control
without an accessible name or without its action fails the test.

Texts are taken from the translation catalogues lang/ru.po and lang/en.po, so the test follows
their wording. Run inside a session with an X server and a D-Bus session bus (run-atspi-test).

Usage: atspi_scenario.py BUILD_DIR SOURCE_DIR
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi

APP_START_S = 60  # a cold start on a busy machine, the accessibility bus included
ACTION_S = 30  # one user step: a search over five speeds, a settings write, a language switch
POLL_S = 0.1
SIM_PASSWORD = "7319"  # not the factory password: the test has to type it
NEW_FILTER_TIME = 7
# A reply missed on a busy machine is reported by the program like a silent sensor; a user would try
# once more, and so does the test.
ATTEMPTS = 3

CLICKABLE = {
    pyatspi.ROLE_PUSH_BUTTON: "Press",
    pyatspi.ROLE_LINK: "Press",
    pyatspi.ROLE_CHECK_BOX: "Toggle",
    pyatspi.ROLE_RADIO_BUTTON: "Toggle",
}
INPUTS = {
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_TABLE,
}


class Failure(Exception):
    pass


# --- texts ---------------------------------------------------------------------------------------


def read_po(path):
    """{(msgctxt, msgid): msgstr} of a PO file, fuzzy entries left out."""
    entries = {}
    fields = {}
    key = None
    fuzzy = False

    def flush():
        nonlocal fields, fuzzy
        if "msgid" in fields and "msgstr" in fields and not fuzzy:
            entries[(fields.get("msgctxt", ""), fields["msgid"])] = fields["msgstr"]
        fields, fuzzy = {}, False

    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip():
                flush()
            elif line.startswith("#,") and "fuzzy" in line:
                fuzzy = True
            elif line.startswith("#"):
                continue
            elif line.startswith('"'):
                fields[key] += json.loads(line)
            else:
                key, _, value = line.partition(" ")
                fields[key] = json.loads(value)
    flush()
    return entries


class Texts:
    """The program's texts in one language: catalogue entries by msg_ name, form texts by form."""

    def __init__(self, source_dir, language):
        self.language = language
        self.ru = read_po(os.path.join(source_dir, "lang", "ru.po"))
        self.en = read_po(os.path.join(source_dir, "lang", "en.po"))

    def msg(self, name):
        for (context, msgid), text in self.ru.items():
            if context == name:
                return self._pick(context, msgid)
        raise Failure(f"no catalogue entry {name}")

    def form(self, form, russian):
        if (form, russian) not in self.ru:
            raise Failure(f"no form text {form}: {russian!r}")
        return self._pick(form, russian)

    def names(self, russian):
        """Every name a Russian text may have in this language (its translations in any context)."""
        if self.language == "ru":
            return {russian}
        return {text for (_, msgid), text in self.en.items() if msgid == russian} or {russian}

    def _pick(self, context, msgid):
        if self.language == "ru":
            return msgid
        return self.en[(context, msgid)]


def same_name(name, text):
    """Names compare with blanks folded: a caption broken over lines or ending in a blank is one name."""
    return name.split() == text.split()


# --- the accessible tree -------------------------------------------------------------------------


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:  # the object went away meanwhile
        return False


def walk(node):
    """Every showing object below node, node first."""
    if node is None or not showing(node):
        return
    yield node
    try:
        children = list(node)
    except Exception:
        return
    for child in children:
        yield from walk(child)


def find_all(root, role, name=None):
    return [n for n in walk(root) if n.getRole() == role and (name is None or same_name(n.name, name))]


def wait_for(what, probe, seconds=ACTION_S):
    deadline = time.monotonic() + seconds
    while True:
        try:
            found = probe()
        except Exception:  # objects come and go while the program works
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure(f"waited {seconds} s for {what}")
        time.sleep(POLL_S)


def find_one(root, role, name, seconds=ACTION_S):
    return wait_for(f"{pyatspi.Atspi.role_get_name(role)} {name!r}",
                    lambda: next(iter(find_all(root, role, name)), None), seconds)


def act(node, action):
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == action:
            actions.doAction(i)
            return
    raise Failure(f"{node.getRoleName()} {node.name!r} has no {action} action")


def press(root, role, name):
    node = find_one(root, role, name)
    act(node, CLICKABLE[role])
    return node


def labelled(node):
    """The names of the labels a relation ties to node (a combo box is named by its value)."""
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return [n for n in names if n.strip()]


def audit(root, where):
    """Fails on a showing control that has no name or lacks its action, or an unnamed input."""
    problems = []
    for node in walk(root):
        role = node.getRole()
        if role in CLICKABLE:
            try:
                actions = node.queryAction()
                names = [actions.getName(i) for i in range(actions.nActions)]
            except NotImplementedError:
                names = []
            if not node.name.strip():
                problems.append(f"{node.getRoleName()} without a name")
            # A disabled control offers no action, as a disabled button takes no click.
            enabled = node.getState().contains(pyatspi.STATE_SENSITIVE)
            if enabled and CLICKABLE[role] not in names:
                problems.append(f"{node.getRoleName()} {node.name!r} without {CLICKABLE[role]}: {names}")
        elif role in INPUTS:
            named = node.name.strip() if role != pyatspi.ROLE_COMBO_BOX else ""
            if not named and not labelled(node):
                problems.append(f"{node.getRoleName()} without a name or label ({node.name!r})")
    if problems:
        raise Failure(f"{where}: " + "; ".join(problems))


# The controls the program's description names, by the Russian text that names them (translated for
# an English check), for each view; a None name stands for a control named by the value it shows, a
# name ending in LIVE for a caption followed by a live reading.
LIVE = " …"
ROLE_BUTTON, ROLE_LINK, ROLE_CHECK, ROLE_RADIO = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LINK,
                                                  pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON)
EXPECTED = {
    "main window": [
        (ROLE_BUTTON, "О программе"), (ROLE_BUTTON, "Свернуть"),
        (ROLE_BUTTON, "Закрыть программу"), (ROLE_BUTTON, "Общие"), (ROLE_BUTTON, "Калибровка"),
        (ROLE_BUTTON, "Тарирование"), (ROLE_BUTTON, "Журнал"), (ROLE_BUTTON, "Сервис"),
        (ROLE_LINK, "Перейти на сайт компании"),
    ],
    "General page": [
        (ROLE_BUTTON, "Выбор датчика"), (ROLE_BUTTON, "Проверить"), (ROLE_BUTTON, "Записать"),
        (ROLE_CHECK, "Скрыть"), (ROLE_CHECK, "Подтяжка вкл/выкл"),
        (pyatspi.ROLE_PASSWORD_TEXT, "Введите пароль "), (pyatspi.ROLE_SPIN_BUTTON, "Новый адрес:"),
        (pyatspi.ROLE_SPIN_BUTTON, "Интервал выдачи"), (pyatspi.ROLE_SPIN_BUTTON, "Фильтрация, сек."),
        (pyatspi.ROLE_SPIN_BUTTON, "Частотный выход"), (pyatspi.ROLE_COMBO_BOX, None),
        (pyatspi.ROLE_PANEL, "Настройки датчика"), (pyatspi.ROLE_PANEL, "Защита настроек"),
    ],
    "Calibration page": [
        (ROLE_BUTTON, "Калибровать"), (ROLE_BUTTON, "Сброс калибровки"),
        (pyatspi.ROLE_PANEL, "Калибровка по пустому баку"), (pyatspi.ROLE_PANEL, "Калибровка по полному баку"),
    ],
    "Taring page": [
        (ROLE_RADIO, "Уровень (N)" + LIVE), (ROLE_RADIO, "Частота (F)" + LIVE), (pyatspi.ROLE_SPIN_BUTTON, "Шаг тарировки, л"),
        (ROLE_BUTTON, "Добавить строку"), (ROLE_BUTTON, "Прочитать таблицу"), (ROLE_BUTTON, "Записать таблицу"),
        (ROLE_BUTTON, "Импорт из файла"), (ROLE_BUTTON, "Экспорт в файл"), (ROLE_BUTTON, "Очистить (ДУТ)"),
        (ROLE_BUTTON, "Очистить (конф.)"), (ROLE_BUTTON, "Распечатать"), (pyatspi.ROLE_TABLE, "Тарировочная таблица"), (pyatspi.ROLE_PANEL, "Действия"),
    ],
    "Change log page": [
        (ROLE_BUTTON, "Загрузить журнал"), (ROLE_BUTTON, "Экспорт в файл"),
        (pyatspi.ROLE_TEXT, "Журнал изменения настроек датчика"),
    ],
    "Service page": [
        (ROLE_BUTTON, "Изменить пароль"), (ROLE_BUTTON, "Сброс пароля"), (ROLE_BUTTON, "Обновление ПО"),
        (ROLE_BUTTON, "Сброс настроек"), (ROLE_BUTTON, "Перезагрузка"),
    ],
    "Service history window": [
        (pyatspi.ROLE_TEXT, "Серийный номер"), (pyatspi.ROLE_TEXT, "Транспорт"), (pyatspi.ROLE_TEXT, "Бак"),
        (pyatspi.ROLE_TEXT, "Инженер"), (pyatspi.ROLE_SPIN_BUTTON, "С даты"), (pyatspi.ROLE_SPIN_BUTTON, "По дату"),
        (pyatspi.ROLE_COMBO_BOX, None), (pyatspi.ROLE_TABLE, "Записи истории"), (pyatspi.ROLE_TEXT, "Подробности записи"),
        (ROLE_BUTTON, "Экспорт CSV"), (ROLE_BUTTON, "Сохранить как профиль"), (ROLE_BUTTON, "Паспорт"),
        (ROLE_BUTTON, "Закрыть окно"),
    ],
    "search dialog": [
        (pyatspi.ROLE_COMBO_BOX, None), (ROLE_BUTTON, "Обновить список портов"), (ROLE_RADIO, "Широковещательный"),
        (ROLE_RADIO, "По диапазону адресов"), (pyatspi.ROLE_SPIN_BUTTON, "Начальный адрес"),
        (pyatspi.ROLE_SPIN_BUTTON, "Конечный адрес"), (ROLE_BUTTON, "Поиск"), (ROLE_BUTTON, "Закрыть окно"),
    ],
    "factory reset question": [
        (ROLE_BUTTON, "Отменить"), (ROLE_BUTTON, "Сбросить"), (ROLE_BUTTON, "Закрыть окно"),
    ],
}


def named_as(name, russian, t):
    if russian is None:
        return True
    if russian.endswith(LIVE):
        return any(name.startswith(text) for text in t.names(russian[:-len(LIVE)]))
    return any(same_name(name, text) for text in t.names(russian))


def expect(root, view, t):
    """Fails unless every control the view must offer is there, named, and (when clickable) pressable."""
    audit(root, view)
    present = [(n.getRole(), n.name) for n in walk(root)]
    missing = []
    for role, russian in EXPECTED[view]:
        if not any(r == role and named_as(n, russian, t) for r, n in present):
            missing.append(f"{pyatspi.Atspi.role_get_name(role)} {russian!r}")
    if missing:
        raise Failure(f"{view} ({t.language}): missing " + ", ".join(missing))


def dump(node, depth=0, out=None):
    out = [] if out is None else out
    if node is None or depth > 20 or (depth > 1 and not showing(node)):
        return out
    try:
        actions = node.queryAction()
        acts = [actions.getName(i) for i in range(actions.nActions)]
    except Exception:
        acts = []
    out.append("  " * depth + f"{node.getRoleName()} {node.name!r} {acts}")
    try:
        for child in node:
            dump(child, depth + 1, out)
    except Exception:
        pass
    return out


# --- the programs --------------------------------------------------------------------------------


class Simulator:
    def __init__(self, build_dir, folder):
        self.link = os.path.join(folder, "bus")
        self.process = subprocess.Popen(
            [os.path.join(build_dir, "sim", "orsa-sim"), "--link", self.link, "--password", SIM_PASSWORD,
             "--reply-delay", "1"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        ready = self.process.stdout.readline()
        if not ready.startswith("READY "):
            raise Failure(f"the simulator did not start: {ready!r}")

    def state(self):
        self.process.stdin.write("state\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


class Configurator:
    def __init__(self, build_dir, folder, port, desktop_language="ru"):
        environment = dict(os.environ)
        environment.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            # The desktop's language, which the first start follows.
            "LANGUAGE": desktop_language,
            "LC_ALL": "C.UTF-8",
            # The service history in the test's folder, never in the user's own.
            "XDG_DATA_HOME": os.path.join(folder, "data"),
        })
        # The engineer the history records under, so that no question interrupts the scenario.
        with open(os.path.join(folder, "Form.ini"), "w", encoding="utf-8") as ini:
            ini.write("[History]\nEngineer=AT-SPI\n")
        self.log = open(os.path.join(folder, "configurator.log"), "w+")
        self.process = subprocess.Popen(
            [os.path.join(build_dir, "mainwindow", "orsa-configurator"), "--port", port],
            cwd=folder, env=environment, stdout=self.log, stderr=subprocess.STDOUT)

    def application(self):
        def probe():
            if self.process.poll() is not None:
                raise Failure(f"the configurator ended with {self.process.returncode}")
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            return None
        return wait_for("the configurator on the accessibility bus", probe, APP_START_S)

    def output(self):
        self.log.seek(0)
        return self.log.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


# --- the scenario --------------------------------------------------------------------------------


def window(app, role, name):
    return wait_for(f"window {name!r}", lambda: next(
        (w for w in app if w is not None and w.getRole() == role and w.name == name and showing(w)), None))


def gone(app, name):
    wait_for(f"window {name!r} to close", lambda: not any(
        w is not None and w.name == name and showing(w) for w in app))


def status_shows(frame, text):
    return lambda: find_all(frame, pyatspi.ROLE_LABEL, text)


def until(what, attempt, done, give_up=None):
    """Does attempt until done() holds, again when give_up() says the try failed (a lost reply)."""
    for number in range(1, ATTEMPTS + 1):
        if number > 1:  # shown, so that a machine that keeps losing replies is noticed
            print(f"{what}: attempt {number} of {ATTEMPTS}", file=sys.stderr)
        attempt()
        deadline = time.monotonic() + ACTION_S
        while time.monotonic() < deadline:
            try:
                if done():
                    return
                if give_up and give_up():
                    break
            except Exception:
                pass
            time.sleep(POLL_S)
    raise Failure(f"{what}: no success in {ATTEMPTS} attempts")


def select_sensor(app, frame, t):
    press(frame, pyatspi.ROLE_PUSH_BUTTON, t.msg("msg_mf_sensor_select"))
    search = window(app, pyatspi.ROLE_DIALOG, t.form("TFDevSel", "Поиск и выбор датчика"))
    expect(search, "search dialog", t)
    row = re.compile(r"^1\. .* : 1 : 19200$")
    found = []

    def result_row():
        found[:] = [b for b in find_all(search, pyatspi.ROLE_PUSH_BUTTON) if row.match(b.name)]
        return found

    until("search", lambda: press(search, pyatspi.ROLE_PUSH_BUTTON, t.msg("msg_devsel_search")), result_row,
          lambda: find_all(search, pyatspi.ROLE_LABEL, t.msg("msg_devsel_not_found")))
    audit(search, "search dialog with results")
    act(found[0], "Press")
    gone(app, search.name)


def check_password(frame, t):
    field = find_one(frame, pyatspi.ROLE_PASSWORD_TEXT, t.form("TGeneralPage", "Введите пароль "))
    field.queryEditableText().setTextContents(SIM_PASSWORD)
    until("password check", lambda: press(frame, pyatspi.ROLE_PUSH_BUTTON, t.msg("msg_mf_pwd_check")),
          status_shows(frame, t.msg("msg_mfsc_pwd_ok")))


def write_filter_time(frame, sim, t):
    settings = find_one(frame, pyatspi.ROLE_PANEL, t.form("TGeneralPage", "Настройки датчика"))
    filter_time = find_one(settings, pyatspi.ROLE_SPIN_BUTTON, t.form("TGeneralPage", "Фильтрация, сек."))
    filter_time.queryValue().currentValue = NEW_FILTER_TIME
    wait_for("the filter time in its field", lambda: filter_time.queryValue().currentValue == NEW_FILTER_TIME)
    until("settings write", lambda: press(settings, pyatspi.ROLE_PUSH_BUTTON, t.msg("msg_mf_new_addr_write")),
          lambda: sim.state()["filterTime"] == NEW_FILTER_TIME)


def decline_factory_reset(app, frame, sim, t):
    press(frame, pyatspi.ROLE_PUSH_BUTTON, t.msg("msg_serv_default"))
    question = window(app, pyatspi.ROLE_DIALOG, t.msg("msg_serv_default"))
    expect(question, "factory reset question", t)
    press(question, pyatspi.ROLE_PUSH_BUTTON, t.msg("msg_mfsc_calibrst_cancel"))
    gone(app, question.name)
    if sim.state()["filterTime"] != NEW_FILTER_TIME:
        raise Failure("declining the factory reset reset the sensor")


KEY_SPACE, KEY_ESCAPE = 0x20, 0xFF1B


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def read_history(app, frame, t):
    """Opens the Service history from the Service page by keyboard, reads the settings write there
    from its table, and closes it with Esc."""
    button = find_one(frame, pyatspi.ROLE_PUSH_BUTTON, t.msg("msg_hist_button"))
    # The focus moves there as Tab would take it; Space is the button's key.
    if not button.queryComponent().grabFocus():
        raise Failure("the history button takes no keyboard focus")
    key(KEY_SPACE)
    history = window(app, pyatspi.ROLE_DIALOG, t.msg("msg_hist_title"))
    expect(history, "Service history window", t)
    table = find_one(history, pyatspi.ROLE_TABLE, t.msg("msg_hist_entries")).queryTable()

    def cells():
        return [table.getAccessibleAt(r, c).name for r in range(table.nRows) for c in range(table.nColumns)]
    written = wait_for("the settings write in the history's table",
                       lambda: any(same_name(n, t.form("History", "Запись настроек")) for n in cells()))
    if not written:
        raise Failure("the history's table does not read")
    key(KEY_ESCAPE)
    gone(app, history.name)


# Menu button, the status text its page shows on entry, and the page's view in EXPECTED.
PAGES = (("msg_mm_calib", "msg_stat_mncalib", "Calibration page"), ("msg_mm_taring", "msg_stat_mntarir", "Taring page"),
         ("msg_mm_log", "msg_stat_mnlog", "Change log page"), ("msg_mm_service", "msg_stat_mnservice", "Service page"),
         ("msg_mm_general", "msg_stat_mngeneral", "General page"))


def visit_pages(frame, t):
    for button, status, view in PAGES:
        press(frame, pyatspi.ROLE_PUSH_BUTTON, t.msg(button))
        wait_for(f"page {t.msg(button)}", status_shows(frame, t.msg(status)))
        expect(frame, view, t)


def switch_to_english(app, frame, ru, en):
    press(frame, pyatspi.ROLE_PUSH_BUTTON, "EN")
    find_one(frame, pyatspi.ROLE_PUSH_BUTTON, en.msg("msg_mm_general"))
    for name in ("msg_mm_calib", "msg_mm_taring", "msg_mm_log", "msg_mm_service"):
        find_one(frame, pyatspi.ROLE_PUSH_BUTTON, en.msg(name))
    find_one(frame, pyatspi.ROLE_PUSH_BUTTON, en.msg("msg_mf_sensor_select"))
    find_one(frame, pyatspi.ROLE_PASSWORD_TEXT, en.form("TGeneralPage", "Введите пароль "))
    settings = find_one(frame, pyatspi.ROLE_PANEL, en.form("TGeneralPage", "Настройки датчика"))
    find_one(settings, pyatspi.ROLE_SPIN_BUTTON, en.form("TGeneralPage", "Фильтрация, сек."))
    find_one(frame, pyatspi.ROLE_PUSH_BUTTON, "RU")
    expect(frame, "main window", en)
    expect(frame, "General page", en)
    leftovers = [n.name for n in walk(frame) if n.getRole() in CLICKABLE and re.search("[А-яЁё]", n.name)]
    if leftovers:
        raise Failure(f"Russian names left after the switch: {leftovers}")

    press(frame, pyatspi.ROLE_PUSH_BUTTON, en.msg("msg_mf_sensor_select"))
    search = window(app, pyatspi.ROLE_DIALOG, en.form("TFDevSel", "Поиск и выбор датчика"))
    expect(search, "search dialog", en)
    press(search, pyatspi.ROLE_PUSH_BUTTON, en.form("TFDevSel", "Закрыть окно"))
    gone(app, search.name)


def accessibility_bus_up():
    """Starts the accessibility bus and its registry (both are started on demand) and waits for them:
    a program that starts before them registers nowhere."""
    wait_for("the accessibility registry", lambda: pyatspi.Registry.getDesktop(0).childCount >= 0, APP_START_S)


def run(build_dir, source_dir, folder):
    ru, en = Texts(source_dir, "ru"), Texts(source_dir, "en")
    accessibility_bus_up()
    sim = Simulator(build_dir, folder)
    try:
        program = Configurator(build_dir, folder, sim.link)
    except Exception:
        sim.stop()
        raise
    app = None
    try:
        app = program.application()
        frame = window(app, pyatspi.ROLE_FRAME, "VELMAR ORSA")
        expect(frame, "main window", ru)
        expect(frame, "General page", ru)
        find_one(frame, pyatspi.ROLE_PUSH_BUTTON, "EN")
        select_sensor(app, frame, ru)
        check_password(frame, ru)
        write_filter_time(frame, sim, ru)
        press(frame, pyatspi.ROLE_PUSH_BUTTON, ru.msg("msg_mm_service"))
        decline_factory_reset(app, frame, sim, ru)
        read_history(app, frame, ru)
        visit_pages(frame, ru)
        switch_to_english(app, frame, ru, en)
        press(frame, pyatspi.ROLE_PUSH_BUTTON, en.form("TFMain", "Закрыть программу"))
        if program.process.wait(ACTION_S) != 0:
            raise Failure(f"the configurator ended with {program.process.returncode}")
        with open(os.path.join(folder, "Form.ini"), encoding="utf-8") as ini:
            if "Lang=EN" not in ini.read():
                raise Failure("the language switch was not stored in Form.ini")
    except Exception:
        if app is not None and program.process.poll() is None:
            print("\n".join(dump(app)), file=sys.stderr)
        print("configurator output:\n" + program.output(), file=sys.stderr)
        raise
    finally:
        program.stop()
        sim.stop()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory(prefix="orsa-a11y-") as folder:
        try:
            run(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), folder)
        except Failure as failure:
            print(f"FAIL: {failure}", file=sys.stderr)
            sys.exit(1)
    print("PASS: the configurator is operable by accessible names and actions, in Russian and English")


if __name__ == "__main__":
    main()
