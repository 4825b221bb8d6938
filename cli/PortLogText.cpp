#include "PortLogText.h"

#include <QCoreApplication>

namespace orsa::cli {

namespace {

// Longer texts first: some begin with a shorter one.
constexpr const char *kTexts[] = {
    QT_TRANSLATE_NOOP("PortLog", "1 Ошибка инициализация порта ввода/вывода "),
    QT_TRANSLATE_NOOP("PortLog", "2 Ошибка инициализация порта ввода/вывода "),
    QT_TRANSLATE_NOOP("PortLog", "Инициализация порта ввода\\вывода "),
    QT_TRANSLATE_NOOP("PortLog", "Ошибка close232(). Поток не существует."),
    QT_TRANSLATE_NOOP("PortLog", "При получении данных произошла ошибка!"),
    QT_TRANSLATE_NOOP("PortLog", "При отправке произошла ошибка!"),
    QT_TRANSLATE_NOOP("PortLog", "ошибка, порт не открыт."),
    QT_TRANSLATE_NOOP("PortLog", "Ошибка подключения к "),
    QT_TRANSLATE_NOOP("PortLog", "Ответа не дождались"),
    QT_TRANSLATE_NOOP("PortLog", "Время прохождения сети туда и обратно (мс): "),
    QT_TRANSLATE_NOOP("PortLog", "Сервер не подтвердил настройку линии: "),
    QT_TRANSLATE_NOOP("PortLog", "Скорость линии задаёт сервер"),
    QT_TRANSLATE_NOOP("PortLog", "Инициализация "),
    QT_TRANSLATE_NOOP("PortLog", "Подключение к "),
    QT_TRANSLATE_NOOP("PortLog", "Поток завершен"),
    QT_TRANSLATE_NOOP("PortLog", " - успех!"),
    QT_TRANSLATE_NOOP("PortLog", " на "),
};

} // namespace

QString PortLogLineText(const QString &line) {
    QString text = line;
    for (const char *russian : kTexts) {
        const QString source = QString::fromUtf8(russian);
        // translate() gives the source text back when it finds no translation, so under a Russian
        // interface the line passes through unchanged.
        const QString translated = QCoreApplication::translate("PortLog", russian);
        if (translated != source)
            text.replace(source, translated);
    }
    return text;
}

} // namespace orsa::cli
