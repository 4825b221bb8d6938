#pragma once

// The run-time language switch below the windows: finds a language's catalogue, installs its form texts
// as the application's translator and sets the message catalogue's texts. Windows then re-label
// themselves (retranslateUi on QEvent::LanguageChange and the captions the program sets itself).
// Needs a QCoreApplication for the form texts; GUI thread only.

#include <QString>
#include <QStringList>

namespace orsa {

class PoTranslator;

// The language whose texts are built into the program.
inline constexpr char kBuiltInLanguage[] = "ru";

// Folders searched for "<code>.po", first match wins:
// 1. "lang" beside the program (QCoreApplication::applicationDirPath()); the build tree copies the
//    catalogues there, and a program unpacked as one folder keeps them there;
// 2. the data folder of an installed tree, reached from the program's folder (<prefix>/bin ->
//    <prefix>/share/orsa-configurator/lang), so that a moved install tree still finds its catalogues;
// 3. the same data folder at the prefix the program was configured with;
// 4. "lang" of the source tree the program was built from, for developers.
QStringList langSearchPath();

// "<folder>/<code>.po" of the first folder in langSearchPath() that holds that file; empty when none does.
QString findCatalogue(const QString &code);

// Switches to the language `code` ("en", "ru") with the catalogue "<langFolder>/<code>.po", or the one
// findCatalogue() finds when `langFolder` is empty. Returns whether a well-formed catalogue was found.
// - Found: every catalogue text goes back to its default and then takes the catalogue's translation
//   (so an entry the file lacks shows its Russian default, never a left-over of the language before),
//   and the file's form texts replace the previously installed translator.
// - Not found, unreadable or malformed: nothing changes - except for the built-in language, which needs
//   no file: then the defaults are restored and the translator removed, so "ru" always brings Russian.
// A code that is not two or three lower-case letters is refused like a missing file.
// Whenever the program's texts change, Qt's own follow (switchQtLanguage()).
bool switchLanguage(const QString &code, const QString &langFolder = QString());

// Qt's own texts (file dialogs, the print preview, the page set-up) in the language `code`: installs
// "qtbase_<code>.qm" of `qtFolder` (default: Qt's translations folder, QLibraryInfo::TranslationsPath)
// in place of the one installed before. Without that file (Qt's translations are a package of their
// own) the file of the previous language is removed, so Qt shows its built-in English rather than the
// texts of a language the window no longer speaks; the program's own texts are not affected. Returns
// whether the file was installed. switchLanguage() calls it after each switch.
bool switchQtLanguage(const QString &code, const QString &qtFolder = QString());

// What the last switchLanguage() reported: why a file was not used, and warnings of the reader.
QStringList languageProblems();

// The translator installed by the last successful switch; nullptr before any, and after a switch to the
// built-in language that found no usable file.
const PoTranslator *currentTranslator();

} // namespace orsa
