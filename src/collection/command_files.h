#pragma once
// What every command that works without a window does with its files: read
// the group file without touching it, write the result to the file named,
// and say on stderr what went wrong.

#include <QByteArray>
#include <QString>

#include <functional>

class QPrinter;
class Session;

// "dravo: text" on stderr.
void complainOnCommandLine(const QString& text);

// Loads the group file at groupPath into run with the report month a run of
// the program would collect today. A path that is no regular group file, or
// that names the same file as outputPath, is refused. False after saying why.
bool loadCommandGroup(Session& run, const QString& groupPath, const QString& outputPath);

// Writes bytes to destination without waiting on a pipe nobody reads; a
// regular file that could not be written completely is removed. False after
// saying why.
bool writeCommandOutput(const QByteArray& bytes, const QString& destination);
// Prints with print on a PDF printer and writes the PDF to destination; print
// returns false when the printer could not be opened. False after saying why.
bool printCommandPdf(const QString& destination, const std::function<bool(QPrinter&)>& print);
