#include "CliCommands.h"

#include "TareGenerateArgs.h"

#include <QCoreApplication>

namespace orsa::cli {

namespace {

// The help is written in the program's source language, Russian, and translated when printed: the
// language of the run is known only once the command line has been read.
const char *const kUsageHelp =
    QT_TRANSLATE_NOOP("CliHelp", "Вызов: orsa-cli [options] COMMAND [ARGS...]\n"
                                 "Настраивает датчик уровня топлива ORSA на последовательном порту.\n");

// Each option's line starts with its name and value as typed, in every language.
const char *const kOptionsHelp = QT_TRANSLATE_NOOP(
    "CliHelp",
    "Параметры:\n"
    "  --port P          последовательный порт (имя, например ttyUSB0, или путь); по умолчанию\n"
    "                    $ORSA_PORT. Сетевой сервер порта: tcp://HOST:PORT (просто байты; скорость\n"
    "                    линии задаёт сервер, search спрашивает только --speed) или\n"
    "                    rfc2217://HOST:PORT (скорость задаётся удалённо). Если указан несколько\n"
    "                    раз, команда выполняется на всех портах сразу, на каждом по своей линии:\n"
    "                    каждая строка вывода начинается с её порта (\"P: \"), --json выдаёт массив\n"
    "                    из объекта на каждый порт, а код завершения - худший из них\n"
    "  --speed BAUD      скорость обмена с датчиком: 9600, 19200 (по умолчанию), 38400, 57600, 115200\n"
    "  --address A       сетевой адрес 0..254; по умолчанию 255: ответивший датчик, дальше - по его\n"
    "                    собственному адресу\n"
    "  --password PWD    пароль настроек (4 байта) для команд, изменяющих датчик; по умолчанию\n"
    "                    заводской пароль (FactoryPassword из ./Form.ini, иначе 0000)\n"
    "  --fast            быстрый обмен: ответ кончается, как только он полон, а пауза после него -\n"
    "                    --turnaround; после потерянного или ошибочного ответа программа возвращается\n"
    "                    к временам протокола (запрос показаний повторяется). Для стенда известных\n"
    "                    датчиков; с незнакомым датчиком не включайте\n"
    "  --turnaround MS   с --fast: пауза после каждого ответа, 2..1000 мс (по умолчанию 15, как в\n"
    "                    протоколе)\n"
    "  --lang ru|en      язык сообщений и этой справки; по умолчанию язык системы (LANGUAGE, LC_ALL,\n"
    "                    LC_MESSAGES, LANG): русский при русской локали, иначе английский\n"
    "  --json            результаты одним объектом JSON в стандартный вывод: результаты, \"command\",\n"
    "                    \"exit\" и \"messages\", каждое {\"kind\": K, \"text\": T}, где K 0 - успех,\n"
    "                    1 - ошибка, 2 - информация, 3 - неверный вызов (тогда \"usage\" содержит\n"
    "                    синтаксис). Неудавшаяся команда выдаёт объект без результатов\n"
    "  --verbose         журнал порта в стандартный поток ошибок\n"
    "  --engineer NAME   инженер, под чьим именем история обслуживания записывает изменения; по\n"
    "                    умолчанию Engineer из [History] в ./Form.ini\n"
    "  --history URL     общая история обслуживания, postgresql://USER@HOST[:PORT]/DATABASE; по\n"
    "                    умолчанию Url из [History] в ./Form.ini. Без него или пока сервер не\n"
    "                    отвечает записи хранятся в файле истории этого пользователя и отправляются,\n"
    "                    когда он ответит\n"
    "  --help            эта справка\n"
    "  --version         версия программы\n");

const char *const kNotesHelp = QT_TRANSLATE_NOOP(
    "CliHelp",
    "Каждая команда, кроме ports и search, сначала опознаёт датчик. Сообщения о ходе работы идут в\n"
    "стандартный поток ошибок, результаты - в стандартный вывод; неудавшаяся команда не выдаёт\n"
    "результатов и оставляет свой FILE как был (по мере получения печатаются только текущие показания\n"
    "и найденные датчики). Долгие операции показывают ход работы в стандартном потоке ошибок, если это\n"
    "терминал. Код завершения: 0 - успех, 1 - датчик отказал или не ответил, или результаты не удалось\n"
    "целиком записать в стандартный вывод (например, диск полон), 2 - неверный вызов или неверные\n"
    "данные (ничего не отправлено).\n");

const char *const kCommandsHeading = QT_TRANSLATE_NOOP("CliHelp", "Команды:\n");

QString indent(const QString &text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line.prepend(QStringLiteral("      "));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

const QList<CliCommand> &Commands() {
    static const QList<CliCommand> commands{
        {QStringLiteral("ports"), QStringLiteral("ports"),
         QT_TRANSLATE_NOOP("CliHelp", "Перечисляет последовательные порты этого ПК (и указанные в --port)."),
         RunPorts, false},
        {QStringLiteral("search"), QStringLiteral("search [--range A-B [--quick]]"),
         QT_TRANSLATE_NOOP(
             "CliHelp",
             "Ищет датчики на --port на каждой из пяти скоростей: одним широковещательным запросом\n"
             "или опросом каждого адреса A..B (0..254). Показывает не более восьми, как\n"
             "\" n. PORT : ADDRESS : SPEED \".\n"
             "--quick: сначала один широковещательный запрос на каждой скорости; диапазон\n"
             "опрашивается только на скоростях, где кто-то ответил, и короче ждёт там, где\n"
             "датчики отвечают быстро. Находит те же датчики, пока каждый отвечает на\n"
             "широковещательный запрос."),
         RunSearch},
        {QStringLiteral("info"), QStringLiteral("info"),
         QT_TRANSLATE_NOOP("CliHelp",
                           "Показывает настройки, серийный номер, прошивку, подтяжку, калибровку, размер\n"
                           "тарировочной таблицы и дельту стабильности."),
         RunInfo},
        {QStringLiteral("live"), QStringLiteral("live [--count N]"),
         QT_TRANSLATE_NOOP(
             "CliHelp", "Читает уровень N, частоту F, температуру и сырую частоту N раз (по умолчанию 1),\n"
                        "раз в секунду."),
         RunLive},
        {QStringLiteral("set"), QStringLiteral("set KEY=VALUE..."),
         QT_TRANSLATE_NOOP(
             "CliHelp",
             "Изменяет настройки: address=0..254, speed=9600|19200|38400|57600|115200,\n"
             "mode=0..2 (0 - без выдачи, 1 - двоичная, 2 - символьная), interval=0..60 (с),\n"
             "filter=1..60 (с), freqmax=500..2047 (Гц), pullup=on|off. Адрес записывается первым;\n"
             "затем только то, что отличается от датчика, в порядке speed, interval, filter и\n"
             "freqmax, mode, pullup. После смены скорости программа говорит на новой скорости."),
         RunSet},
        {QStringLiteral("calibrate"), QStringLiteral("calibrate empty|full|reset"),
         QT_TRANSLATE_NOOP(
             "CliHelp", "Калибрует по текущему уровню на пустом или полном баке или сбрасывает обе точки."),
         RunCalibrate},
        {QStringLiteral("calibrate-manual"), QStringLiteral("calibrate-manual empty|full HZ"),
         QT_TRANSLATE_NOOP("CliHelp", "Задаёт частоту калибровочной точки вручную."), RunCalibrateManual},
        {QStringLiteral("tare"),
         QStringLiteral("tare read FILE | tare write FILE | tare clear | tare use on|off |\n") +
             GenerateSynopsis(),
         QT_TRANSLATE_NOOP(
             "CliHelp",
             "read: сохраняет тарировочную таблицу датчика в FILE; write: записывает в датчик таблицу из\n"
             "FILE (1..128 строк, объёмы и значения растут); clear: удаляет таблицу датчика;\n"
             "use: включает или выключает пересчёт по таблице.\n"
             "FILE по расширению: read сохраняет .csv, .txt или .xls (имя без расширения получает\n"
             ".csv); write принимает .csv, .txt, .xls, .xlsx или .ods. Текстовая таблица - по строке\n"
             "\"объём;значение\" (\";\" \",\" или табуляция); экспорт программы (\"№\", объём,\n"
             "значение под заголовком) тоже принимается. Файл читается целиком - заголовки и пустые\n"
             "строки пропускаются, числа 0..65535, не более 128 строк - или отвергается с указанием\n"
             "ошибочной строки, и ничего не отправляется.\n"
             "generate: рассчитывает таблицу по форме бака и записывает её в FILE для write:\n"
             "прямоугольный (--length, --width, --height), вертикальный цилиндр (--diameter, --height)\n"
             "или горизонтальный цилиндр с плоскими днищами (--diameter, --length), внутренние размеры\n"
             "в мм; --probe - измерительная длина зонда, --offset - высота его нижнего конца над дном\n"
             "(мм, по умолчанию 0); --dead - литры ниже зонда, не учтённые формой (по умолчанию 0);\n"
             "--rows 2..128 (по умолчанию 20). Строки распределяются равномерно по ходу зонда, N от 30\n"
             "у его нижнего конца до 4095 у верхнего, объёмы в целых литрах. Датчик не нужен."),
         RunTare},
        {QStringLiteral("profile"),
         QStringLiteral("profile save FILE | profile apply FILE [--with-address [--force]]"),
         QT_TRANSLATE_NOOP(
             "CliHelp",
             "save: записывает в FILE настройки датчика (speed, mode, interval, filter, freqmax,\n"
             "pullup), его адрес и тарировочную таблицу, текст JSON (\"format\": \"orsa-sensor-profile\",\n"
             "\"version\": 1); apply: проверяет FILE целиком (неверный файл: код 2, ничего не\n"
             "отправлено), затем, когда пароль принят, записывает отличающееся в порядке set (адрес -\n"
             "только с --with-address) и таблицу последней и перечисляет изменённое. Профиль без строк\n"
             "таблицы не трогает таблицу датчика. --with-address отказывает (код 2, ничего не\n"
             "отправлено), если по адресу профиля отвечает другой датчик, кроме как с --force."),
         RunProfile},
        {QStringLiteral("history"),
         QStringLiteral("history list|show ID|export FILE.csv|profile ID FILE.json"),
         QT_TRANSLATE_NOOP(
             "CliHelp",
             "История обслуживания: каждое изменение, сделанное этой программой и orsa-configurator в\n"
             "датчике, с временем, инженером, ПК, портом, серийным номером, результатом и каждым значением\n"
             "до и после (хранится в папке данных пользователя или на сервере --history). list: записи,\n"
             "новые первыми, одного серийного номера, периода (DATE - ГГГГ-ММ-ДД, местное время) или\n"
             "операции; show: одна запись целиком; export: записи в CSV; profile: настройки датчика и его\n"
             "тарировочная таблица на момент записи, файлом профиля для profile apply на заменяющем\n"
             "датчике. Команда, изменяющая датчик, записывает свою запись; запись, которую не удалось\n"
             "сохранить, сообщается в стандартный поток ошибок, а код завершения команды остаётся её.\n"
             "list и export принимают [--serial N] [--since DATE] [--until DATE] [--operation OP]; list\n"
             "и show принимают --json."),
         RunHistory, false},
        {QStringLiteral("passport"),
         QStringLiteral("passport FILE.pdf [--vehicle TEXT] [--tank TEXT] [--engineer TEXT]"),
         QT_TRANSLATE_NOOP(
             "CliHelp",
             "Записывает паспорт датчика в PDF: серийный номер, прошивку, адрес, скорость,\n"
             "настройки, калибровку, тарировочную таблицу, сводку и последние записи журнала, дату\n"
             "и указанные автомобиль, бак и мастера (иначе - пустые строки для заполнения от руки)."),
         RunPassport},
        {QStringLiteral("log"), QStringLiteral("log [--out FILE]"),
         QT_TRANSLATE_NOOP(
             "CliHelp",
             "Читает журнал изменений датчика и печатает его; с --out сохраняет его в FILE вместо\n"
             "этого (UTF-8, концы строк CR LF). С --json: \"summary\" и \"records\", в каждой\n"
             "number, time, pcId, type, description и её поля."),
         RunLog},
        {QStringLiteral("firmware"), QStringLiteral("firmware FILE.bin"),
         QT_TRANSLATE_NOOP("CliHelp", "Проверяет файл прошивки и отправляет его загрузчику датчика."),
         RunFirmware},
        {QStringLiteral("password"), QStringLiteral("password change NEW | password master-reset MASTER"),
         QT_TRANSLATE_NOOP("CliHelp",
                           "change: задаёт пароль настроек NEW (4 байта; --password даёт текущий);\n"
                           "master-reset: сбрасывает его на заводской по 4-значному мастер-паролю."),
         RunPassword},
        {QStringLiteral("restart"), QStringLiteral("restart"),
         QT_TRANSLATE_NOOP("CliHelp", "Перезапускает датчик."), RunRestart},
        {QStringLiteral("factory-reset"), QStringLiteral("factory-reset"),
         QT_TRANSLATE_NOOP("CliHelp",
                           "Возвращает датчику заводские настройки (затем он отвечает на 19200 бод)."),
         RunFactoryReset},
        {QStringLiteral("analog"), QStringLiteral("analog VDD VMIN VMAX"),
         QT_TRANSLATE_NOOP(
             "CliHelp", "Задаёт аналоговый выход в мВ: питание VDD 4500..5500, VMIN для пустого и VMAX для\n"
                        "полного бака, VMIN < VMAX < VDD, VMAX - VMIN >= 1000."),
         RunAnalog},
        {QStringLiteral("serial-number"), QStringLiteral("serial-number N"),
         QT_TRANSLATE_NOOP("CliHelp", "Записывает серийный номер датчика (0..4294967295)."), RunSerialNumber},
        {QStringLiteral("delta"), QStringLiteral("delta N"),
         QT_TRANSLATE_NOOP("CliHelp", "Записывает дельту стабильности калибровки (0..65535)."), RunDelta},
    };
    return commands;
}

const CliCommand *FindCommand(const QString &name) {
    for (const CliCommand &command : Commands())
        if (command.name == name)
            return &command;
    return nullptr;
}

QString HelpText() {
    const auto translated = [](const char *text) { return QCoreApplication::translate("CliHelp", text); };
    QString text = translated(kUsageHelp) + QLatin1Char('\n') + translated(kOptionsHelp) + QLatin1Char('\n') +
                   translated(kNotesHelp) + QLatin1Char('\n') + translated(kCommandsHeading);
    for (const CliCommand &command : Commands())
        text += QStringLiteral("  ") + command.synopsis + QLatin1Char('\n') +
                indent(translated(command.help)) + QLatin1Char('\n');
    return text;
}

} // namespace orsa::cli
