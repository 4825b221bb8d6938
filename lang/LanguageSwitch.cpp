/*
 * Swaps the application's two translators, one for the program's texts and one for Qt's own, when
 * the language changes. A switch loads the new catalogue completely before it touches the current
 * texts, then resets and fills the message texts, installs the translator and lets Qt's texts
 * follow. The installed translators and the last problems live in function-local statics without
 * locks, shared by all functions here.
 */
#include "LanguageSwitch.h"

#include "PoTranslator.h"
#include "catalog/uresstr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTranslator>

#include <memory>

namespace orsa {

namespace {

// The translator lives as a child of the application object, so it never outlives it; the guard
// notices when the application has gone.
QPointer<PoTranslator> &installedTranslator() {
    static QPointer<PoTranslator> translator;
    return translator;
}

QPointer<QTranslator> &installedQtTranslator() {
    static QPointer<QTranslator> translator;
    return translator;
}

QStringList &lastProblems() {
    static QStringList problems;
    return problems;
}

// The code becomes part of a file name, so path separators and dots must not pass: "../en" is
// refused.
bool isLanguageCode(const QString &code) {
    static const QRegularExpression pattern(QStringLiteral("^[a-z]{2,3}$"));
    return pattern.match(code).hasMatch();
}

// Takes ownership of next; null only removes the present translator. The old one is deleted, so a
// pointer kept from currentTranslator() dangles after a switch. Without an application, next is
// destroyed on return.
void replaceTranslator(std::unique_ptr<PoTranslator> next) {
    if (PoTranslator *old = installedTranslator().data()) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    QCoreApplication *app = QCoreApplication::instance();
    if (!next || !app)
        return;
    next->setParent(app);
    // Stored before installing, because installTranslator() sends LanguageChange and a handler may
    // already ask for currentTranslator().
    installedTranslator() = next.release();
    QCoreApplication::installTranslator(installedTranslator().data());
}

QString catalogueFile(const QString &code, const QString &langFolder) {
    if (langFolder.isEmpty())
        return findCatalogue(code);
    return QDir(langFolder).filePath(code + QLatin1String(".po"));
}

} // namespace

QStringList langSearchPath() {
    QStringList folders;
    // applicationDirPath() needs an application object; without one only the two compiled-in
    // folders are searched.
    if (QCoreApplication::instance()) {
        const QString appDir = QCoreApplication::applicationDirPath();
        folders << QDir(appDir).filePath(QStringLiteral("lang"))
                << QDir::cleanPath(QDir(appDir).filePath(QStringLiteral(ORSA_LANG_DIR_FROM_BIN)));
    }
    folders << QStringLiteral(ORSA_LANG_INSTALL_DIR) << QStringLiteral(ORSA_LANG_SOURCE_DIR);
    // Keeps the first occurrence of each folder, so the search order stands.
    folders.removeDuplicates();
    return folders;
}

QString findCatalogue(const QString &code) {
    if (!isLanguageCode(code))
        return {};
    for (const QString &folder : langSearchPath()) {
        const QString path = QDir(folder).filePath(code + QLatin1String(".po"));
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

bool switchLanguage(const QString &code, const QString &langFolder) {
    QStringList &problems = lastProblems();
    problems.clear();
    // A refused code leaves the path empty and takes the same failure route as a catalogue that
    // was not found.
    const QString path = isLanguageCode(code) ? catalogueFile(code, langFolder) : QString();
    auto next = std::make_unique<PoTranslator>();
    const bool loaded = !path.isEmpty() && next->loadPo(path);
    if (!loaded) {
        problems = path.isEmpty()
                       ? QStringList{QLatin1String("no catalogue for \"") + code + QLatin1Char('"')}
                       : next->problems();
        if (code == QLatin1String(kBuiltInLanguage)) {
            resetToDefaults();
            replaceTranslator(nullptr);
            switchQtLanguage(code);
        }
        return false;
    }
    // A catalogue that loads can still carry warnings, so they are kept on success too.
    problems = next->problems();
    resetToDefaults();
    // Must come before the translator is installed: windows re-label themselves on the event that
    // sends, and would otherwise read the default message texts.
    next->applyCatalogue();
    replaceTranslator(std::move(next));
    switchQtLanguage(code);
    return true;
}

bool switchQtLanguage(const QString &code, const QString &qtFolder) {
    QCoreApplication *app = QCoreApplication::instance();
    auto next = std::make_unique<QTranslator>();
    const QString folder = qtFolder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : qtFolder;
    const bool loaded = app && isLanguageCode(code) &&
                        next->load(QLatin1String("qtbase_") + code, folder, QString(), QStringLiteral(".qm"));
    // Runs whether or not the new file loaded, so a failed load still takes out the previous
    // language.
    if (QTranslator *old = installedQtTranslator().data()) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    if (!loaded)
        return false;
    next->setParent(app);
    installedQtTranslator() = next.release();
    QCoreApplication::installTranslator(installedQtTranslator().data());
    return true;
}

QStringList languageProblems() {
    return lastProblems();
}

const PoTranslator *currentTranslator() {
    return installedTranslator().data();
}

} // namespace orsa
