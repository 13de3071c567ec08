#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A small line-based INI editor: "[section]" lines, each followed by "key=value" lines; lines
// starting with ';' or '#' are comments. Section and key names compare with a-z and A-Z folded;
// names and values are trimmed of blanks and tabs. Editing one value leaves every other byte
// of the text as it was, line endings included.
namespace ini {

// The value of the first key of that name in the first section of that name, if any.
std::optional<QString> findValue(const QByteArray& text, const QString& section,
                                 const QString& key);

// The text with the key set to the value: its line is rewritten in place, or a line is added
// after the last non-blank line of the section, or the section is appended with the key. New
// lines take the text's line ending (that of its first line; "\n" for a text without one).
// The value must not hold a line break.
QByteArray setValue(const QByteArray& text, const QString& section, const QString& key,
                    const QString& value);

} // namespace ini

// The largest INI file read. The password store is a few hundred bytes: a larger file is
// damaged or not a store, and is refused before it is read whole.
inline constexpr qint64 kIniFileLimit = 1024 * 1024;

// Reads one value of an INI file: empty when the file, the section or the key is missing.
// Never creates the file; throws AccessError when the file is there but cannot be read, is not
// a regular file (a pipe in its place never makes it wait) or is over kIniFileLimit bytes.
QString readIniString(const QString& path, const QString& section, const QString& key);

// Sets one value of an INI file, creating the file, the section or the key when missing. The
// whole new text replaces the file in one atomic step, synced to disk, so a failure leaves the
// old file as it was. Throws AccessError when the file cannot be read (as readIniString) or
// written.
void writeIniString(const QString& path, const QString& section, const QString& key,
                    const QString& value);
